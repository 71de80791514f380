import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// A pending hand-over of the crown: to whom (when known), the days left (when known; -1 none) and,
// with `canRespond`, a Respond button that raises respondRequested().
Rectangle {
    id: banner
    property string pendingOwnerName
    property int daysLeft: -1
    property bool canRespond: false
    signal respondRequested()

    objectName: "transferPendingBanner"
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 28
    radius: Theme.radius.control
    color: Theme.colors.goldFade
    border.width: 1
    border.color: Theme.colors.gold

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            VectorIcon {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                source: "assets/vectors/icons/ic_crown.svg"
                color: Theme.colors.gold
            }
            AppText {
                objectName: "transferPendingTitle"
                Layout.fillWidth: true
                rawText: banner.pendingOwnerName !== "" ? L10n.current.ownershipPendingTitleNamed(banner.pendingOwnerName)
                                                        : L10n.current.ownershipPendingTitle
                textStyle: Theme.styles.bodyMedium
                color: Theme.colors.text
                wrapMode: Text.Wrap
            }
        }
        AppText {
            objectName: "transferPendingDays"
            visible: banner.daysLeft >= 0
            Layout.leftMargin: 28
            rawText: banner.daysLeft >= 0 ? L10n.current.ownershipPendingDaysLeft(banner.daysLeft) : ""
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
        }
        OwnershipPrimaryButtonWidget {
            objectName: "transferPendingRespond"
            visible: banner.canRespond
            Layout.fillWidth: true
            Layout.topMargin: 6
            implicitHeight: 40
            label: L10n.current.ownershipPendingRespond
            onActivated: banner.respondRequested()
        }
    }
}
