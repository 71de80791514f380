import QtQuick
import Quillane

// The years beside the timeline: one tile per year with its count, the year in view marked, and the
// undated files at the bottom.
Item {
    id: root
    property var years: []
    property int activeYear: -1
    property real undatedCount: 0
    property bool hasUndated: false
    signal yearTapped(int year)
    signal undatedTapped()

    implicitWidth: 92

    Rectangle { width: 1; height: parent.height; color: Theme.colors.line }

    component RailTile: Rectangle {
        id: tile
        property string title
        property real count: 0
        property bool active: false
        property var titleStyle: Theme.styles.bodyMedium
        signal clicked()
        width: 76
        height: 40
        radius: Theme.radius.control
        color: active ? Theme.colors.goldFade : "transparent"
        border.width: active ? 1 : 0
        border.color: Theme.colors.gold
        Column {
            anchors.centerIn: parent
            spacing: -2
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                rawText: tile.title
                textStyle: tile.titleStyle
                color: tile.active ? Theme.colors.gold : Theme.colors.textDim
                wrapMode: Text.NoWrap
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                rawText: Number(tile.count).toFixed(0)
                textStyle: Theme.styles.mini
                color: tile.active ? Theme.colors.gold : Theme.colors.textFaint
            }
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: tile.clicked() }
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 1
        visible: root.years.length > 0

        AppText {
            id: title
            anchors.horizontalCenter: parent.horizontalCenter
            y: 12
            rawText: L10n.current.galleryYearsRailTitle
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textFaint
        }
        ListView {
            id: yearList
            anchors.top: title.bottom
            anchors.topMargin: 10
            anchors.bottom: undated.visible ? undated.top : parent.bottom
            anchors.bottomMargin: undated.visible ? 6 : 0
            width: parent.width
            clip: true
            spacing: 8
            model: root.years
            footer: Item { height: 12 }
            boundsBehavior: Flickable.StopAtBounds
            delegate: Item {
                required property var modelData
                width: yearList.width
                height: 40
                RailTile {
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: String(modelData.year)
                    count: modelData.total
                    active: modelData.year === root.activeYear
                    onClicked: root.yearTapped(modelData.year)
                }
            }
        }
        RailTile {
            id: undated
            visible: root.hasUndated && root.undatedCount > 0
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            title: L10n.current.noDate
            titleStyle: Theme.styles.mini
            count: root.undatedCount
            active: root.activeYear === 0
            onClicked: root.undatedTapped()
        }
        // Keep the active year's tile in sight.
        Connections {
            target: root
            function onActiveYearChanged() {
                for (let i = 0; i < root.years.length; ++i)
                    if (root.years[i].year === root.activeYear)
                        yearList.positionViewAtIndex(i, ListView.Contain)
            }
        }
    }
}
