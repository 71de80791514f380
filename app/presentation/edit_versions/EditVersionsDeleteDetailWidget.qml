import QtQuick
import QtQuick.Layouts
import Quillane

// The confirmation's detail: the version (thumbnail, label, resolution, size and date) and the note
// that the original stays.
ColumnLayout {
    id: root
    property var version: ({})
    width: parent ? parent.width : 320
    spacing: 12

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 64
        radius: Theme.radius.control
        color: Theme.colors.surface2
        border.color: Theme.colors.line
        border.width: 1
        RowLayout {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 12
            EditVersionsThumbnailWidget {
                Layout.preferredWidth: 60
                Layout.preferredHeight: 44
                radiusValue: Theme.radius.control
                url: root.version.thumbUrl || ""
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    Layout.fillWidth: true
                    rawText: L10n.current.editVersionsVersionLabel(root.version.versionNo || 0) + " · " + (root.version.resolution || "")
                    textStyle: Theme.styles.code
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
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 38
        radius: Theme.radius.control
        color: Theme.colors.goldFade
        Row {
            x: 13
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: "assets/vectors/icons/image.svg"
                color: Theme.colors.gold
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.editVersionsDeleteConfirmNote
                upperCase: true
                textStyle: Theme.styleWith(Theme.styles.eyebrow, { size: 9, spacing: 1.2, lineHeight: 1.4 })
                color: Theme.colors.gold
            }
        }
    }
}
