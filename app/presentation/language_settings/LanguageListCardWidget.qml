import QtQuick
import Quillane

// A card of language rows separated by thin dividers, from a model of language rows.
AppCard {
    id: card
    property var model
    signal chosen(string code)

    implicitHeight: rows.implicitHeight
    Column {
        id: rows
        width: card.width
        Repeater {
            model: card.model
            Column {
                required property int index
                required property string key
                required property string badge
                required property string title
                required property string secondary
                required property bool selected
                width: rows.width
                AppDivider { width: parent.width; visible: index > 0; color: Theme.colors.lineSoft }
                LanguageRowWidget {
                    objectName: "languageRow_" + key
                    width: parent.width
                    badge: parent.badge
                    title: parent.title
                    secondary: parent.secondary
                    selected: parent.selected
                    onTapped: card.chosen(parent.key)
                }
            }
        }
    }
}
