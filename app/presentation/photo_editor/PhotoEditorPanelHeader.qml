import QtQuick
import QtQuick.Layouts
import Quillane

// The header of a tool panel: Back, the tool's name, optional undo and redo, Done.
RowLayout {
    id: header
    property var pal
    property var texts
    property string title
    property bool showHistory: false
    property bool canUndo: false
    property bool canRedo: false
    property bool showCancel: false
    signal back()
    signal done()
    signal cancel()
    signal undo()
    signal redo()
    spacing: 4

    PhotoEditorBarButton { objectName: "toolBack"; pal: header.pal; glyph: "arrow_back"; label: header.texts.photoEditorBack; onActivated: header.back() }
    PhotoEditorBarButton { objectName: "toolCancel"; visible: header.showCancel; pal: header.pal; label: header.texts.photoEditorCancel; onActivated: header.cancel() }
    AppText {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        rawText: header.title
        textStyle: Theme.styles.h3
        color: header.pal.text
        elide: Text.ElideRight
    }
    PhotoEditorBarButton { objectName: "toolUndo"; visible: header.showHistory; enabled: header.canUndo; pal: header.pal; glyph: "undo"; label: header.texts.photoEditorUndo; onActivated: header.undo() }
    PhotoEditorBarButton { objectName: "toolRedo"; visible: header.showHistory; enabled: header.canRedo; pal: header.pal; glyph: "redo"; label: header.texts.photoEditorRedo; onActivated: header.redo() }
    PhotoEditorBarButton { objectName: "toolDone"; pal: header.pal; glyph: "check"; label: header.texts.photoEditorDone; selected: true; onActivated: header.done() }
}
