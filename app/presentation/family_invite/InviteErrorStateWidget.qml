import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// Why an invite cannot be used (expired, revoked, limitReached, generic), and Back.
ColumnLayout {
    id: view
    property string kind: "generic"
    signal backRequested()

    readonly property var texts: ({
        expired: ["assets/vectors/icons/ic_timer.svg", L10n.current.inviteErrorExpiredTitle, L10n.current.inviteErrorExpiredBody],
        revoked: ["assets/vectors/icons/close.svg", L10n.current.inviteErrorRevokedTitle, L10n.current.inviteErrorRevokedBody],
        limitReached: ["assets/vectors/icons/user.svg", L10n.current.inviteErrorLimitTitle, L10n.current.inviteErrorLimitBody],
        generic: ["assets/vectors/icons/alert.svg", L10n.current.inviteErrorGenericTitle, L10n.current.inviteErrorGenericBody]
    })
    readonly property var shown: texts[kind] || texts.generic

    objectName: "inviteErrorState"
    spacing: 0

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        implicitWidth: 64
        implicitHeight: 64
        radius: Theme.radius.media
        color: Theme.colors.dangerSoft
        border.width: 1
        border.color: Theme.colors.danger
        VectorIcon {
            anchors.centerIn: parent
            width: 26
            height: 26
            source: view.shown[0]
            color: Theme.colors.danger
        }
    }
    AppText {
        objectName: "inviteErrorTitle"
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 18
        horizontalAlignment: Text.AlignHCenter
        rawText: view.shown[1]
        textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
        color: Theme.colors.danger
        wrapMode: Text.Wrap
    }
    AppText {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 8
        horizontalAlignment: Text.AlignHCenter
        rawText: view.shown[2]
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
        wrapMode: Text.Wrap
    }
    AbstractButton {
        objectName: "inviteErrorBack"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 16
        implicitHeight: 40
        implicitWidth: backText.implicitWidth + 32
        focusPolicy: Qt.TabFocus
        onClicked: view.backRequested()
        background: null
        contentItem: AppText {
            id: backText
            rawText: L10n.current.inviteErrorBack
            upperCase: true
            textStyle: Theme.styles.buttonGold
            color: Theme.colors.gold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
