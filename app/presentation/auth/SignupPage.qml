import QtQuick
import QtQuick.Controls
import Quillane

// "/signup-view": registration with display name, e-mail and password.
Page {
    id: page
    property string routeName: ""
    background: Rectangle { color: Theme.colors.background }

    SignupBloc { id: bloc; objectName: "signupBloc" }
    AuthScreenActions { id: actions }

    Component.onCompleted: bloc.initialize()
    StackView.onActivated: actions.attachNoticeHost(notices)

    Loader {
        anchors.fill: parent
        sourceComponent: page.width >= 720 ? desktop : mobile
    }
    Component { id: desktop; SignupDesktopView { bloc: bloc; actions: actions } }
    Component { id: mobile; SignupMobileView { bloc: bloc; actions: actions } }

    AppNoticeHost { id: notices; objectName: "signupNotices" }
}
