pragma Singleton
import QtQuick

// Opens the gallery menu sheet: show(context, entries, done). entries are GlobalGalleryMenuEntry
// objects (or plain objects with icon, label and a tap function), shown in their order. A tapped
// entry runs only once the sheet has closed; a dismissed sheet runs nothing. done() follows either
// way. Returns the sheet (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component sheetComponent: Qt.createComponent(Qt.resolvedUrl("GlobalGalleryMenuSheetWidget.qml"))

    function show(context, entries, done) {
        if (sheetComponent.status !== Component.Ready) {
            console.warn(sheetComponent.errorString())
            return null
        }
        const list = entries || []
        const sheet = sheetComponent.createObject(context, { entries: list })
        // The sheet reports only once it has closed: the entry runs after that.
        sheet.finished.connect(function(index) {
            sheet.destroy()
            if (index !== undefined && index >= 0 && index < list.length && list[index].tap)
                list[index].tap()
            if (done)
                done()
        })
        sheet.open()
        return sheet
    }
}
