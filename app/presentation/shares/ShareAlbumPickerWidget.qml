pragma Singleton
import QtQuick

// Opens the link target picker. show(context, familyId, done): context is an item in the window,
// familyId the current space's (null: the personal store); done(target) gets the chosen shareTarget,
// or undefined when the picker was closed without a choice. Returns the sheet (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component sheetComponent: Qt.createComponent(Qt.resolvedUrl("ShareAlbumPickerSheet.qml"))

    function show(context, familyId, done) {
        if (sheetComponent.status !== Component.Ready) {
            console.warn(sheetComponent.errorString())
            return null
        }
        const sheet = sheetComponent.createObject(context, { familyId: familyId === undefined ? null : familyId })
        sheet.finished.connect(function(target) {
            if (done)
                done(target)
            sheet.destroy()
        })
        sheet.open()
        return sheet
    }
}
