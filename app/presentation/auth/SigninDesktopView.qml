import QtQuick
import Quillane

AuthDesktopFrame {
    id: root
    required property SigninBloc bloc
    required property AuthScreenActions actions
    required property SocialAuthCubit social
    brandEyebrow: L10n.current.welcomeBack
    version: actions.appVersion
    formWidth: 360
    loading: bloc.ready && bloc.isLoading

    AppText {
        rawText: L10n.current.signIn
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.gold
    }
    Item { width: 1; height: 14 }
    AppText {
        width: parent.width
        rawText: L10n.current.enterYourArchive
        textStyle: Theme.styles.h1
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 10 }
    AppText {
        width: parent.width
        rawText: L10n.current.signinArchiveSubtitle
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 32 }
    SigninForm { width: parent.width; bloc: root.bloc }
    Item { width: 1; height: 20 }
    AuthSocialSection { width: parent.width; cubit: root.social; mode: "login" }
    Item { width: 1; height: 28 }
    AuthFooterLink {
        objectName: "authFooter"
        anchors.horizontalCenter: parent.horizontalCenter
        lead: L10n.current.newHere
        link: L10n.current.createAccount
        onTapped: root.actions.openSignup()
    }
}
