import QtQuick
import Quillane

// The content of the selected section on the theme's page background; rebuilt only when the section
// changes. Nothing before the menu state is initialised.
ThemedBackground {
    id: view
    property HomeMenuBloc menu
    // The home's profile holder, handed to a section page that asks for it (`profileBloc`).
    property ProfileBloc profile
    readonly property Item page: loader.item
    readonly property int shownSection: loader.section
    objectName: "homeContentView"

    function reload() {
        if (!menu || !menu.initialized) {
            loader.source = ""
            loader.section = -1
            return
        }
        // The menu's index is announced with every change of its state; a section already shown stays,
        // so its state holders and first requests are made once.
        const source = HomeSections.pageFor(menu.currentIndex)
        if (loader.section === menu.currentIndex && String(loader.source) === String(source) && loader.item)
            return
        loader.section = menu.currentIndex
        loader.setSource(source, { section: menu.currentIndex, embedded: true })
        if (loader.item && loader.item.hasOwnProperty("menu"))
            loader.item.menu = menu
    }
    Connections {
        target: view.menu
        function onCurrentIndexChanged() { view.reload() }
    }
    onMenuChanged: reload()
    Component.onCompleted: reload()

    Loader {
        id: loader
        property int section: -1
        anchors.fill: parent
        onLoaded: {
            if (item && "profileBloc" in item)
                item.profileBloc = Qt.binding(function() { return view.profile })
        }
    }
}
