import QtQuick
import QtQuick.Layouts
import Quillane

// The list could not be fetched: the reason and a retry.
Item {
    id: root
    objectName: "editVersionsError"
    signal retry()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 340)
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 56
            height: 56
            radius: 28
            color: Theme.colors.dangerSoft
            VectorIcon {
                anchors.centerIn: parent
                width: 24
                height: 24
                source: "assets/vectors/icons/alert.svg"
                color: Theme.colors.danger
            }
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.editVersionsErrorTitle
            textStyle: Theme.styles.h3
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.editVersionsErrorBody
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
        EditVersionsOutlinedButton {
            objectName: "editVersionsRetry"
            Layout.alignment: Qt.AlignHCenter
            iconAsset: "assets/vectors/icons/refresh.svg"
            label: L10n.current.editVersionsRetry
            onActivated: root.retry()
        }
    }
}
