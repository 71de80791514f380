import QtQuick
import Quillane

// Albums | Photos in a bordered box, each with its selected count when above 0; the chosen one is
// filled with the accent colour.
Rectangle {
    id: bar
    property int current: 0 // 0 albums, 1 photos
    property int albumCount: 0
    property int photoCount: 0
    signal chosen(int segment)

    implicitHeight: 40
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: "transparent"
    border.width: 1
    border.color: Theme.colors.line

    Row {
        anchors.fill: parent
        anchors.margins: 3
        Repeater {
            model: [
                { label: L10n.current.partnerShareTabAlbums, count: bar.albumCount, name: "partnerShareAlbumsTab" },
                { label: L10n.current.partnerShareTabPhotos, count: bar.photoCount, name: "partnerSharePhotosTab" }
            ]
            Rectangle {
                required property var modelData
                required property int index
                objectName: modelData.name
                width: parent.width / 2
                height: parent.height
                radius: Theme.clampRadius(Theme.radius.control, width, height)
                color: bar.current === index ? Theme.colors.gold : "transparent"
                AppText {
                    objectName: "segmentLabel"
                    anchors.centerIn: parent
                    rawText: modelData.label + (modelData.count > 0 ? " " + modelData.count : "")
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: bar.current === index ? Theme.colors.ctaText : Theme.colors.textDim
                }
                TapHandler { onTapped: bar.chosen(index) }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }
}
