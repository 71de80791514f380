import QtQuick
import QtQuick.Layouts
import Quillane

// Joining by invitation inside the desktop families section: a top bar with Back and the title over
// the join content. backRequested() for Back and Decline; joined(familyId) once the family is joined.
Item {
    id: view
    signal backRequested()
    signal joined(real familyId)

    objectName: "familyInviteDesktopView"

    Rectangle {
        id: topBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 72
        color: "transparent"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 32
            anchors.rightMargin: 32
            spacing: 14
            BorderedBackButton {
                objectName: "familyInviteBack"
                size: 32
                iconSize: 16
                hasAction: true
                onActivated: view.backRequested()
            }
            AppText {
                Layout.fillWidth: true
                rawText: L10n.current.inviteAcceptTitle
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 21 })
                color: Theme.colors.text
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.colors.line
        }
    }
    AcceptInviteBody {
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        maximumWidth: 460
        onCancelRequested: view.backRequested()
        onJoined: function(familyId) { view.joined(familyId) }
    }
}
