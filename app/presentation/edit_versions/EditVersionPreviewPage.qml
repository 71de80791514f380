pragma Singleton
import QtQuick

// Shows one version over the whole window, above the edit history. show(context, version, done):
// done() runs when the preview closes. Returns the preview (for tests).
QtObject {
    readonly property Component pageComponent: Qt.createComponent(Qt.resolvedUrl("EditVersionPreviewWidget.qml"))

    function show(context, version, done) {
        if (pageComponent.status !== Component.Ready) {
            console.warn(pageComponent.errorString())
            return null
        }
        var page = pageComponent.createObject(context, { version: version })
        page.closed.connect(function() {
            if (done)
                done()
            page.destroy()
        })
        page.open()
        return page
    }
}
