import QtQuick
import QtQuick.Controls
import Quillane

// The base of a page opened through the navigator: it receives its route, its argument and its
// place on the stack, and closes with a value for whoever opened it (or without one, by back()).
Page {
    id: page
    property string routeName: ""
    property var argument: undefined
    property int pageId: 0
    // Whether a page lies below this one (then a Back button has somewhere to go).
    readonly property bool canGoBack: StackView.index > 0
    background: null

    function closeWith(value) { Navigation.closeWith(page.pageId, value) }
    // Leaves this page without a value.
    function back() {
        if (page.pageId > 0)
            Navigation.closeWith(page.pageId, undefined)
        else
            Navigation.back()
    }
}
