import QtQuick
import QtQuick.Layouts
import Quillane

// Where the pending crown transfer is told: the pending owner's name, the days left and, for the
// member the crown is offered to, the respond action. The transfer banner of the ownership sheets
// takes this place once it lands.
Rectangle {
    id: banner
    property string ownerName
    property int daysLeft: -1
    property bool canRespond: false
    signal respondTapped()
    objectName: "familyDetailTransferBanner"
    implicitHeight: row.implicitHeight + 24
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: Theme.colors.goldFade
    border.width: 1
    border.color: Theme.colors.gold

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 16
        spacing: 12
        AppIcon { name: "workspace_premium"; size: 20; color: Theme.colors.gold }
        AppText {
            Layout.fillWidth: true
            rawText: L10n.current.familyStatusTransfer + (banner.ownerName !== "" ? " · " + banner.ownerName : "")
            textStyle: Theme.styles.h3
        }
        FamilyOutlineButtonWidget {
            objectName: "familyDetailRespond"
            visible: banner.canRespond
            gold: true
            label: L10n.current.ownershipPendingRespond
            onActivated: banner.respondTapped()
        }
    }
}
