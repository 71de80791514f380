import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The created invite: its role, the QR code of its link, how long it is valid, the link with Copy,
// Share and Revoke, the family's pending invites (each revocable) and "Create another link". An
// invite without a link draws no code, and Copy and Share do nothing.
ColumnLayout {
    id: result
    property var activeInvite: ({})
    property var invites: []
    readonly property bool hasUrl: !!activeInvite.hasUrl
    signal copyRequested()
    signal shareRequested()
    signal createAnotherRequested()
    signal revokeRequested(real inviteId)

    objectName: "inviteResult"
    spacing: 0

    function roleLabel(roleId) {
        const name = InviteFormat.roleLabel(roleId)
        return name !== "" ? name : L10n.current.familyRoleMember
    }

    AppText {
        objectName: "inviteResultEyebrow"
        Layout.alignment: Qt.AlignHCenter
        rawText: L10n.current.inviteResultEyebrow + " · " + result.roleLabel(result.activeInvite.roleId || 0).toUpperCase()
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.gold
    }
    InviteQrCode {
        id: qr
        objectName: "inviteQrCode"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 14
        visible: hasCode
        text: result.hasUrl ? result.activeInvite.inviteUrl : ""
        preferredModulePixels: 5
        Layout.preferredWidth: implicitWidth
        Layout.preferredHeight: implicitHeight
    }
    AppText {
        objectName: "inviteResultValidity"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 12
        rawText: L10n.current.inviteResultValidity(result.activeInvite.validityHours || 72)
        textStyle: Theme.styles.bodySm
        color: Theme.colors.textDim
    }
    AppText {
        Layout.topMargin: 18
        rawText: L10n.current.inviteResultLinkLabel
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 8
        implicitHeight: 44
        radius: Theme.radius.control
        color: Theme.colors.surface2
        border.width: 1
        border.color: Theme.colors.line
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 6
            spacing: 8
            AppText {
                objectName: "inviteResultUrl"
                Layout.fillWidth: true
                rawText: result.activeInvite.inviteUrl || ""
                textStyle: Theme.styleWith(Theme.styles.code, { size: 12 })
                color: Theme.colors.text
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                maximumLineCount: 1
            }
            AbstractButton {
                id: copyButton
                objectName: "inviteResultCopy"
                enabled: result.hasUrl
                opacity: enabled ? 1 : 0.4
                implicitHeight: 30
                implicitWidth: copyText.implicitWidth + 20
                focusPolicy: Qt.TabFocus
                onClicked: result.copyRequested()
                background: Rectangle {
                    radius: Theme.radius.button
                    color: Theme.colors.goldFade
                    border.width: 1
                    border.color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.45)
                }
                contentItem: AppText {
                    id: copyText
                    rawText: L10n.current.inviteResultCopy
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: Theme.colors.gold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 10
        spacing: 10
        InviteSecondaryActionWidget {
            objectName: "inviteResultShare"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            enabled: result.hasUrl
            label: L10n.current.inviteResultShare
            iconAsset: "assets/vectors/icons/share.svg"
            onActivated: result.shareRequested()
        }
        InviteSecondaryActionWidget {
            objectName: "inviteResultRevoke"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            danger: true
            label: L10n.current.inviteResultRevoke
            iconAsset: "assets/vectors/icons/close.svg"
            onActivated: result.revokeRequested(result.activeInvite.id)
        }
    }
    AppText {
        Layout.topMargin: 22
        rawText: L10n.current.inviteResultActiveTitle
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 8
        Repeater {
            model: result.invites
            Rectangle {
                objectName: "inviteRow_" + modelData.id
                Layout.fillWidth: true
                implicitHeight: 52
                radius: Theme.radius.control
                color: Theme.colors.surface
                border.width: 1
                border.color: modelData.id === result.activeInvite.id
                              ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.45)
                              : Theme.colors.line
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 6
                    spacing: 10
                    VectorIcon {
                        Layout.preferredWidth: 14
                        Layout.preferredHeight: 14
                        source: "assets/vectors/icons/ic_clan_link.svg"
                        color: Theme.colors.gold
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText {
                            objectName: "inviteRowTitle"
                            Layout.fillWidth: true
                            rawText: modelData.shortToken + " · " + result.roleLabel(modelData.roleId)
                            textStyle: Theme.styleWith(Theme.styles.code, { size: 12 })
                            color: Theme.colors.text
                            elide: Text.ElideRight
                        }
                        AppText {
                            Layout.fillWidth: true
                            rawText: InviteFormat.createdText(modelData.createdAt)
                            textStyle: Theme.styles.caption
                            color: Theme.colors.textDim
                        }
                    }
                    AbstractButton {
                        objectName: "inviteRowRevoke_" + modelData.id
                        implicitWidth: 36
                        implicitHeight: 36
                        focusPolicy: Qt.TabFocus
                        onClicked: result.revokeRequested(modelData.id)
                        background: Rectangle {
                            radius: Theme.radius.button
                            color: parent.hovered ? Theme.colors.dangerSoft : "transparent"
                        }
                        contentItem: Item {
                            VectorIcon {
                                anchors.centerIn: parent
                                width: 16
                                height: 16
                                source: "assets/vectors/icons/trash.svg"
                                color: Theme.colors.danger
                            }
                        }
                    }
                }
            }
        }
    }
    AbstractButton {
        objectName: "inviteResultCreateAnother"
        Layout.fillWidth: true
        Layout.topMargin: 18
        implicitHeight: 44
        focusPolicy: Qt.TabFocus
        onClicked: result.createAnotherRequested()
        background: Rectangle {
            radius: Theme.radius.button
            color: parent.hovered ? Theme.colors.goldFade : "transparent"
            border.width: 1
            border.color: Theme.colors.gold
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8
                VectorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    source: "assets/vectors/icons/plus.svg"
                    color: Theme.colors.gold
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    rawText: L10n.current.inviteResultCreateAnother
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: Theme.colors.gold
                }
            }
        }
    }
}
