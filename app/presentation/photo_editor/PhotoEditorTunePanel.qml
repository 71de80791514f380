import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Tune: one slider per control, with its own history; Done is one step.
ColumnLayout {
    id: panel
    property PhotoEditorBloc bloc
    property var pal
    property var texts
    spacing: 6

    readonly property var names: [texts.photoEditorBrightness, texts.photoEditorContrast, texts.photoEditorSaturation,
        texts.photoEditorExposure, texts.photoEditorHue, texts.photoEditorTemperature, texts.photoEditorSharpness,
        texts.photoEditorFade, texts.photoEditorLuminance]

    PhotoEditorPanelHeader {
        Layout.fillWidth: true
        pal: panel.pal; texts: panel.texts; title: panel.texts.photoEditorTune
        showHistory: true
        canUndo: panel.bloc.canUndo; canRedo: panel.bloc.canRedo
        onBack: panel.bloc.toolBack()
        onDone: panel.bloc.toolDone()
        onUndo: panel.bloc.undo()
        onRedo: panel.bloc.redo()
    }
    GridLayout {
        Layout.fillWidth: true
        columns: panel.width > 900 ? 3 : panel.width > 560 ? 2 : 1
        columnSpacing: 18
        rowSpacing: 2
        Repeater {
            model: panel.names
            PhotoEditorSlider {
                objectName: "tune" + index
                Layout.fillWidth: true
                pal: panel.pal
                label: modelData
                from: panel.bloc.tuneMin(index)
                to: panel.bloc.tuneMax(index)
                value: { panel.bloc.previewRevision; panel.bloc.canUndo; return panel.bloc.tuneValue(index) }
                onCommitted: (v) => panel.bloc.setTune(index, v)
            }
        }
    }
}
