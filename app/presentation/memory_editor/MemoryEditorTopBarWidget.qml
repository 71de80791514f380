import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The editor's bar on the surface colour: the close button, the borderless title field, the delete
// button of the user's own memory and the save pill.
Rectangle {
    id: bar
    property MemoryEditorCubit editor
    readonly property bool saving: !!editor && editor.saving
    readonly property alias titleField: field
    signal closeTapped()
    signal deleteTapped()
    implicitHeight: 64
    color: Theme.colors.surface

    // The loaded title, once the memory is there; afterwards the field keeps what is typed.
    function showTitle(text) { field.text = text }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 20
        spacing: 12

        IconButton {
            objectName: "memoryEditorClose"
            glyph: "close"
            tip: L10n.current.commonCancel
            glyphColor: Theme.colors.text
            onClicked: bar.closeTapped()
        }
        TextField {
            id: field
            objectName: "memoryEditorTitleField"
            Layout.fillWidth: true
            background: null
            padding: 0
            color: Theme.colors.text
            font.family: Theme.displayFont
            font.pixelSize: 22
            placeholderText: L10n.current.memoryEditorTitleHint
            placeholderTextColor: Theme.colors.textFaint
            selectByMouse: true
            // The keyboard's done action ends editing.
            onAccepted: field.focus = false
            onTextChanged: if (bar.editor) bar.editor.setTitle(text)
        }
        IconButton {
            objectName: "memoryEditorDelete"
            visible: !!bar.editor && bar.editor.mode === "editOwn"
            enabled: !bar.saving
            opacity: enabled ? 1 : 0.4
            vector: "assets/vectors/icons/trash.svg"
            glyphColor: Theme.colors.danger
            tip: L10n.current.commonDelete
            onClicked: bar.deleteTapped()
        }
        SaveButton {
            objectName: "memoryEditorSave"
            editor: bar.editor
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.colors.line
    }

    component IconButton: AbstractButton {
        id: button
        property string glyph
        property string vector
        property string tip
        property color glyphColor: Theme.colors.textDim
        implicitWidth: 36
        implicitHeight: 36
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        ToolTip.visible: hovered && tip.length > 0
        ToolTip.text: tip
        HoverHandler { cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
        background: Rectangle {
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: button.hovered && button.enabled ? Theme.colors.surface2 : "transparent"
        }
        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                visible: button.glyph.length > 0
                name: button.glyph
                size: 20
                color: button.glyphColor
            }
            VectorIcon {
                anchors.centerIn: parent
                visible: button.vector.length > 0
                width: 20
                height: 20
                source: button.vector
                color: button.glyphColor
            }
        }
    }

    // The 40 px pill: gold with its glow while it can save, a small spinner while saving, else the
    // disabled gradient at 40 %.
    component SaveButton: AbstractButton {
        id: save
        property MemoryEditorCubit editor
        readonly property bool busy: !!editor && editor.saving
        readonly property bool ready: !!editor && editor.canSave && !busy
        implicitHeight: 40
        implicitWidth: Math.max(96, label.implicitWidth + 40)
        enabled: ready
        opacity: ready || busy ? 1 : 0.4
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        onClicked: editor.save()
        HoverHandler { cursorShape: save.ready ? Qt.PointingHandCursor : Qt.ArrowCursor }
        background: GradientBox {
            radius: Theme.radius.pill
            stops: save.ready || save.busy ? Theme.primaryButtonStops : Theme.primaryButtonDisabledStops
            shadow: save.ready ? Theme.goldGlow : null
        }
        contentItem: Item {
            AppText {
                id: label
                objectName: "memoryEditorSaveLabel"
                anchors.centerIn: parent
                visible: !save.busy
                rawText: L10n.current.memoryEditorSave
                upperCase: true
                textStyle: Theme.styles.buttonCta
                color: save.ready ? Theme.colors.ctaText : Theme.colors.textDim
            }
            LoadIndicateWidget {
                objectName: "memoryEditorSaving"
                anchors.centerIn: parent
                visible: save.busy
                size: 18
            }
        }
    }
}
