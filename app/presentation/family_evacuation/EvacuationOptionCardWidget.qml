import QtQuick
import QtQuick.Layouts
import Quillane

// One way of saving a family's media: its icon, title, text and the controls given as children.
Rectangle {
    id: card
    property string iconName
    property string title
    property string description
    default property alias content: extra.data
    implicitHeight: column.implicitHeight + 40
    radius: Theme.clampRadius(Theme.radius.control, width, height)
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.line

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 12
        RowLayout {
            spacing: 10
            AppIcon { name: card.iconName; size: 20; color: Theme.colors.gold }
            AppText {
                Layout.fillWidth: true
                rawText: card.title
                textStyle: Theme.styles.h3
            }
        }
        AppText {
            Layout.fillWidth: true
            rawText: card.description
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
        ColumnLayout {
            id: extra
            Layout.fillWidth: true
            spacing: 12
        }
    }
}
