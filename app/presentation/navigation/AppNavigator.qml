import QtQuick
import QtQuick.Controls
import Quillane

// The one navigator of the application: a page stack driven by the navigation service.
StackView {
    id: stack

    // Opens the first page of the application by route name.
    function start(routeName) {
        Navigation.attachNavigator(stack)
        openReplacingAll(Navigation.pageFor(routeName), routeName, 0)
    }

    function openReplacingAll(url, name, pageId) {
        const page = createPage(url, name, undefined, pageId)
        // Clearing closes every page below, which completes the moves that opened them.
        stack.clear(StackView.Immediate)
        stack.push(page)
    }

    function openOnTop(url, name, argument, pageId) {
        stack.push(createPage(url, name, argument, pageId))
    }

    function createPage(url, name, argument, pageId) {
        let component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("Cannot load page", url, component.errorString())
            component = Qt.createComponent(Navigation.pageFor("", undefined))
        }
        const page = component.createObject(null)
        if (page.routeName !== undefined)
            page.routeName = name
        if (argument !== undefined && page.argument !== undefined)
            page.argument = argument
        page.StackView.removed.connect(function() { Navigation.pageClosed(pageId); page.destroy() })
        return page
    }

    Component.onCompleted: Navigation.attachNavigator(stack)
}
