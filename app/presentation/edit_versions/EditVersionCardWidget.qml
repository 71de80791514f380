import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// One version: thumbnail (opens the preview), badges, resolution, size and date, and a footer with the
// active mark or the actions (only for the active version or a user who may edit).
Rectangle {
    id: root
    objectName: "editVersionCard" + (version.versionNo !== undefined ? version.versionNo : "")
    property var version: ({})
    property bool canEdit: false
    property bool busy: false
    signal previewRequested()
    signal activateRequested()
    signal deleteRequested()

    readonly property bool isOriginal: version.versionNo === 0
    readonly property bool isActive: !!version.isActive
    readonly property bool hasFooter: isActive || canEdit

    implicitHeight: column.implicitHeight + 24
    radius: Theme.radius.control
    color: isActive ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.08) : Theme.colors.surface
    border.color: isActive ? Theme.colors.gold : Theme.colors.line
    border.width: isActive ? 1.5 : 1

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            EditVersionsThumbnailWidget {
                objectName: "editVersionThumbnail"
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                url: root.version.thumbUrl || ""
                TapHandler { onTapped: root.previewRequested() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Row {
                    spacing: 6
                    EditVersionsBadge {
                        visible: root.isOriginal
                        label: L10n.current.editVersionsOriginalBadge
                    }
                    EditVersionsBadge {
                        objectName: "editVersionActiveBadge"
                        visible: root.isActive
                        label: L10n.current.editVersionsActiveBadge
                        filled: true
                    }
                }
                AppText {
                    Layout.fillWidth: true
                    rawText: root.version.resolution || ""
                    textStyle: Theme.styles.rowTitle
                }
                AppText {
                    Layout.fillWidth: true
                    rawText: root.version.createdAt === undefined ? ""
                             : EditVersionsFormatter.sizeText(root.version.fileSize) + " · "
                               + EditVersionsFormatter.dateText(root.version.createdAt)
                    textStyle: Theme.styles.code
                    color: Theme.colors.textDim
                }
            }
        }
        AppDivider {
            visible: root.hasFooter
            Layout.fillWidth: true
        }
        RowLayout {
            objectName: "editVersionFooter"
            visible: root.hasFooter
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            spacing: 8
            LoadIndicateWidget {
                objectName: "editVersionBusy"
                visible: root.busy
                size: 22
            }
            RowLayout {
                visible: !root.busy && root.isActive
                spacing: 6
                VectorIcon {
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                    source: "assets/vectors/icons/check.svg"
                    color: Theme.colors.gold
                }
                AppText {
                    objectName: "editVersionActiveLabel"
                    rawText: L10n.current.editVersionsActiveLabel
                    upperCase: true
                    textStyle: Theme.styles.buttonGold
                    color: Theme.colors.gold
                }
            }
            Item { Layout.fillWidth: true }
            EditVersionsOutlinedButton {
                objectName: "editVersionActivate"
                visible: !root.busy && root.canEdit && !root.isActive
                iconAsset: root.isOriginal ? "assets/vectors/icons/restore.svg" : "assets/vectors/icons/check.svg"
                label: root.isOriginal ? L10n.current.editVersionsRestoreOriginal : L10n.current.editVersionsActivate
                onActivated: root.activateRequested()
            }
            AbstractButton {
                objectName: "editVersionDelete"
                visible: !root.busy && root.canEdit && !root.isOriginal
                implicitWidth: 32
                implicitHeight: 32
                hoverEnabled: true
                onClicked: root.deleteRequested()
                background: Rectangle {
                    radius: Theme.radius.button
                    color: parent.hovered ? Theme.colors.dangerSoft : "transparent"
                }
                contentItem: Item {
                    VectorIcon {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        source: "assets/vectors/icons/trash.svg"
                        color: Theme.colors.danger
                    }
                }
            }
        }
    }
}
