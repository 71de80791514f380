import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Filter: a strip of small previews; the first entry is no filter.
ColumnLayout {
    id: panel
    property PhotoEditorBloc bloc
    property var pal
    property var texts
    spacing: 8

    PhotoEditorPanelHeader {
        Layout.fillWidth: true
        pal: panel.pal; texts: panel.texts; title: panel.texts.photoEditorFilter
        onBack: panel.bloc.toolBack()
        onDone: panel.bloc.toolDone()
    }
    ListView {
        objectName: "filterStrip"
        Layout.fillWidth: true
        Layout.preferredHeight: 104
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: panel.bloc.filterNames
        ScrollBar.horizontal: AppScrollBar {}
        delegate: Column {
            objectName: "filter" + index
            spacing: 4
            width: 76
            Rectangle {
                width: 76; height: 76
                radius: Theme.radius.media
                color: "transparent"
                border.width: panel.bloc.filter === index ? 2 : 0
                border.color: panel.pal.gold
                PhotoEditImageItem {
                    anchors.fill: parent
                    anchors.margins: 3
                    image: panel.bloc.filterThumbnail(index)
                }
                TapHandler { onTapped: panel.bloc.setFilter(index) }
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                rawText: index === 0 ? panel.texts.photoEditorFilterNone : modelData
                textStyle: Theme.styles.caption
                color: panel.bloc.filter === index ? panel.pal.gold : panel.pal.text
                elide: Text.ElideRight
            }
        }
    }
}
