pragma Singleton
import QtQuick

// Opens the batch edit sheet. show(context, onApply): onApply(ops) runs at most once, only through
// Apply and only after the sheet has closed; closing it any other way calls nothing. Returns the
// sheet (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component sheetComponent: Qt.createComponent(Qt.resolvedUrl("GlobalGalleryBatchEditSheetWidget.qml"))

    function show(context, onApply) {
        if (sheetComponent.status !== Component.Ready) {
            console.warn(sheetComponent.errorString())
            return null
        }
        const sheet = sheetComponent.createObject(context, {})
        sheet.finished.connect(function(ops) {
            sheet.destroy()
            if (ops !== undefined && onApply)
                onApply(ops)
        })
        sheet.open()
        return sheet
    }
}
