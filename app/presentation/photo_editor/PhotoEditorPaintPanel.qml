import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Paint: the thirteen modes, a colour and a stroke width. Each finished stroke is one step.
ColumnLayout {
    id: panel
    property PhotoEditorBloc bloc
    property var pal
    property var texts
    signal closeTool()
    spacing: 8

    readonly property var icons: ["open_with", "gesture", "call_made", "remove", "crop_square", "panorama_fish_eye",
        "more_horiz", "linear_scale", "hexagon", "change_history", "grid_on", "blur_on", "auto_fix_normal"]
    readonly property var colors: ["#FFFFFFFF", "#FF000000", "#FFE53935", "#FFFB8C00", "#FFFDD835", "#FF43A047",
        "#FF1E88E5", "#FF8E24AA", "#FFEC407A"]

    PhotoEditorPanelHeader {
        Layout.fillWidth: true
        pal: panel.pal; texts: panel.texts; title: panel.texts.photoEditorPaint
        onBack: panel.closeTool()
        onDone: panel.closeTool()
    }
    ListView {
        objectName: "paintModes"
        Layout.fillWidth: true
        Layout.preferredHeight: 62
        orientation: ListView.Horizontal
        spacing: 4
        clip: true
        model: panel.bloc.paintModeNames
        ScrollBar.horizontal: AppScrollBar {}
        delegate: PhotoEditorBarButton {
            objectName: "paintMode" + index
            pal: panel.pal
            stacked: true
            glyph: panel.icons[index]
            label: modelData
            selected: panel.bloc.paintMode === index
            onActivated: panel.bloc.paintMode = index
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        AppText { rawText: panel.bloc.editorTexts.color; textStyle: Theme.styles.bodySm; color: panel.pal.textDim }
        Repeater {
            model: panel.colors
            Rectangle {
                objectName: "paintColor" + index
                width: 24; height: 24; radius: 12
                color: modelData
                border.width: Qt.colorEqual(panel.bloc.paintColor, modelData) ? 3 : 1
                border.color: Qt.colorEqual(panel.bloc.paintColor, modelData) ? panel.pal.gold : panel.pal.line
                TapHandler { onTapped: panel.bloc.paintColor = modelData }
            }
        }
        Item { Layout.preferredWidth: 12 }
        PhotoEditorSlider {
            Layout.fillWidth: true
            pal: panel.pal
            label: panel.bloc.editorTexts.width
            from: 1; to: 60; stepSize: 1
            value: panel.bloc.paintWidth
            onCommitted: (v) => panel.bloc.paintWidth = v
        }
    }
    AppText {
        Layout.fillWidth: true
        visible: panel.bloc.paintMode === 9
        rawText: panel.bloc.editorTexts.polygonHint
        textStyle: Theme.styles.caption
        color: panel.pal.textDim
    }
}
