import QtQuick
import Quillane

// The personal archive row of the switcher.
Rectangle {
    id: row
    property int usedGb: 0
    property bool selected: false
    signal tapped()

    objectName: "switcherArchiveRow"
    implicitHeight: 52
    implicitWidth: 260
    radius: Theme.radius.media
    color: selected ? Theme.colors.goldFade : "transparent"
    border.width: 1
    border.color: selected ? Theme.colors.gold : "transparent"

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            width: 32
            height: 32
            radius: Theme.radius.media
            color: Theme.colors.goldFade
            border.width: 1
            border.color: Theme.colors.gold
            VectorIcon {
                anchors.centerIn: parent
                width: 14
                height: 14
                source: "assets/vectors/icons/lock.svg"
                color: Theme.colors.gold
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                textStyle: Theme.styles.rowTitle
                rawText: L10n.current.familySwitcherMyArchive
                color: row.selected ? Theme.colors.gold : Theme.colors.text
                width: row.width - 100
                maximumLineCount: 1
            }
            AppText {
                textStyle: Theme.styles.rowSubtitle
                upperCase: true
                rawText: L10n.current.familySwitcherArchiveSubtitle(row.usedGb)
                color: Theme.colors.textDim
                width: row.width - 100
                maximumLineCount: 1
            }
        }
    }
    VectorIcon {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        visible: row.selected
        source: "assets/vectors/icons/check.svg"
        color: Theme.colors.gold
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
}
