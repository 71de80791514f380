pragma Singleton
import QtQuick

// Opens a link's card menu. show(context, done): done(action) gets "copy", "open" or "revoke", or
// undefined when the menu was dismissed. Returns the sheet (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component sheetComponent: Qt.createComponent(Qt.resolvedUrl("ShareMoreMenuSheet.qml"))

    function show(context, done) {
        if (sheetComponent.status !== Component.Ready) {
            console.warn(sheetComponent.errorString())
            return null
        }
        const sheet = sheetComponent.createObject(context, {})
        sheet.finished.connect(function(action) {
            if (done)
                done(action)
            sheet.destroy()
        })
        sheet.open()
        return sheet
    }
}
