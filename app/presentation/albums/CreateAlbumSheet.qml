pragma Singleton
import QtQuick

// Opens the create-or-rename album sheet. show(context, options, done): context is an item in the
// window; options.familyId creates in that family, options.initial (an albumEntity) renames it and
// wins over familyId; options.blurSource is blurred behind the sheet. done(album) gets the saved
// albumEntity, or undefined when the sheet closed without a save. Returns the sheet (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component sheetComponent: Qt.createComponent(Qt.resolvedUrl("CreateAlbumSheetWidget.qml"))

    function show(context, options, done) {
        options = options || {}
        if (sheetComponent.status !== Component.Ready) {
            console.warn(sheetComponent.errorString())
            return null
        }
        var sheet = sheetComponent.createObject(context, {
            familyId: options.initial ? 0 : (options.familyId || 0),
            initial: options.initial || null,
            blurSource: options.blurSource || null
        })
        sheet.finished.connect(function(album) {
            if (done)
                done(album)
            sheet.destroy()
        })
        sheet.open()
        return sheet
    }
}
