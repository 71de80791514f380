import QtQuick
import Quillane

// The people screen laid out narrow, made anew for each space. Back returns to the home's first
// section, as leaving the pushed people screen shows what lay below it.
Item {
    id: page
    property HomeMenuBloc menu: null
    readonly property Item content: builder.item
    objectName: "peoplePage"

    function back() {
        if (menu && menu.initialized)
            menu.changeSelectMenu(HomeSections.defaultSection)
        else
            Navigation.back()
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }
    WorkspaceScopedBuilder {
        id: builder
        anchors.fill: parent
        content: Component {
            PeoplePageContentWidget { onBack: page.back() }
        }
    }
}
