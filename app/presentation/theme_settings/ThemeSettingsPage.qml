import QtQuick
import QtQuick.Controls
import Quillane

// The theme picker: back, the title, one card per theme and the footer. A choice restyles the whole
// application at once; the page keeps its state holder and scroll position.
Page {
    id: page
    property string routeName
    property ThemeSettingsBloc bloc: ThemeSettingsBloc { }
    objectName: "themeSettingsPage"
    background: Rectangle { color: Theme.pageBackground }

    Component.onCompleted: bloc.load()

    Flickable {
        id: scroller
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
                objectName: "themeSettingsBack"
                stack: page.StackView.view
            }
            AppText {
                width: parent.width
                rawText: L10n.current.settingsTheme
                textStyle: Theme.styles.h1
                color: Theme.colors.text
            }
            Column {
                width: parent.width
                spacing: 12
                Repeater {
                    model: ThemeSettings.variants
                    ThemeCardWidget {
                        required property var modelData
                        objectName: "themeCard_" + modelData.id
                        width: parent.width
                        themeId: modelData.id
                        // The product theme is called by the product's name in every language.
                        label: modelData.id === "quillane" ? "Quillane" : L10n.current.text(modelData.labelKey)
                        hint: L10n.current.text(modelData.hintKey)
                        icon: modelData.icon
                        selected: page.bloc.selectedId === modelData.id
                        onTapped: page.bloc.select(modelData.id)
                    }
                }
            }
            AppText {
                width: parent.width
                rawText: L10n.current.themeSettingsFooter
                textStyle: Theme.styles.bodySm
                color: Theme.colors.textFaint
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
            }
        }
    }
}
