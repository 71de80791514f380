import QtQuick
import Quillane

// A year of additions: contributions of the year, the rise from last month, the total and twelve
// bars with the current month in the accent colour.
Column {
    id: activity
    property var profile: ({})
    readonly property var letters: ["J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"]
    readonly property var bars: profile.bars || []
    readonly property int currentMonth: profile.currentMonth === undefined ? -1 : profile.currentMonth
    readonly property int delta: profile.delta === undefined ? -1 : profile.delta
    objectName: "profileActivity"
    spacing: 12

    AppText {
        rawText: L10n.current.profileActivity
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Rectangle {
        width: parent.width
        height: 236
        radius: Theme.radius.media
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
        Item {
            id: head
            x: 20
            y: 20
            width: parent.width - 40
            height: 22
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.profileContributions + " · " + (activity.profile.activityYear || "")
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.textDim
            }
            Rectangle {
                objectName: "activityDelta"
                visible: activity.delta >= 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: deltaText.implicitWidth + 16
                height: 22
                radius: 11
                color: Theme.colors.goldFade
                AppText {
                    id: deltaText
                    anchors.centerIn: parent
                    rawText: activity.delta >= 0 ? L10n.current.profileActivityDelta(activity.delta) : ""
                    textStyle: Theme.styles.trailing
                    color: Theme.colors.gold
                }
            }
        }
        Row {
            id: total
            x: 20
            anchors.top: head.bottom
            anchors.topMargin: 12
            spacing: 8
            AppText {
                id: totalValue
                objectName: "activityTotal"
                rawText: ProfileFormat.grouped(activity.profile.totalAdded || 0, L10n.languageCode)
                textStyle: Theme.styles.statNumber
                color: Theme.colors.text
            }
            AppText {
                anchors.baseline: totalValue.baseline
                rawText: L10n.current.profileItemsAdded("").trim()
                upperCase: true
                textStyle: Theme.styles.statUnit
                color: Theme.colors.textDim
            }
        }
        Row {
            id: chart
            x: 20
            anchors.top: total.bottom
            anchors.topMargin: 16
            width: parent.width - 40
            height: parent.height - y - 16
            spacing: 8
            readonly property real barWidth: (width - spacing * 11) / 12
            readonly property real barArea: height - 20
            Repeater {
                model: 12
                Item {
                    required property int index
                    readonly property bool current: index === activity.currentMonth
                    width: chart.barWidth
                    height: chart.height
                    Rectangle {
                        objectName: "activityBar" + index
                        readonly property real fraction: activity.bars.length === 12 ? activity.bars[index] : 0.08
                        anchors.bottom: letter.top
                        anchors.bottomMargin: 6
                        width: parent.width
                        height: chart.barArea * fraction
                        radius: 3
                        color: parent.current ? Theme.colors.gold : Theme.colors.lineSoft
                    }
                    AppText {
                        id: letter
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        rawText: activity.letters[index]
                        textStyle: Theme.styles.code
                        color: parent.current ? Theme.colors.gold : Theme.colors.textFaint
                    }
                }
            }
        }
    }
}
