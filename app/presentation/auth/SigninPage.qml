import QtQuick
import QtQuick.Controls
import Quillane

// "/signin-view": e-mail and password sign-in, the social section and the way to sign-up.
Page {
    id: page
    property string routeName: ""
    background: Rectangle { color: Theme.colors.background }

    SigninBloc { id: bloc; objectName: "signinBloc" }
    AuthScreenActions { id: actions }

    Component.onCompleted: bloc.initialize()
    StackView.onActivated: actions.attachNoticeHost(notices)

    Loader {
        anchors.fill: parent
        sourceComponent: page.width >= 720 ? desktop : mobile
    }
    Component { id: desktop; SigninDesktopView { bloc: bloc; actions: actions } }
    Component { id: mobile; SigninMobileView { bloc: bloc; actions: actions } }

    AppNoticeHost { id: notices; objectName: "signinNotices" }
}
