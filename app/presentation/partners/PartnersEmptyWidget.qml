import QtQuick
import Quillane

// No partner either way: the family icon, "No partners yet", what partners are for, and the button
// that adds one (the same flow as the title bar's plus).
Column {
    id: root
    signal addRequested()
    spacing: 14

    VectorIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 44
        height: 44
        source: "assets/vectors/icons/ic_family.svg"
        color: Theme.colors.gold
    }
    AppText {
        objectName: "partnersEmptyTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.partnersEmptyTitle
        textStyle: Theme.styles.h2
        color: Theme.colors.text
    }
    AppText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.partnersEmptyBody
        textStyle: Theme.styles.bodySm
        color: Theme.colors.textDim
        wrapMode: Text.WordWrap
    }
    Item { width: 1; height: 4 }
    Rectangle {
        objectName: "partnersEmptyAdd"
        anchors.horizontalCenter: parent.horizontalCenter
        height: 44
        width: addRow.implicitWidth + 36
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: emptyAddHover.hovered ? Theme.colors.surface2 : "transparent"
        border.width: 1
        border.color: Theme.colors.gold
        Row {
            id: addRow
            anchors.centerIn: parent
            spacing: 8
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "add"; size: 18; color: Theme.colors.gold }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.partnersEmptyAction
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.gold
            }
        }
        TapHandler { onTapped: root.addRequested() }
        HoverHandler { id: emptyAddHover; cursorShape: Qt.PointingHandCursor }
    }
}
