import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The invite form: the newcomer's role, an optional contact noted on the invite, and "Create link"
// (a loader while the invite is being made; with no roles a tap does nothing).
ColumnLayout {
    id: form
    property var state
    signal roleChosen(string code)
    signal contactEdited(string text)
    signal submitRequested()

    objectName: "inviteForm"
    spacing: 0

    function clearContact() { contactField.text = "" }

    AppText {
        rawText: L10n.current.inviteRoleLabel
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.gold
    }
    InviteRoleSelectorWidget {
        Layout.fillWidth: true
        Layout.topMargin: 10
        roles: form.state ? form.state.roles : []
        selectedCode: form.state ? form.state.selectedRoleCode : ""
        onRoleChosen: function(code) { form.roleChosen(code) }
    }
    GlowingTextField {
        id: contactField
        objectName: "inviteContactField"
        Layout.fillWidth: true
        Layout.topMargin: 20
        label: L10n.current.inviteContactLabel
        field.placeholderText: L10n.current.inviteContactHint
        field.placeholderTextColor: Theme.colors.textFaint
        // No on-screen keyboard here: the hint only tells input methods what is typed.
        field.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        onEdited: function(text) { form.contactEdited(text) }
        onAccepted: form.submitRequested()
    }
    AppText {
        Layout.fillWidth: true
        Layout.topMargin: 8
        rawText: L10n.current.inviteContactNote
        textStyle: Theme.styles.bodySm
        color: Theme.colors.textDim
        wrapMode: Text.Wrap
    }
    AbstractButton {
        id: submit
        objectName: "inviteCreateLink"
        readonly property bool busy: form.state ? form.state.isSubmitting : false
        Layout.fillWidth: true
        Layout.topMargin: 22
        implicitHeight: 48
        focusPolicy: Qt.TabFocus
        onClicked: if (!busy) form.submitRequested()
        background: GradientBox {
            radius: Theme.radius.button
            stops: Theme.primaryButtonStops
            shadow: Theme.goldGlow
        }
        contentItem: Item {
            LoadIndicateWidget {
                objectName: "inviteCreateLinkLoader"
                anchors.centerIn: parent
                visible: submit.busy
                size: 20
            }
            Row {
                anchors.centerIn: parent
                visible: !submit.busy
                spacing: 8
                VectorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    source: "assets/vectors/icons/ic_clan_link.svg"
                    color: Theme.colors.ctaText
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    rawText: L10n.current.inviteCreateLink
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: Theme.colors.ctaText
                }
            }
        }
    }
}
