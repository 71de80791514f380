import QtQuick
import QtQuick.Controls
import Quillane

// The one navigator of the application: the window's title bar on top and, below it, a page stack
// driven by the navigation service. A page it opens gets routeName, argument and pageId when it
// declares them; it closes with a value through Navigation.closeWith(pageId, value)
// (AppPage.closeWith), and without one through Navigation.back().
//
// The title bar belongs to the window, not to a page: it is drawn here once, above every page, and
// no page draws its own. A page that must cover it (an immersive player) declares
// `coversWindowChrome: true`; while such a page is on top its content reaches up to the window's
// top edge and the bar is hidden once the page has come to rest. Sheets and dialogs open in the
// window's overlay, above the bar.
Item {
    id: host

    readonly property alias depth: stack.depth
    readonly property alias currentItem: stack.currentItem
    readonly property alias busy: stack.busy
    property alias initialItem: stack.initialItem
    // The page on top covers the title bar.
    readonly property bool chromeCovered: stack.currentItem !== null && stack.currentItem.coversWindowChrome === true
    readonly property alias chrome: chrome

    // Opens the first page of the application by route name.
    function start(routeName) {
        Navigation.attachNavigator(host)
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
        if ("coversWindowChrome" in page)
            reachUnderChrome(page)
        page.StackView.removed.connect(function() { Navigation.pageClosed(pageId); page.destroy() })
        return page
    }

    // The stack lies below the bar, and the stack moves its pages itself; a page that covers the bar
    // (a Page) has its background and content reach up over the bar's place instead.
    function reachUnderChrome(page) {
        page.topInset = Qt.binding(function() { return page.coversWindowChrome ? -chrome.height : 0 })
        page.topPadding = Qt.binding(function() { return page.coversWindowChrome ? -chrome.height : 0 })
    }

    StackView {
        id: stack
        objectName: "appPageStack"
        anchors.top: chrome.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    DesktopWindowChromeWidget {
        id: chrome
        objectName: "windowChrome"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        // Kept while a covering page still slides in, so the bar does not blink away under a page in
        // motion.
        visible: !(host.chromeCovered && !stack.busy)
    }

    // Where the bar ends, for what opens over the pages (the full-window preview of a version).
    Binding {
        target: WindowTitleBar
        property: "bottom"
        value: chrome.visible ? chrome.height : 0
    }

    Component.onCompleted: Navigation.attachNavigator(host)
}
