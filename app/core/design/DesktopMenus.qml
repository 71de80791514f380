pragma Singleton
import QtQuick
import Quillane

// showDesktopDropdownMenu(options, anchor, done): done(value) or done(undefined) when dismissed.
QtObject {
    readonly property Component menuComponent: Component { DesktopDropdownMenu {} }
    readonly property Component themeMenuComponent: Component { ThemeMenu {} }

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
