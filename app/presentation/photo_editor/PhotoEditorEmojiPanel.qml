import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Emoji: a picker in categories; a pick becomes a layer in the middle of the photo.
ColumnLayout {
    id: panel
    property PhotoEditorBloc bloc
    property var pal
    property var texts
    property int category: 0
    signal closeTool()
    spacing: 6

    PhotoEditorPanelHeader {
        Layout.fillWidth: true
        pal: panel.pal; texts: panel.texts; title: panel.texts.photoEditorEmoji
        onBack: panel.closeTool()
        onDone: panel.closeTool()
    }
    ListView {
        objectName: "emojiCategories"
        Layout.fillWidth: true
        Layout.preferredHeight: 36
        orientation: ListView.Horizontal
        spacing: 4
        clip: true
        model: panel.bloc.emojiCategories
        delegate: PhotoEditorBarButton {
            pal: panel.pal
            label: modelData.name
            selected: panel.category === index
            onActivated: panel.category = index
        }
    }
    GridView {
        objectName: "emojiGrid"
        Layout.fillWidth: true
        Layout.preferredHeight: 96
        cellWidth: 44; cellHeight: 44
        clip: true
        model: panel.bloc.emojiCategories[panel.category].emoji
        ScrollBar.vertical: AppScrollBar {}
        delegate: Rectangle {
            objectName: "emoji" + index
            width: 42; height: 42
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: tap.pressed ? panel.pal.surfaceHi : "transparent"
            Text {
                anchors.centerIn: parent
                text: modelData
                font.family: "Noto Color Emoji"
                font.pixelSize: 26
            }
            TapHandler { id: tap; onTapped: panel.bloc.addEmoji(modelData) }
        }
    }
}
