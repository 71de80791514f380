import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The full-window preview of one version: its picture fitted, and its details. It lies below the
// window's title bar, which stays in sight.
Popup {
    id: page
    objectName: "editVersionPreview"
    property var version: ({})
    readonly property bool isActive: !!version.isActive

    parent: Overlay.overlay
    x: 0
    y: WindowTitleBar.bottom
    width: parent ? parent.width : 800
    height: (parent ? parent.height : 600) - WindowTitleBar.bottom
    modal: true
    // The title bar above stays as the history dialog below leaves it.
    dim: false
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.colors.bgDeep }

    contentItem: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 14
            BorderedBackButton {
                objectName: "editVersionPreviewClose"
                size: 36
                iconAsset: "assets/vectors/icons/close.svg"
                hasAction: true
                onActivated: page.close()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    objectName: "editVersionPreviewTitle"
                    rawText: page.version.versionNo === 0 ? L10n.current.editVersionsOriginalBadge
                                                          : L10n.current.editVersionsVersionLabel(page.version.versionNo || 0)
                    textStyle: Theme.styles.h2
                }
                AppText {
                    rawText: L10n.current.editVersionsPreviewSubtitle
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.gold
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            CacheWidget {
                anchors.fill: parent
                url: page.version.thumbUrl || ""
                maxRetries: 2
                fit: Image.PreserveAspectFit
                placeholder: Component { Item { LoadIndicateWidget { anchors.centerIn: parent; size: 50 } } }
                errorWidget: Component {
                    Item {
                        VectorIcon {
                            anchors.centerIn: parent
                            width: 48
                            height: 48
                            source: "assets/vectors/icons/image_outline.svg"
                            color: Theme.colors.textFaint
                        }
                    }
                }
            }
            EditVersionsBadge {
                objectName: "editVersionPreviewActiveTag"
                visible: page.isActive
                x: 0
                y: 0
                label: L10n.current.editVersionsActiveBadge
                filled: true
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: details.implicitHeight + 32
            color: Theme.colors.background
            Rectangle { width: parent.width; height: 1; color: Theme.colors.line }
            ColumnLayout {
                id: details
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                AppText {
                    rawText: L10n.current.editVersionsTitle
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.textDim
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: 24
                    rowSpacing: 12
                    Repeater {
                        model: [
                            { label: L10n.current.editVersionsDetailResolution, value: page.version.resolution || "", accent: false },
                            { label: L10n.current.editVersionsDetailSize, value: page.version.fileSize === undefined ? "" : EditVersionsFormatter.sizeText(page.version.fileSize), accent: false },
                            { label: L10n.current.editVersionsDetailCreated, value: page.version.createdAt === undefined ? "" : EditVersionsFormatter.dateText(page.version.createdAt), accent: false },
                            { label: L10n.current.editVersionsDetailStatus, value: page.isActive ? L10n.current.editVersionsActiveBadge : L10n.current.editVersionsStatusInactive, accent: page.isActive }
                        ]
                        ColumnLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 2
                            AppText {
                                rawText: modelData.label
                                upperCase: true
                                textStyle: Theme.styles.statLabel
                                color: Theme.colors.textFaint
                            }
                            AppText {
                                rawText: modelData.value
                                textStyle: Theme.styles.bodyMedium
                                color: modelData.accent ? Theme.colors.gold : Theme.colors.text
                            }
                        }
                    }
                }
            }
        }
    }
}
