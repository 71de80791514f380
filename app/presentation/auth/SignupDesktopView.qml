import QtQuick
import Quillane

AuthDesktopFrame {
    id: root
    required property SignupBloc bloc
    required property AuthScreenActions actions
    required property SocialAuthCubit social
    brandEyebrow: L10n.current.beginYourArchive
    version: actions.appVersion
    formWidth: 380
    loading: bloc.ready && bloc.isLoading

    AppText {
        rawText: L10n.current.createAccount
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.gold
    }
    Item { width: 1; height: 14 }
    AppText {
        width: parent.width
        rawText: L10n.current.startYourArchive
        textStyle: Theme.styles.h1
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 10 }
    AppText {
        width: parent.width
        rawText: L10n.current.signupArchiveSubtitle
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 28 }
    SignupForm { width: parent.width; bloc: root.bloc; desktop: true }
    Item { width: 1; height: 16 }
    AuthSocialSection { width: parent.width; cubit: root.social; mode: "register" }
    Item { width: 1; height: 24 }
    AuthFooterLink {
        objectName: "authFooter"
        anchors.horizontalCenter: parent.horizontalCenter
        lead: L10n.current.alreadyMember
        link: L10n.current.signIn
        onTapped: root.actions.openSignin()
    }
}
