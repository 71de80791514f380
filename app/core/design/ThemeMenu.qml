import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Quillane

// The menu of the four themes below its anchor; choosing another theme than the stored one stores it.
Popup {
    id: menu
    readonly property string storedId: ThemeSettings.storedId
    // Outlined glyphs: the installed icon font has only the filled set.
    readonly property var glyphs: ({ light: ["assets/vectors/icons/sun.svg", 19], dark: ["assets/vectors/icons/moon.svg", 18], system: ["assets/vectors/icons/desktop.svg", 18] })

    function choose(id) {
        ThemeSettings.choose(id)
        close()
    }
    onClosed: destroy()

    y: parent ? parent.height : 0
    x: 0
    // Kept inside the window: near its right or bottom edge the menu moves in rather than being cut off.
    margins: 8
    topPadding: 8
    bottomPadding: 8
    leftPadding: 0
    rightPadding: 0
    width: 256
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    background: Item {
        DropShadow {
            anchors.fill: bg; source: bg; verticalOffset: 6; radius: 12; samples: 25
            color: "#40000000"; transparentBorder: true
        }
        Rectangle { id: bg; anchors.fill: parent; color: Theme.colors.surfaceHi; radius: Theme.radius.media; border.color: Theme.colors.line; border.width: 1 }
    }
    contentItem: Column {
        Repeater {
            model: ThemeSettings.variants
            Column {
                required property var modelData
                readonly property bool selected: modelData.id === menu.storedId
                readonly property bool product: modelData.id === "quillane"
                width: menu.width
                Item {
                    visible: modelData.id === "system"
                    width: parent.width
                    height: 8
                    Rectangle { anchors.centerIn: parent; width: parent.width; height: 1; color: Theme.colors.line }
                }
                Item {
                    objectName: "themeItem_" + modelData.id
                    property bool selected: parent.selected
                    width: parent.width
                    height: 44
                    Rectangle {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        radius: Theme.radius.media
                        color: parent.selected ? Theme.colors.goldFade : hover.hovered ? Theme.colors.lineSoft : "transparent"
                    }
                    Row {
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Item {
                            width: 20; height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle { visible: product; anchors.centerIn: parent; width: 8; height: 8; radius: 4; color: Theme.colors.gold }
                            VectorIcon {
                                visible: !product
                                anchors.centerIn: parent
                                source: product ? "" : menu.glyphs[modelData.id][0]
                                width: product ? 18 : menu.glyphs[modelData.id][1]
                                height: width
                                color: Theme.colors.textDim
                            }
                        }
                        AppText {
                            width: 240 - 24 - 32 - 26
                            rawText: modelData.label
                            textStyle: Theme.styleWith(Theme.styles.bodyMedium, { size: 15 })
                            color: product ? Theme.colors.gold : Theme.colors.text
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        AppIcon {
                            visible: selected
                            name: "check"
                            size: 18
                            color: Theme.colors.gold
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: menu.choose(modelData.id) }
                }
            }
        }
    }
}
