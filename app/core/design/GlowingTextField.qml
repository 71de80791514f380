import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Quillane

// A label line above a filled text field that glows gold while focused and free of errors.
Column {
    id: root
    property string label
    property alias text: field.text
    property alias field: field
    property bool password: false
    property string errorText
    property int inputMethodHints: Qt.ImhNone
    property bool obscured: password
    readonly property bool focused: field.activeFocus
    readonly property bool glowing: focused && errorText === ""
    signal edited(string text)
    signal accepted()

    spacing: 0
    width: 320

    Item {
        width: parent.width
        height: 14
        AppText {
            anchors.left: parent.left
            anchors.top: parent.top
            rawText: root.label
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
    }
    Item { width: 1; height: 6 }
    Item {
        width: parent.width
        height: 48
        Rectangle {
            id: glowBox
            anchors.fill: parent
            anchors.margins: -2
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 100 / 255)
            opacity: root.glowing ? 1 : 0
            objectName: "glow"
            Behavior on opacity { NumberAnimation { duration: 200 } }
            layer.enabled: true
            layer.effect: FastBlur { radius: 2 }
        }
        TextField {
            id: field
            anchors.fill: parent
            leftPadding: 13
            rightPadding: root.password ? 40 : 13
            topPadding: 0
            bottomPadding: 0
            echoMode: root.obscured ? TextInput.Password : TextInput.Normal
            inputMethodHints: root.inputMethodHints
            color: Theme.colors.text
            selectionColor: Theme.colors.goldFade
            selectedTextColor: Theme.colors.text
            font.family: Theme.styles.body.family
            font.pixelSize: Theme.styles.body.size
            verticalAlignment: TextInput.AlignVCenter
            cursorDelegate: Rectangle { width: 1.5; color: Theme.colors.gold; visible: field.cursorVisible }
            onTextEdited: root.edited(text)
            onAccepted: root.accepted()
            background: Rectangle {
                radius: Theme.clampRadius(Theme.radius.button, width, height)
                color: Theme.dark ? Theme.colors.surface : Theme.colors.surfaceHi
                border.width: 1
                border.color: root.errorText !== "" ? Theme.inputErrorColor
                            : field.activeFocus ? Theme.colors.gold : Theme.colors.line
            }
        }
        AppIcon {
            visible: root.password
            anchors.right: parent.right
            anchors.rightMargin: 13
            anchors.verticalCenter: parent.verticalCenter
            name: root.obscured ? "visibility" : "visibility_off"
            size: 18
            color: Theme.colors.textFaint
            TapHandler { onTapped: root.obscured = !root.obscured }
        }
    }
    AppText {
        visible: root.errorText !== ""
        width: parent.width
        topPadding: 6
        leftPadding: 13
        rawText: root.errorText
        textStyle: Theme.styles.caption
        color: Theme.inputErrorColor
        wrapMode: Text.Wrap
        maximumLineCount: 3
    }
}
