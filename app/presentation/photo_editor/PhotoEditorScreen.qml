import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The photo editor under the window's title bar (PhotoEditorPage): the main bar (Cancel, Undo, Redo,
// Done), the fitted canvas, the open tool's panel and the tool bar. Everything it changes goes to its
// state holder.
Rectangle {
    id: screen
    objectName: "photoEditorScreen"
    required property PhotoEditorBloc bloc
    readonly property var pal: bloc.dark ? Theme.palettes.dark : Theme.palettes.light
    readonly property var texts: L10n.current
    readonly property bool narrow: width < 720
    color: pal.bgDeep
    focus: true

    // The paint tool draws; without a tool a press picks and drags a layer.
    readonly property string tool: bloc.activeTool

    function requestCancel() {
        if (!bloc.hasChanges) {
            bloc.close()
            return
        }
        AppDialogs.showAlert(screen, texts.photoEditorCloseWarningMessage, texts.photoEditorDone, texts.photoEditorCancel,
                             texts.photoEditorCloseWarningTitle, { onConfirm: function() { screen.bloc.close() } })
    }
    function openText(layerId) {
        bloc.openTool("text")
        textPanel.start(layerId)
    }

    Keys.onEscapePressed: requestCancel()
    Shortcut { sequences: [StandardKey.Undo]; onActivated: if (screen.bloc.canUndo) screen.bloc.undo() }
    Shortcut { sequences: [StandardKey.Redo]; onActivated: if (screen.bloc.canRedo) screen.bloc.redo() }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Main bar.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: screen.pal.surface
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 6
                PhotoEditorBarButton { objectName: "mainCancel"; pal: screen.pal; glyph: "close"; label: screen.texts.photoEditorCancel; onActivated: screen.requestCancel() }
                Item { Layout.fillWidth: true }
                PhotoEditorBarButton { objectName: "mainUndo"; pal: screen.pal; glyph: "undo"; label: screen.narrow ? "" : screen.texts.photoEditorUndo; enabled: screen.bloc.canUndo; onActivated: screen.bloc.undo(); Accessible.name: screen.texts.photoEditorUndo }
                PhotoEditorBarButton { objectName: "mainRedo"; pal: screen.pal; glyph: "redo"; label: screen.narrow ? "" : screen.texts.photoEditorRedo; enabled: screen.bloc.canRedo; onActivated: screen.bloc.redo(); Accessible.name: screen.texts.photoEditorRedo }
                Item { Layout.fillWidth: true }
                PhotoEditorBarButton { objectName: "mainDone"; pal: screen.pal; glyph: "check"; label: screen.texts.photoEditorDone; selected: true; enabled: !screen.bloc.busy; onActivated: screen.bloc.finish() }
            }
        }

        // Canvas.
        Item {
            id: stage
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            PhotoEditCanvas {
                id: canvas
                objectName: "photoEditCanvas"
                anchors.fill: parent
                anchors.margins: 16
                bloc: screen.bloc
            }

            // The crop rectangle with its handles (turned pixels are the canvas's image pixels here).
            Item {
                id: cropFrame
                visible: screen.tool === "crop"
                property rect dragged: Qt.rect(0, 0, 0, 0)
                property bool dragging: false
                readonly property rect shown: dragging ? dragged : screen.bloc.cropRect
                readonly property point tl: { canvas.imageRect; return canvas.fromImage(Qt.point(shown.x, shown.y)) }
                readonly property point br: { canvas.imageRect; return canvas.fromImage(Qt.point(shown.x + shown.width, shown.y + shown.height)) }
                x: canvas.x + tl.x; y: canvas.y + tl.y
                width: br.x - tl.x; height: br.y - tl.y
                Rectangle { anchors.fill: parent; color: "transparent"; border.color: "white"; border.width: 2 }
                Repeater {
                    model: 4
                    Rectangle {
                        width: 18; height: 18; radius: 3
                        color: "white"
                        x: (index === 1 || index === 2 ? cropFrame.width : 0) - width / 2
                        y: (index >= 2 ? cropFrame.height : 0) - height / 2
                    }
                }
            }

            MouseArea {
                id: pointer
                anchors.fill: canvas
                acceptedButtons: Qt.LeftButton
                hoverEnabled: false
                property point last
                property int cropHandle: -1
                property rect cropStart
                property point cropPress
                property bool moved: false
                property int pressedLayer: 0
                readonly property bool painting: screen.tool === "paint"
                readonly property bool panning: painting && screen.bloc.paintMode === 0 || screen.tool === "" && pressedLayer === 0 && canvas.zoom > 1

                function imagePoint(m) { return canvas.toImage(Qt.point(m.x, m.y)) }
                onPressed: (m) => {
                    moved = false
                    last = Qt.point(m.x, m.y)
                    if (screen.tool === "crop") {
                        const r = screen.bloc.cropRect
                        const p = imagePoint(m)
                        const corners = [Qt.point(r.x, r.y), Qt.point(r.x + r.width, r.y),
                                         Qt.point(r.x + r.width, r.y + r.height), Qt.point(r.x, r.y + r.height)]
                        const grab = 24 * screen.bloc.outputSize.width / canvas.imageRect.width
                        cropHandle = -1
                        for (let i = 0; i < 4; ++i)
                            if (Math.abs(corners[i].x - p.x) < grab && Math.abs(corners[i].y - p.y) < grab)
                                cropHandle = i
                        if (cropHandle < 0 && p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height)
                            cropHandle = 4
                        cropStart = r
                        cropPress = p
                        cropFrame.dragged = r
                        cropFrame.dragging = cropHandle >= 0
                        return
                    }
                    if (painting) {
                        if (screen.bloc.paintMode === 9)
                            screen.bloc.addPolygonPoint(imagePoint(m))
                        else if (screen.bloc.paintMode !== 0)
                            screen.bloc.beginStroke(imagePoint(m))
                        return
                    }
                    if (screen.tool === "" || screen.tool === "emoji") {
                        const before = screen.bloc.selectedLayer
                        pressedLayer = screen.bloc.pickLayer(imagePoint(m))
                        if (pressedLayer > 0)
                            screen.bloc.beginLayerMove(imagePoint(m))
                        reopenText = pressedLayer > 0 && pressedLayer === before
                    }
                }
                property bool reopenText: false
                onPositionChanged: (m) => {
                    const dx = m.x - last.x, dy = m.y - last.y
                    if (Math.abs(dx) + Math.abs(dy) > 2)
                        moved = true
                    if (screen.tool === "crop") {
                        if (cropHandle >= 0) {
                            const p = imagePoint(m)
                            cropFrame.dragged = screen.bloc.dragCrop(cropStart, cropHandle, Qt.point(p.x - cropPress.x, p.y - cropPress.y))
                        }
                        return
                    }
                    if (panning) {
                        canvas.pan = Qt.point(canvas.pan.x + dx, canvas.pan.y + dy)
                        last = Qt.point(m.x, m.y)
                        return
                    }
                    last = Qt.point(m.x, m.y)
                    if (painting)
                        screen.bloc.extendStroke(imagePoint(m))
                    else if (pressedLayer > 0)
                        screen.bloc.moveLayerTo(imagePoint(m))
                }
                onReleased: (m) => {
                    if (screen.tool === "crop") {
                        if (cropFrame.dragging)
                            screen.bloc.setCropRect(cropFrame.dragged)
                        cropFrame.dragging = false
                        cropHandle = -1
                        return
                    }
                    if (painting) {
                        screen.bloc.endStroke()
                        return
                    }
                    if (pressedLayer > 0) {
                        screen.bloc.endLayerMove()
                        // A click on the selected text opens it for editing.
                        if (!moved && reopenText && screen.tool === "" && screen.bloc.layerText(pressedLayer) !== "" && !isEmojiLayer(pressedLayer))
                            screen.openText(pressedLayer)
                    }
                    pressedLayer = 0
                }
                onDoubleClicked: (m) => { if (painting && screen.bloc.paintMode === 9) screen.bloc.closePolygon() }
                onWheel: (w) => {
                    const steps = w.angleDelta.y / 120
                    if (screen.bloc.selectedLayer > 0 && screen.tool !== "paint" && screen.tool !== "crop")
                        screen.bloc.scaleLayer(screen.bloc.selectedLayer, Math.pow(1.1, steps))
                    else
                        canvas.zoom = canvas.zoom * Math.pow(1.15, steps)
                }
                function isEmojiLayer(id) { return screen.bloc.layerIsEmoji(id) }
            }
            PinchHandler {
                target: null
                property real startZoom: 1
                onActiveChanged: if (active) startZoom = canvas.zoom
                onActiveScaleChanged: canvas.zoom = startZoom * activeScale
            }

            // The selected layer's actions.
            Rectangle {
                objectName: "layerActions"
                visible: screen.bloc.selectedLayer > 0 && (screen.tool === "" || screen.tool === "emoji")
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                width: layerRow.implicitWidth + 12
                height: layerRow.implicitHeight + 12
                radius: 8
                color: screen.pal.surface
                opacity: 0.94
                Row {
                    id: layerRow
                    anchors.centerIn: parent
                    spacing: 4
                    PhotoEditorBarButton { objectName: "layerRemove"; pal: screen.pal; glyph: "delete"; label: screen.texts.photoEditorRemove; onActivated: screen.bloc.removeLayer(screen.bloc.selectedLayer) }
                    PhotoEditorBarButton { objectName: "layerRotateLeft"; pal: screen.pal; glyph: "rotate_left"; onActivated: screen.bloc.rotateLayer(screen.bloc.selectedLayer, -15); Accessible.name: screen.bloc.editorTexts.rotateLeft }
                    PhotoEditorBarButton { objectName: "layerRotateRight"; pal: screen.pal; glyph: "rotate_right"; onActivated: screen.bloc.rotateLayer(screen.bloc.selectedLayer, 15); Accessible.name: screen.bloc.editorTexts.rotateRight }
                    PhotoEditorBarButton { objectName: "layerSmaller"; pal: screen.pal; glyph: "zoom_out"; onActivated: screen.bloc.scaleLayer(screen.bloc.selectedLayer, 1 / 1.2); Accessible.name: screen.bloc.editorTexts.smaller }
                    PhotoEditorBarButton { objectName: "layerBigger"; pal: screen.pal; glyph: "zoom_in"; onActivated: screen.bloc.scaleLayer(screen.bloc.selectedLayer, 1.2); Accessible.name: screen.bloc.editorTexts.bigger }
                }
            }
        }

        // The open tool's panel.
        Rectangle {
            id: panelBox
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? panelStack.implicitHeight + 24 : 0
            visible: screen.tool !== ""
            color: screen.pal.surface
            Item {
                id: panelStack
                anchors.fill: parent
                anchors.margins: 12
                implicitHeight: {
                    for (let i = 0; i < children.length; ++i)
                        if (children[i].visible)
                            return children[i].implicitHeight
                    return 0
                }
                PhotoEditorPaintPanel { anchors.left: parent.left; anchors.right: parent.right; visible: screen.tool === "paint"; bloc: screen.bloc; pal: screen.pal; texts: screen.texts; onCloseTool: screen.bloc.toolBack() }
                PhotoEditorTextPanel { id: textPanel; anchors.left: parent.left; anchors.right: parent.right; visible: screen.tool === "text"; bloc: screen.bloc; pal: screen.pal; texts: screen.texts; onCloseTool: screen.bloc.toolBack() }
                PhotoEditorCropPanel { anchors.left: parent.left; anchors.right: parent.right; visible: screen.tool === "crop"; bloc: screen.bloc; pal: screen.pal; texts: screen.texts }
                PhotoEditorTunePanel { anchors.left: parent.left; anchors.right: parent.right; visible: screen.tool === "tune"; bloc: screen.bloc; pal: screen.pal; texts: screen.texts }
                PhotoEditorFilterPanel { anchors.left: parent.left; anchors.right: parent.right; visible: screen.tool === "filter"; bloc: screen.bloc; pal: screen.pal; texts: screen.texts }
                PhotoEditorBlurPanel { anchors.left: parent.left; anchors.right: parent.right; visible: screen.tool === "blur"; bloc: screen.bloc; pal: screen.pal; texts: screen.texts }
                PhotoEditorEmojiPanel { anchors.left: parent.left; anchors.right: parent.right; visible: screen.tool === "emoji"; bloc: screen.bloc; pal: screen.pal; texts: screen.texts; onCloseTool: screen.bloc.toolBack() }
            }
        }

        // Tool bar.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 76
            visible: screen.tool === ""
            color: screen.pal.surface
            Flickable {
                id: tools
                objectName: "toolBar"
                anchors.centerIn: parent
                width: Math.min(parent.width - 16, toolRow.implicitWidth)
                height: 64
                contentWidth: toolRow.implicitWidth
                clip: true
                interactive: contentWidth > width
                Row {
                    id: toolRow
                    spacing: 6
                    Repeater {
                        model: [
                            { id: "paint", glyph: "brush", label: screen.texts.photoEditorPaint },
                            { id: "text", glyph: "text_fields", label: screen.texts.photoEditorText },
                            { id: "crop", glyph: "crop_rotate", label: screen.texts.photoEditorCropRotate },
                            { id: "tune", glyph: "tune", label: screen.texts.photoEditorTune },
                            { id: "filter", glyph: "filter", label: screen.texts.photoEditorFilter },
                            { id: "blur", glyph: "blur_on", label: screen.texts.photoEditorBlur },
                            { id: "emoji", glyph: "emoji_emotions", label: screen.texts.photoEditorEmoji }
                        ]
                        delegate: PhotoEditorBarButton {
                            objectName: "tool_" + modelData.id
                            pal: screen.pal
                            stacked: true
                            glyph: modelData.glyph
                            label: modelData.label
                            onActivated: modelData.id === "text" ? screen.openText(0) : screen.bloc.openTool(modelData.id)
                        }
                    }
                }
            }
        }
    }

    // While Done renders and encodes.
    Rectangle {
        objectName: "doneLoading"
        anchors.fill: parent
        visible: screen.bloc.busy
        color: "#99000000"
        MouseArea { anchors.fill: parent }
        Column {
            anchors.centerIn: parent
            spacing: 14
            BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
            AppText { anchors.horizontalCenter: parent.horizontalCenter; rawText: screen.texts.photoEditorDoneLoading; color: "white"; textStyle: Theme.styles.bodyMedium }
        }
    }
}
