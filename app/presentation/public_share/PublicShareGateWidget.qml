import QtQuick
import Quillane

// The password gate: the aperture mark, the title, the obscured field, the wrong-password line and
// "Open" (the loader while the password is checked), between the brand line and the footer.
Item {
    id: gate
    required property PublicShareCubit cubit
    objectName: "publicShareGate"

    function submit() {
        if (field.text === "" || cubit.checkingPassword)
            return
        field.field.focus = false
        cubit.submitPassword(field.text)
    }

    StartupCornerBracketsWidget { anchors.fill: parent }

    PublicShareBrandLineWidget {
        anchors.top: parent.top
        anchors.topMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, parent.width - 80)
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(340, parent.width - 48)
        spacing: 0

        VectorIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
        }
        Item { width: 1; height: 24 }
        AppText {
            objectName: "publicShareGateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.publicShareGateTitle
            textStyle: Theme.styles.h2
        }
        Item { width: 1; height: 8 }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.publicShareGateSubtitle
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 28 }
        GlowingTextField {
            id: field
            objectName: "publicSharePasswordField"
            width: parent.width
            label: L10n.current.publicSharePasswordLabel
            password: true
            onAccepted: gate.submit()
        }
        Item { width: 1; height: 12; visible: gate.cubit.wrongPassword }
        Row {
            objectName: "publicShareWrongPassword"
            visible: gate.cubit.wrongPassword
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "close"
                size: 14
                color: Theme.colors.danger
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.publicShareWrongPassword
                textStyle: Theme.styles.bodySm
                color: Theme.colors.danger
            }
        }
        Item { width: 1; height: 24 }
        Item {
            width: parent.width
            height: 48
            LoadIndicateWidget {
                objectName: "publicShareChecking"
                visible: gate.cubit.checkingPassword
                anchors.centerIn: parent
                size: 48
            }
            GoldCtaButton {
                objectName: "publicShareOpenButton"
                visible: !gate.cubit.checkingPassword
                anchors.fill: parent
                label: L10n.current.publicShareOpenAction
                onActivated: gate.submit()
            }
        }
    }

    AppText {
        objectName: "publicShareFooter"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.publicShareBrand + " · " + L10n.current.publicShareViewOnly
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textFaint
    }
}
