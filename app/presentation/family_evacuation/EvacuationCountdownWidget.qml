import QtQuick
import QtQuick.Layouts
import Quillane

// The days until a liquidating family's media are deleted, with a bar of the days gone by.
Rectangle {
    id: banner
    property int daysLeft: 30
    property int elapsedDays: 0
    readonly property int totalDays: 30
    objectName: "evacuationCountdown"
    implicitHeight: content.implicitHeight + 32
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: Theme.colors.dangerSoft
    border.width: 1
    border.color: Theme.colors.danger

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 8
        RowLayout {
            spacing: 10
            AppIcon { name: "timer"; size: 20; color: Theme.colors.danger }
            AppText {
                objectName: "evacuationCountdownTitle"
                Layout.fillWidth: true
                rawText: L10n.current.evacuationCountdownTitle(banner.daysLeft)
                textStyle: Theme.styles.h3
                color: Theme.colors.danger
            }
        }
        AppText {
            Layout.fillWidth: true
            rawText: L10n.current.evacuationCountdownBody
            textStyle: Theme.styles.bodySm
            color: Theme.colors.text
            wrapMode: Text.Wrap
        }
        Rectangle {
            objectName: "evacuationCountdownBar"
            readonly property real fraction: banner.elapsedDays / banner.totalDays
            Layout.fillWidth: true
            height: 3
            color: Theme.dark ? "#1FFFFFFF" : "#14000000"
            Rectangle { width: parent.width * parent.fraction; height: parent.height; color: Theme.colors.danger }
        }
        AppText {
            objectName: "evacuationCountdownElapsed"
            rawText: L10n.current.evacuationCountdownElapsed(banner.elapsedDays, banner.totalDays)
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
    }
}
