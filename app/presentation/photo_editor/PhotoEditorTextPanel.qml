import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// Text: the input with its colour, size and alignment. Done adds the layer (or changes the one
// being edited); Back leaves everything as it was.
ColumnLayout {
    id: panel
    property PhotoEditorBloc bloc
    property var pal
    property var texts
    property int layerId: 0
    property color textColor: "#FFFFFFFF"
    property real textSize: 1
    property int alignment: 1
    signal closeTool()
    spacing: 8

    readonly property var colors: ["#FFFFFFFF", "#FF000000", "#FFE53935", "#FFFB8C00", "#FFFDD835", "#FF43A047",
        "#FF1E88E5", "#FF8E24AA"]

    // A text opened again shows its own options; a new one starts white, with the last size and alignment.
    function start(id) {
        layerId = id
        input.text = id > 0 ? bloc.layerText(id) : ""
        textColor = id > 0 ? bloc.layerColor(id) : "#FFFFFFFF"
        if (id > 0) {
            textSize = bloc.layerTextSize(id)
            alignment = bloc.layerAlignment(id)
        }
        input.forceActiveFocus()
    }

    PhotoEditorPanelHeader {
        Layout.fillWidth: true
        pal: panel.pal; texts: panel.texts; title: panel.texts.photoEditorText
        onBack: panel.closeTool()
        onDone: { panel.bloc.commitText(panel.layerId, input.text, panel.textColor, panel.textSize, panel.alignment); panel.closeTool() }
    }
    TextField {
        id: input
        objectName: "textInput"
        Layout.fillWidth: true
        placeholderText: panel.texts.photoEditorTextHint
        placeholderTextColor: panel.pal.textFaint
        color: panel.pal.text
        font.pixelSize: 16
        horizontalAlignment: panel.alignment === 0 ? TextInput.AlignLeft : panel.alignment === 2 ? TextInput.AlignRight : TextInput.AlignHCenter
        background: Rectangle {
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: panel.pal.surface2
            border.color: input.activeFocus ? panel.pal.gold : panel.pal.line
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        AppText { rawText: panel.bloc.editorTexts.color; textStyle: Theme.styles.bodySm; color: panel.pal.textDim }
        Repeater {
            model: panel.colors
            Rectangle {
                width: 24; height: 24; radius: 12
                color: modelData
                border.width: Qt.colorEqual(panel.textColor, modelData) ? 3 : 1
                border.color: Qt.colorEqual(panel.textColor, modelData) ? panel.pal.gold : panel.pal.line
                TapHandler { onTapped: panel.textColor = modelData }
            }
        }
        Item { Layout.preferredWidth: 12 }
        PhotoEditorBarButton { objectName: "textAlign0"; pal: panel.pal; glyph: "format_align_left"; selected: panel.alignment === 0; onActivated: panel.alignment = 0; Accessible.name: panel.bloc.editorTexts.alignLeft }
        PhotoEditorBarButton { objectName: "textAlign1"; pal: panel.pal; glyph: "format_align_center"; selected: panel.alignment === 1; onActivated: panel.alignment = 1; Accessible.name: panel.bloc.editorTexts.alignCenter }
        PhotoEditorBarButton { objectName: "textAlign2"; pal: panel.pal; glyph: "format_align_right"; selected: panel.alignment === 2; onActivated: panel.alignment = 2; Accessible.name: panel.bloc.editorTexts.alignRight }
        PhotoEditorSlider {
            objectName: "textSize"
            Layout.fillWidth: true
            pal: panel.pal
            label: panel.bloc.editorTexts.size
            from: 0.3; to: 3
            value: panel.textSize
            onCommitted: (v) => panel.textSize = v
        }
    }
}
