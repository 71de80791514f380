pragma Singleton
import QtQuick

// Opens the album transfer sheet. show(context, currentFamilyId, copy, albumCount, done):
// currentFamilyId is the family the albums lie in (0: the personal space). done(target) gets an
// albumsTransferTarget (hasFamilyId/familyId; no family id: the personal space), or undefined when the
// sheet was dismissed. Returns the sheet (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component sheetComponent: Qt.createComponent(Qt.resolvedUrl("AlbumsTransferSheetWidget.qml"))

    function show(context, currentFamilyId, copy, albumCount, done) {
        if (sheetComponent.status !== Component.Ready) {
            console.warn(sheetComponent.errorString())
            return null
        }
        var sheet = sheetComponent.createObject(context, {
            currentFamilyId: currentFamilyId || 0,
            copy: !!copy,
            albumCount: albumCount || 0
        })
        sheet.finished.connect(function(target) {
            if (done)
                done(target)
            sheet.destroy()
        })
        sheet.open()
        return sheet
    }
}
