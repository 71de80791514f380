pragma Singleton
import QtQuick

// showDesktopDropdownMenu(options, anchor, done): done(value) or done(undefined) when dismissed.
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component menuComponent: Qt.createComponent(Qt.resolvedUrl("DesktopDropdownMenu.qml"))
    readonly property Component themeMenuComponent: Qt.createComponent(Qt.resolvedUrl("ThemeMenu.qml"))

    function showDesktopDropdownMenu(options, anchor, done) {
        var menu = menuComponent.createObject(anchor, { options: options })
        menu.finished.connect(function(chosen, value) { if (done) done(chosen ? value : undefined) })
        menu.open()
        return menu
    }
    function showThemeMenu(anchor) {
        var menu = themeMenuComponent.createObject(anchor)
        menu.open()
        return menu
    }
}
