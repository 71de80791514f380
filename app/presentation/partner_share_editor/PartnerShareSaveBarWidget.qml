import QtQuick
import Quillane

// The foot of the editor: what will be open ("2 ALBUMS · 5 PHOTOS"), "UNSAVED CHANGES" while there
// are any, and Save (enabled only with changes and no save under way; a loader while saving).
Item {
    id: bar
    property int albumCount: 0
    property int photoCount: 0
    property bool hasChanges: false
    property bool saving: false
    signal saveRequested()

    implicitHeight: 76

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Theme.colors.line
    }
    Column {
        anchors.left: parent.left
        anchors.leftMargin: 22
        anchors.right: saveButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        AppText {
            objectName: "partnerShareCounts"
            width: parent.width
            rawText: L10n.current.partnerAlbumsCount(bar.albumCount) + " · " + L10n.current.partnerPhotosCount(bar.photoCount)
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.text
            elide: Text.ElideRight
        }
        AppText {
            objectName: "partnerShareUnsaved"
            visible: bar.hasChanges
            rawText: L10n.current.partnerShareUnsaved
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
        }
    }
    Item {
        id: saveButton
        objectName: "partnerShareSave"
        readonly property bool active: bar.hasChanges && !bar.saving
        anchors.right: parent.right
        anchors.rightMargin: 22
        anchors.verticalCenter: parent.verticalCenter
        width: 120
        height: 44
        enabled: active
        GoldCtaButton {
            anchors.fill: parent
            visible: !bar.saving
            opacity: saveButton.active ? 1 : 0.4
            buttonHeight: 44
            label: L10n.current.partnerShareSave
            onActivated: if (saveButton.active) bar.saveRequested()
        }
        Rectangle {
            anchors.fill: parent
            visible: bar.saving
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: Theme.colors.surface2
            border.width: 1
            border.color: Theme.colors.line
            LoadIndicateWidget { anchors.centerIn: parent; size: 20 }
        }
    }
}
