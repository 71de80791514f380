pragma Singleton
import QtQuick

// Opens the upload destination sheet. show(context, hasPhotos, hasVideos, count, bytes, done, options):
// context is an item in the window; options.blurSource is blurred behind the sheet. done(result) gets
// an uploadToAlbumResult (hasAlbumId/albumId, storage "" or "family", hasFamilyId/familyId), or
// undefined when the sheet was dismissed. Returns the sheet (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component sheetComponent: Qt.createComponent(Qt.resolvedUrl("UploadToAlbumSheetWidget.qml"))

    function show(context, hasPhotos, hasVideos, count, bytes, done, options) {
        options = options || {}
        if (sheetComponent.status !== Component.Ready) {
            console.warn(sheetComponent.errorString())
            return null
        }
        var sheet = sheetComponent.createObject(context, {
            hasPhotos: hasPhotos,
            hasVideos: hasVideos,
            count: count,
            bytes: bytes,
            blurSource: options.blurSource || null
        })
        sheet.finished.connect(function(result) {
            if (done)
                done(result)
            sheet.destroy()
        })
        sheet.open()
        return sheet
    }
}
