import QtQuick
import Quillane

// A section of the sidebar: 44 high with 4 above and below; gold when selected. A tap on an item that
// is not selected asks the menu holder for its section.
Item {
    id: item
    property int section: 0
    property string labelKey
    // Icon font glyphs, or a vector asset drawn instead of them.
    property string icon
    property string activeIcon
    property string asset
    property int iconSize: 24
    property bool collapsed: false
    property HomeMenuBloc menu
    readonly property bool selected: menu ? menu.currentIndex === section : section === 0
    readonly property color inkColor: selected ? Theme.colors.gold : Theme.colors.textDim

    objectName: "navItem_" + section
    implicitHeight: 52
    height: 52

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        radius: Theme.radius.media
        color: item.selected ? Theme.colors.goldFade : "transparent"
        border.width: 1
        border.color: item.selected ? Theme.colors.gold : "transparent"

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: item.collapsed ? (parent.width - width) / 2 : 12
            spacing: 12
            Item {
                width: item.iconSize
                height: item.iconSize
                anchors.verticalCenter: parent.verticalCenter
                readonly property string glyph: item.selected ? item.activeIcon : item.icon
                readonly property string shownAsset: item.asset !== "" ? item.asset
                                                     : glyph.startsWith("assets/") ? glyph : ""
                VectorIcon {
                    objectName: "navItemAsset_" + item.section
                    anchors.fill: parent
                    visible: parent.shownAsset !== ""
                    source: parent.shownAsset
                    color: item.inkColor
                }
                AppIcon {
                    anchors.fill: parent
                    visible: parent.shownAsset === ""
                    name: parent.glyph
                    size: item.iconSize
                    color: item.inkColor
                }
            }
            AppText {
                visible: !item.collapsed
                anchors.verticalCenter: parent.verticalCenter
                width: item.width - 24 - item.iconSize - 12
                textStyle: Theme.styles.eyebrow
                upperCase: true
                rawText: L10n.current[item.labelKey] || ""
                color: item.inkColor
                maximumLineCount: 1
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (item.menu && item.menu.currentIndex !== item.section)
                item.menu.changeSelectMenu(item.section)
        }
    }
}
