import QtQuick
import QtQuick.Layouts
import Quillane

// Blur: one strength for the whole photo (0 = none).
ColumnLayout {
    id: panel
    property PhotoEditorBloc bloc
    property var pal
    property var texts
    spacing: 8

    PhotoEditorPanelHeader {
        Layout.fillWidth: true
        pal: panel.pal; texts: panel.texts; title: panel.texts.photoEditorBlur
        onBack: panel.bloc.toolBack()
        onDone: panel.bloc.toolDone()
    }
    PhotoEditorSlider {
        objectName: "blurStrength"
        Layout.fillWidth: true
        pal: panel.pal
        label: panel.texts.photoEditorBlur
        from: 0; to: 1
        value: panel.bloc.blur
        onCommitted: (v) => panel.bloc.setBlur(v)
    }
}
