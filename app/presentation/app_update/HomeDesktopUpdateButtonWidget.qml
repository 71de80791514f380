import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Shapes
import Quillane

// The foot of the desktop sidebar: the update offer, the download's progress and the retry after a
// failure. It holds no state: phase, version and progress come from the update holder.
Item {
    id: root
    property bool collapsed: false
    // "idle", "available", "downloading" or "error".
    property string phase: "idle"
    property string version: ""
    property real progress: 0
    property bool indeterminate: false
    signal downloadRequested()
    signal retryRequested()

    readonly property real fraction: Math.max(0, Math.min(1, progress))
    readonly property string percentText: Math.round(fraction * 100) + "%"
    readonly property bool offering: phase === "available" || phase === "error"
    readonly property Item shown: phase === "idle" ? null
                                  : phase === "downloading" ? (collapsed ? ring : card)
                                  : (collapsed ? square : pill)

    objectName: "homeDesktopUpdateButton"
    visible: shown !== null
    implicitHeight: shown ? shown.implicitHeight : 0

    function activate() {
        if (phase === "available")
            downloadRequested()
        else if (phase === "error")
            retryRequested()
    }

    // Expanded, offering: the gradient pill.
    AbstractButton {
        id: pill
        objectName: "appUpdatePill"
        visible: root.shown === pill
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        leftPadding: 16
        rightPadding: 16
        topPadding: 12
        bottomPadding: 12
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        onClicked: root.activate()
        background: Item {
            GradientBox {
                anchors.fill: parent
                radius: Theme.radius.button
                stops: Theme.primaryButtonStops
                shadow: Theme.goldGlow
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.clampRadius(Theme.radius.button, width, height)
                color: pill.pressed ? Qt.rgba(1, 1, 1, 30 / 255) : pill.hovered ? Qt.rgba(1, 1, 1, 13 / 255) : "transparent"
            }
        }
        contentItem: Item {
            implicitHeight: pillRow.implicitHeight
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon {
                    objectName: "appUpdatePillIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.phase === "error" ? "refresh" : "system_update"
                    size: 18
                    color: Theme.colors.ctaText
                }
                Column {
                    // What the texts may take beside the icon and its gap.
                    readonly property real room: Math.max(0, pill.availableWidth - 26)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    AppText {
                        objectName: "appUpdatePillLabel"
                        width: Math.min(implicitWidth, parent.room)
                        rawText: root.phase === "error" ? L10n.current.appUpdateRetry : L10n.current.appUpdateButton
                        upperCase: true
                        textStyle: Theme.styles.buttonGold
                        color: Theme.colors.ctaText
                        maximumLineCount: 1
                    }
                    AppText {
                        objectName: "appUpdatePillVersion"
                        width: Math.min(implicitWidth, parent.room)
                        visible: root.phase === "available" && root.version !== ""
                        rawText: visible ? L10n.current.appUpdateVersion(root.version) : ""
                        textStyle: Theme.styles.credit
                        color: Qt.rgba(Theme.colors.ctaText.r, Theme.colors.ctaText.g, Theme.colors.ctaText.b, 190 / 255)
                        maximumLineCount: 1
                    }
                }
            }
        }
    }

    // Expanded, downloading: the progress card; it takes no taps.
    Rectangle {
        id: card
        objectName: "appUpdateProgressCard"
        visible: root.shown === card
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        implicitHeight: cardColumn.implicitHeight + 24
        color: Theme.colors.surface
        border.color: Theme.colors.line
        border.width: 1
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        Column {
            id: cardColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 8
            Item {
                width: parent.width
                implicitHeight: Math.max(downloadingText.implicitHeight, percent.implicitHeight)
                AppText {
                    id: downloadingText
                    objectName: "appUpdateDownloadingText"
                    anchors { left: parent.left; right: percent.left; rightMargin: percent.visible ? 8 : 0; verticalCenter: parent.verticalCenter }
                    rawText: L10n.current.appUpdateDownloading
                    textStyle: Theme.styles.bodyMedium
                    font.pixelSize: 12
                    color: Theme.colors.text
                    maximumLineCount: 1
                }
                AppText {
                    id: percent
                    objectName: "appUpdatePercent"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    visible: !root.indeterminate
                    width: visible ? implicitWidth : 0
                    rawText: root.percentText
                    textStyle: Theme.styles.credit
                    color: Theme.colors.textFaint
                }
            }
            Rectangle {
                id: bar
                objectName: "appUpdateBar"
                width: parent.width
                height: 4
                radius: Theme.clampRadius(Theme.radius.pill, width, height)
                color: Theme.colors.goldFade
                clip: true
                readonly property real valueWidth: root.indeterminate ? width * 0.3 : width * root.fraction
                Rectangle {
                    id: barValue
                    objectName: "appUpdateBarValue"
                    height: parent.height
                    width: bar.valueWidth
                    radius: parent.radius
                    color: Theme.colors.gold
                    NumberAnimation on x {
                        running: root.indeterminate && card.visible
                        from: -bar.width * 0.3
                        to: bar.width
                        duration: 1200
                        loops: Animation.Infinite
                    }
                    Binding on x { when: !root.indeterminate; value: 0 }
                }
            }
        }
    }

    // Collapsed, offering: the gradient square.
    AbstractButton {
        id: square
        objectName: "appUpdateSquare"
        visible: root.shown === square
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
        padding: 12
        implicitWidth: 44
        implicitHeight: 44
        onClicked: root.activate()
        ToolTip.visible: hovered
        ToolTip.text: root.phase === "error" ? L10n.current.appUpdateRetry : L10n.current.appUpdateAvailable
        background: Item {
            GradientBox {
                anchors.fill: parent
                radius: Theme.radius.button
                stops: Theme.primaryButtonStops
                shadow: Theme.goldGlow
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.clampRadius(Theme.radius.button, width, height)
                color: square.pressed ? Qt.rgba(1, 1, 1, 30 / 255) : square.hovered ? Qt.rgba(1, 1, 1, 13 / 255) : "transparent"
            }
        }
        contentItem: AppIcon {
            objectName: "appUpdateSquareIcon"
            name: root.phase === "error" ? "refresh" : "system_update"
            size: 20
            color: Theme.colors.ctaText
        }
    }

    // Collapsed, downloading: the ring; it takes no taps.
    Item {
        id: ring
        objectName: "appUpdateRing"
        visible: root.shown === ring
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
        implicitWidth: 22
        implicitHeight: 22
        width: 22
        height: 22
        readonly property real sweep: root.indeterminate ? 90 : 360 * root.fraction
        Shape {
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                strokeColor: Theme.colors.goldFade
                strokeWidth: 2.5
                fillColor: "transparent"
                PathAngleArc { centerX: 11; centerY: 11; radiusX: 9.75; radiusY: 9.75; startAngle: 0; sweepAngle: 360 }
            }
            ShapePath {
                strokeColor: Theme.colors.gold
                strokeWidth: 2.5
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc { centerX: 11; centerY: 11; radiusX: 9.75; radiusY: 9.75; startAngle: -90; sweepAngle: ring.sweep }
            }
            RotationAnimator on rotation {
                running: root.indeterminate && ring.visible
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
            }
        }
    }
}
