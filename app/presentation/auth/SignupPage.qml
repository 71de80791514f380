import QtQuick
import QtQuick.Controls
import Quillane

// "/signup-view": registration with display name, e-mail and password.
Page {
    id: page
    property string routeName: ""
    background: Rectangle { color: Theme.colors.background }

    SignupBloc { id: formBloc; objectName: "signupBloc" }
    AuthScreenActions { id: screenActions }
    SocialAuthCubit { id: socialCubit; objectName: "socialAuthCubit" }

    Component.onCompleted: {
        formBloc.initialize()
        socialCubit.loadProviders()
    }

    Loader {
        anchors.fill: parent
        // Narrow windows get the phone layout.
        sourceComponent: page.width < 1 || page.width >= 720 ? desktop : mobile
    }
    Component { id: desktop; SignupDesktopView { bloc: formBloc; actions: screenActions; social: socialCubit } }
    Component { id: mobile; SignupMobileView { bloc: formBloc; actions: screenActions; social: socialCubit } }

}
