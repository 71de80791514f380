import QtQuick
import QtQuick.Layouts
import Quillane

// How to send: above the grid while not selecting.
Item {
    objectName: "localGalleryHint"
    implicitHeight: hint.implicitHeight + 20
    RowLayout {
        id: hint
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8
        VectorIcon { Layout.preferredWidth: 14; Layout.preferredHeight: 14; source: "assets/vectors/icons/info.svg"; color: Theme.colors.gold }
        AppText {
            Layout.fillWidth: true
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
            wrapMode: Text.WordWrap
            rawText: L10n.current.localSelectionHint
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.colors.lineSoft }
}
