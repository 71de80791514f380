import QtQuick
import QtQuick.Layouts
import Quillane

// Only the original: nothing to choose yet.
Item {
    objectName: "editVersionsEmpty"
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 56
            height: 56
            radius: 28
            color: Theme.colors.goldFade
            VectorIcon {
                anchors.centerIn: parent
                width: 24
                height: 24
                source: "assets/vectors/icons/history.svg"
                color: Theme.colors.gold
            }
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.editVersionsEmptyTitle
            textStyle: Theme.styles.h3
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.editVersionsEmptyBody
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
    }
}
