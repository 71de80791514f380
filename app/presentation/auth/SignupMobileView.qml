import QtQuick
import Quillane

AuthMobileFrame {
    id: root
    objectName: "signupMobileView"
    required property SignupBloc bloc
    required property AuthScreenActions actions
    required property SocialAuthCubit social
    loading: bloc.ready && bloc.isLoading

    Item { width: 1; height: 24 }
    VectorIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 64
        height: 64
        source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
    }
    Item { width: 1; height: 20 }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.createAccount
        textStyle: Theme.styles.h1
    }
    Item { width: 1; height: 8 }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.beginYourArchive
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Item { width: 1; height: 32 }
    SignupForm { width: parent.width; bloc: root.bloc }
    Item { width: 1; height: 20 }
    AuthSocialSection { width: parent.width; cubit: root.social; mode: "register" }

    footer: AuthFooterLink {
        objectName: "authFooter"
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        lead: L10n.current.alreadyMember
        link: L10n.current.signIn
        onTapped: root.actions.openSignin()
    }
}
