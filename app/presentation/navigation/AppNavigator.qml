import QtQuick
import QtQuick.Controls
import Quillane

// The one navigator of the application: a page stack driven by the navigation service. A page it
// opens gets routeName, argument and pageId when it declares them; it closes with a value through
// Navigation.closeWith(pageId, value) (AppPage.closeWith), and without one through Navigation.back().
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
        const page = createPage(url, name, argument, pageId)
        // A page that fades in by itself (fadeInMs) comes without the slide.
        if (page.fadeInMs > 0)
            stack.push(page, {}, StackView.Immediate)
        else
            stack.push(page)
    }

    function replaceTop(url, name, argument, pageId) {
        stack.replace(createPage(url, name, argument, pageId))
    }

    // Closes the page pageId and every page above it; the first page stays.
    function closePage(pageId) {
        for (let i = stack.depth - 1; i > 0; --i) {
            if (stack.get(i, StackView.DontLoad).pageId === pageId) {
                stack.pop(stack.get(i - 1, StackView.DontLoad))
                return
            }
        }
    }

    function closeTop() {
        if (stack.depth > 1)
            stack.pop()
    }

    function createPage(url, name, argument, pageId) {
        let component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("Cannot load page", url, component.errorString())
            component = Qt.createComponent(Navigation.pageFor("", undefined))
        }
        const page = component.createObject(null)
        if ("routeName" in page)
            page.routeName = name
        if (argument !== undefined && "argument" in page)
            page.argument = argument
        if ("pageId" in page)
            page.pageId = pageId
        page.StackView.removed.connect(function() { Navigation.pageClosed(pageId); page.destroy() })
        return page
    }

    Component.onCompleted: Navigation.attachNavigator(stack)
}
