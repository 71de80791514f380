import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// What the invite joins: the family, the role and what members may do; Join (a loader while
// joining) and Decline.
ColumnLayout {
    id: preview
    property var state
    readonly property bool busy: state ? state.statusName === "accepting" : false
    signal joinRequested()
    signal declineRequested()

    objectName: "acceptInvitePreview"
    spacing: 0

    AppText {
        Layout.alignment: Qt.AlignHCenter
        rawText: L10n.current.inviteAcceptEyebrow
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.gold
    }
    FamilyAvatarWidget {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 18
        name: preview.state && preview.state.familyName !== "" ? preview.state.familyName : "?"
        size: "large"
    }
    AppText {
        objectName: "acceptInviteFamilyName"
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 16
        horizontalAlignment: Text.AlignHCenter
        rawText: preview.state ? preview.state.familyName : ""
        textStyle: Theme.styles.h1
        color: Theme.colors.text
        wrapMode: Text.Wrap
    }
    AppText {
        objectName: "acceptInviteRoleLine"
        Layout.fillWidth: true
        Layout.topMargin: 6
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.inviteAcceptRoleLine(preview.state && preview.state.roleName !== ""
                                                   ? preview.state.roleName : L10n.current.familyRoleMember)
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
    }
    Repeater {
        model: [
            { icon: "assets/vectors/icons/image.svg", text: L10n.current.inviteAcceptPermView },
            { icon: "assets/vectors/icons/cloud_upload.svg", text: L10n.current.inviteAcceptPermUpload },
            { icon: "assets/vectors/icons/ic_database.svg", text: L10n.current.inviteAcceptPermQuota }
        ]
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: index === 0 ? 22 : 10
            spacing: 12
            VectorIcon {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                source: modelData.icon
                color: Theme.colors.gold
            }
            AppText {
                Layout.fillWidth: true
                rawText: modelData.text
                textStyle: Theme.styles.body
                color: Theme.colors.text
                wrapMode: Text.Wrap
            }
        }
    }
    Item {
        Layout.fillWidth: true
        Layout.topMargin: 26
        Layout.preferredHeight: 52
        visible: preview.busy
        LoadIndicateWidget { anchors.centerIn: parent; size: 40 }
    }
    InvitePrimaryButtonWidget {
        objectName: "acceptInviteJoin"
        visible: !preview.busy
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 26
        label: L10n.current.inviteAcceptJoin
        onActivated: preview.joinRequested()
    }
    AbstractButton {
        objectName: "acceptInviteDecline"
        visible: !preview.busy
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        implicitHeight: 40
        implicitWidth: declineText.implicitWidth + 32
        focusPolicy: Qt.TabFocus
        onClicked: preview.declineRequested()
        background: null
        contentItem: AppText {
            id: declineText
            rawText: L10n.current.inviteAcceptDecline
            upperCase: true
            textStyle: Theme.styles.buttonGold
            color: Theme.colors.textDim
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
