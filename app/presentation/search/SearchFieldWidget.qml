import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Quillane

// The search row: back, the text field and help. Every change of the text goes to the state holder
// as it is (it trims and debounces); Enter adds nothing, the query runs as typed. The back button
// runs the host's action, or closes the current page without one.
Item {
    id: root
    objectName: "searchFieldWidget"
    property SearchBloc bloc: null
    property var backAction: null
    readonly property alias text: field.text
    implicitHeight: 64

    function clear() {
        // The change of the text sends the empty query.
        field.clear()
        field.forceActiveFocus()
    }

    // Focused when shown: once in its window (a page gets its content before it is pushed).
    function takeFocus() {
        if (root.Window.window)
            field.forceActiveFocus()
    }
    Component.onCompleted: Qt.callLater(takeFocus)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        BorderedBackButton {
            objectName: "searchBack"
            size: 40
            hasAction: true
            onActivated: {
                if (root.backAction)
                    root.backAction()
                else
                    Navigation.back()
            }
        }
        Rectangle {
            id: box
            objectName: "searchFieldBox"
            CoachMark.key: CoachMarkKeys.searchFieldKey
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: Theme.dark ? Theme.colors.surface : Theme.colors.surfaceHi
            border.width: 1
            border.color: field.activeFocus ? Theme.colors.gold : Theme.colors.line

            VectorIcon {
                id: searchIcon
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: "assets/vectors/icons/search.svg"
                color: Theme.colors.textDim
            }
            TextField {
                id: field
                objectName: "searchFieldInput"
                focus: true
                anchors.left: searchIcon.right
                anchors.leftMargin: 10
                anchors.right: clearIcon.visible ? clearIcon.left : parent.right
                anchors.rightMargin: clearIcon.visible ? 8 : 12
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: L10n.current.searchFieldPlaceholder
                placeholderTextColor: Theme.colors.textFaint
                color: Theme.colors.text
                selectionColor: Theme.colors.goldFade
                selectedTextColor: Theme.colors.text
                font.family: Theme.styles.body.family
                font.pixelSize: Theme.styles.body.size
                inputMethodHints: Qt.ImhNoPredictiveText
                background: null
                padding: 0
                selectByMouse: true
                onTextChanged: if (root.bloc) root.bloc.changeQuery(text)
            }
            Item {
                id: clearIcon
                objectName: "searchFieldClear"
                visible: field.text !== ""
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                VectorIcon {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    source: "assets/vectors/icons/close.svg"
                    color: Theme.colors.textDim
                }
                TapHandler { onTapped: root.clear() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
        CoachMarkHelpButtonWidget {
            objectName: "searchHelp"
            size: 40
            targets: function() {
                return [{ key: CoachMarkKeys.searchFieldKey, title: L10n.current.coachSearchFieldTitle,
                          body: L10n.current.coachSearchFieldDesc }]
            }
        }
    }
}
