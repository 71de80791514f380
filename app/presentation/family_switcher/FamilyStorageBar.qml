import QtQuick
import Quillane

// The compact storage figure of a family: used of quota in gigabytes over a thin bar.
Column {
    id: bar
    property real usedBytes: 0
    property real quotaBytes: 0
    property color accent: Theme.colors.gold
    readonly property real fraction: quotaBytes > 0 ? Math.min(1, usedBytes / quotaBytes) : 0
    function gb(bytes) { return (bytes / 1073741824).toFixed(1) }
    spacing: 4
    AppText {
        width: parent.width
        textStyle: Theme.styles.statLabel
        rawText: bar.gb(bar.usedBytes) + " / " + bar.gb(bar.quotaBytes) + " GB"
        color: Theme.colors.textDim
        maximumLineCount: 1
    }
    Rectangle {
        width: parent.width
        height: 3
        radius: 1.5
        color: Theme.colors.goldFade
        Rectangle {
            width: parent.width * bar.fraction
            height: parent.height
            radius: 1.5
            color: bar.accent
        }
    }
}
