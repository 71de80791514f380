import QtQuick
import QtQuick.Controls
import Quillane

// The memory's frames in order, the first being the cover: a header with their number, and a list
// whose rows move by their handles (a drop reorders) or by their arrows.
Item {
    id: composition
    objectName: "memoryEditorComposition"
    property MemoryEditorCubit editor
    readonly property int frameCount: editor ? editor.frameCount : 0

    Item {
        id: header
        width: parent.width
        height: 48
        AppText {
            objectName: "memoryEditorFramesTitle"
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            rawText: L10n.current.memoryEditorFramesTitle
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
        }
        AppText {
            objectName: "memoryEditorFramesCount"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            rawText: L10n.current.memoryEditorFramesCount(composition.frameCount)
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
        }
    }
    Rectangle {
        id: divider
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: Theme.colors.line
    }

    Empty {
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: composition.frameCount === 0
    }

    ListView {
        id: list
        objectName: "memoryEditorFrameList"
        readonly property real pitch: 64
        // The slot a dragged row would land in, or -1 while none is dragged.
        property int dropSlot: -1
        anchors.top: divider.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        x: 16
        width: parent.width - 32
        visible: composition.frameCount > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: composition.editor ? composition.editor.frames : null
        ScrollBar.vertical: AppScrollBar { }

        // The row's place when its middle lies `offset` away from where it was.
        function slotFor(index, offset) {
            return Math.max(0, Math.min(count - 1, Math.round(index + offset / pitch)))
        }
        delegate: MemoryEditorFrameTileWidget {
            width: list.width
            height: list.pitch
            frameCount: composition.frameCount
            z: handle.pressed ? 2 : 0
            onUpTapped: composition.editor.moveFrameUp(index)
            onDownTapped: composition.editor.moveFrameDown(index)
            onRemoveTapped: composition.editor.removeFrame(mediaId)
            onDragMoved: offset => list.dropSlot = list.slotFor(index, offset)
            onDropped: offset => {
                list.dropSlot = -1
                const slot = list.slotFor(index, offset)
                // The new index counts the rows before the dragged one is taken out.
                if (slot !== index)
                    composition.editor.reorderFrame(index, slot > index ? slot + 1 : slot)
            }
        }
        Rectangle {
            objectName: "memoryEditorDropMark"
            visible: list.dropSlot >= 0
            y: list.dropSlot * list.pitch - list.contentY
            width: 3
            height: list.pitch - 6
            color: Theme.colors.gold
        }
    }

    component Empty: Item {
        AppText {
            objectName: "memoryEditorEmptyComposition"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 320)
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.memoryEditorEmptyComposition
            wrapMode: Text.Wrap
            color: Theme.colors.textFaint
        }
    }
}
