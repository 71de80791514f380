import QtQuick
import Quillane

// Timeline | Albums: two chips, the current one highlighted. `mode` is 0 (timeline) or 1 (albums);
// a tap reports its chip, also the current one.
Rectangle {
    id: switcher
    property int mode: 0
    signal modeChosen(int mode)
    objectName: "albumsViewSwitcher"
    height: 34
    width: chips.implicitWidth + 8
    radius: Theme.clampRadius(Theme.radius.pill, width, height)
    color: Theme.colors.surface2
    border.width: 1
    border.color: Theme.colors.line
    Row {
        id: chips
        anchors.centerIn: parent
        Repeater {
            model: [L10n.current.albumsTabTimeline, L10n.current.albumsTabAlbums]
            Rectangle {
                required property string modelData
                required property int index
                objectName: "viewChip" + index
                readonly property bool current: switcher.mode === index
                height: 26
                width: chipText.implicitWidth + 24
                radius: Theme.clampRadius(Theme.radius.pill, width, height)
                color: current ? Theme.colors.goldFade : "transparent"
                Behavior on color { ColorAnimation { duration: 120 } }
                AppText {
                    id: chipText
                    anchors.centerIn: parent
                    rawText: parent.modelData
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: parent.current ? Theme.colors.gold : Theme.colors.textDim
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: switcher.modeChosen(parent.index) }
            }
        }
    }
}
