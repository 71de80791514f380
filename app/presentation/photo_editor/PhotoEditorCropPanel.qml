import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Crop and rotate: quarter turns, a horizontal flip, the ratios, reset, with its own history.
ColumnLayout {
    id: panel
    property PhotoEditorBloc bloc
    property var pal
    property var texts
    property bool ratiosShown: true
    spacing: 8

    PhotoEditorPanelHeader {
        Layout.fillWidth: true
        pal: panel.pal; texts: panel.texts; title: panel.texts.photoEditorCropRotate
        showHistory: true; showCancel: true
        canUndo: panel.bloc.canUndo; canRedo: panel.bloc.canRedo
        onBack: panel.bloc.toolBack()
        onCancel: panel.bloc.toolBack()
        onDone: panel.bloc.toolDone()
        onUndo: panel.bloc.undo()
        onRedo: panel.bloc.redo()
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 8
        PhotoEditorBarButton { objectName: "cropRotate"; pal: panel.pal; stacked: true; glyph: "rotate_right"; label: panel.texts.photoEditorRotate; onActivated: panel.bloc.rotate() }
        PhotoEditorBarButton { objectName: "cropFlip"; pal: panel.pal; stacked: true; glyph: "flip"; label: panel.texts.photoEditorFlip; onActivated: panel.bloc.flip() }
        PhotoEditorBarButton { objectName: "cropRatio"; pal: panel.pal; stacked: true; glyph: "aspect_ratio"; label: panel.texts.photoEditorRatio; selected: panel.ratiosShown; onActivated: panel.ratiosShown = !panel.ratiosShown }
        PhotoEditorBarButton { objectName: "cropReset"; pal: panel.pal; stacked: true; glyph: "restart_alt"; label: panel.texts.photoEditorReset; onActivated: panel.bloc.resetGeometry() }
    }
    Flow {
        objectName: "ratioList"
        visible: panel.ratiosShown
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignHCenter
        spacing: 6
        Repeater {
            model: panel.bloc.ratioNames
            PhotoEditorBarButton {
                objectName: "ratio" + index
                pal: panel.pal
                label: modelData
                selected: panel.bloc.ratio === index
                onActivated: panel.bloc.setRatio(index)
            }
        }
    }
}
