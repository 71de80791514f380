import QtQuick
import Quillane

// The two tabs of a person's screen, "Photos" and "Faces", as a segmented control: the chosen
// segment in gold on a highlight that slides over in 120 ms.
Rectangle {
    id: tabs
    // "photos" or "faces".
    property string tab: "photos"
    signal chosen(string tab)
    objectName: "personDetailTabs"
    implicitWidth: 320
    implicitHeight: 40
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.line

    readonly property var segments: [
        { tab: "photos", label: L10n.current.peopleTabPhotos },
        { tab: "faces", label: L10n.current.peopleTabFaces }
    ]
    readonly property real segmentWidth: (width - 8) / 2

    Rectangle {
        objectName: "personDetailTabHighlight"
        x: 4 + (tabs.tab === "faces" ? tabs.segmentWidth : 0)
        y: 4
        width: tabs.segmentWidth
        height: tabs.height - 8
        radius: Theme.clampRadius(Theme.radius.control - 2, width, height)
        color: Theme.colors.goldFade
        border.width: 1
        border.color: Theme.colors.gold
        Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }
    Row {
        x: 4
        y: 4
        Repeater {
            model: tabs.segments
            Item {
                required property var modelData
                objectName: "personDetailTab_" + modelData.tab
                width: tabs.segmentWidth
                height: tabs.height - 8
                AppText {
                    anchors.centerIn: parent
                    rawText: modelData.label
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: tabs.tab === modelData.tab ? Theme.colors.gold : Theme.colors.textDim
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: tabs.chosen(modelData.tab)
                }
            }
        }
    }
}
