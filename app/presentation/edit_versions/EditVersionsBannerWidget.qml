import QtQuick
import QtQuick.Layouts
import Quillane

// The note above the versions: what the active version means, or that the list is view only.
Rectangle {
    id: root
    objectName: "editVersionsBanner"
    property string iconAsset
    property string title
    property string text
    property bool highlighted: false

    implicitHeight: row.implicitHeight + 24
    radius: Theme.radius.control
    color: highlighted ? Theme.colors.goldFade : Theme.colors.surface2
    border.color: highlighted ? Theme.colors.gold : Theme.colors.lineSoft
    border.width: 1

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        VectorIcon {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            source: root.iconAsset
            color: root.highlighted ? Theme.colors.gold : Theme.colors.textDim
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                visible: root.title !== ""
                Layout.fillWidth: true
                rawText: root.title
                textStyle: Theme.styles.rowTitle
                color: root.highlighted ? Theme.colors.gold : Theme.colors.text
            }
            AppText {
                Layout.fillWidth: true
                rawText: root.text
                textStyle: Theme.styles.bodySm
                color: Theme.colors.textDim
                wrapMode: Text.Wrap
            }
        }
    }
}
