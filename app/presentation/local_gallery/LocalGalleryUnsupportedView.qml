import QtQuick
import QtQuick.Layouts
import Quillane

// This device has no gallery to show.
Item {
    objectName: "localGalleryUnsupported"
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 14
        VectorIcon { Layout.alignment: Qt.AlignHCenter; Layout.preferredWidth: 32; Layout.preferredHeight: 32; source: "assets/vectors/icons/image.svg"; color: Theme.colors.textDim }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textStyle: Theme.styles.h2
            wrapMode: Text.WordWrap
            rawText: L10n.current.localUnsupportedTitle
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            color: Theme.colors.textDim
            wrapMode: Text.WordWrap
            rawText: L10n.current.localUnsupportedMessage
        }
    }
}
