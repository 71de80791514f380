import QtQuick
import QtQuick.Controls
import Quillane

// "/signin-view": e-mail and password sign-in, the social section and the way to sign-up.
Page {
    id: page
    property string routeName: ""
    background: Rectangle { color: Theme.colors.background }

    SigninBloc { id: formBloc; objectName: "signinBloc" }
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
    Component { id: desktop; SigninDesktopView { bloc: formBloc; actions: screenActions; social: socialCubit } }
    Component { id: mobile; SigninMobileView { bloc: formBloc; actions: screenActions; social: socialCubit } }

}
