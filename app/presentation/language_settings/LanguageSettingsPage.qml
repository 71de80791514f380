import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The language picker: back, the title, a search field and one card of the matching languages (none
// at all when nothing matches). A choice switches the whole application at once; the page keeps its
// state holder, query and scroll position across that switch.
Page {
    id: page
    property string routeName
    // The back control's action; without one the page pops itself.
    property var backAction: null
    // Shown inside a section of the home (settings).
    property bool embedded: false
    property LanguageSettingsBloc bloc: LanguageSettingsBloc { }
    readonly property alias scroller: scroller
    objectName: "languageSettingsPage"
    background: Rectangle { color: Theme.pageBackground }

    Component.onCompleted: bloc.load()

    function goBack() {
        if (backAction)
            backAction()
        else if (StackView.view && StackView.view.depth > 1)
            StackView.view.pop()
    }

    Flickable {
        id: scroller
        objectName: "languageSettingsScroller"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.height + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: AppScrollBar { }

        Column {
            id: column
            width: Math.min(scroller.width - 48, 640)
            x: (scroller.width - width) / 2
            y: 32
            spacing: 20

            BorderedBackButton {
                objectName: "languageSettingsBack"
                hasAction: true
                onActivated: page.goBack()
            }
            AppText {
                width: parent.width
                rawText: L10n.current.settingsLanguage
                textStyle: Theme.styles.h1
                color: Theme.colors.text
            }
            Rectangle {
                width: parent.width
                height: 44
                radius: Theme.clampRadius(Theme.radius.control, width, height)
                color: Theme.colors.surface
                border.width: 1
                border.color: searchField.activeFocus ? Theme.colors.gold : Theme.colors.line
                VectorIcon {
                    id: searchIcon
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "assets/vectors/icons/search.svg"
                    color: Theme.colors.textDim
                }
                TextField {
                    id: searchField
                    objectName: "languageSettingsSearch"
                    anchors.left: searchIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.bloc.query
                    placeholderText: L10n.current.languageSettingsSearchHint
                    placeholderTextColor: Theme.colors.textFaint
                    color: Theme.colors.text
                    font.family: Theme.styles.body.family
                    font.pixelSize: Theme.styles.body.size
                    background: null
                    padding: 0
                    selectByMouse: true
                    onTextEdited: page.bloc.search(text)
                }
            }
            LanguageListCardWidget {
                objectName: "languageSettingsCard"
                width: parent.width
                visible: page.bloc.rows.count > 0
                model: page.bloc.rows
                onChosen: function(code) { page.bloc.select(code) }
            }
        }
    }
}
