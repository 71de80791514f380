import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Where the invitee pastes the link or token: Continue previews it; scanning a QR code is for phones.
ColumnLayout {
    id: entry
    signal tokenEdited(string text)
    signal continueRequested(string text)

    objectName: "acceptInviteManualEntry"
    spacing: 0

    VectorIcon {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        Layout.preferredWidth: 48
        Layout.preferredHeight: 48
        source: "assets/vectors/icons/ic_clan_link.svg"
        color: Theme.colors.gold
    }
    AppText {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 18
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.familyWelcomeJoin
        textStyle: Theme.styles.h2
        color: Theme.colors.text
        wrapMode: Text.Wrap
    }
    AppText {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 10
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.inviteAcceptManualHint
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
        wrapMode: Text.Wrap
    }
    GlowingTextField {
        id: tokenField
        objectName: "acceptInviteTokenField"
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 24
        label: L10n.current.inviteAcceptTokenLabel
        field.placeholderText: L10n.current.inviteAcceptTokenHint
        field.placeholderTextColor: Theme.colors.textFaint
        field.font.family: Theme.monoFont
        field.font.pixelSize: 13
        onEdited: function(text) { entry.tokenEdited(text) }
        onAccepted: entry.continueRequested(tokenField.text)
    }
    InvitePrimaryButtonWidget {
        objectName: "acceptInviteContinue"
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 20
        label: L10n.current.appearanceOnboardingContinue
        onActivated: entry.continueRequested(tokenField.text)
    }
    InviteSecondaryActionWidget {
        objectName: "acceptInviteScan"
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 10
        implicitHeight: 52
        label: L10n.current.inviteAcceptScan
        iconAsset: "assets/vectors/icons/ic_scan_qr.svg"
        onActivated: FamilyNotices.show(L10n.current.inviteScanUnsupported)
    }
}
