pragma Singleton
import QtQuick

// Opens the move media sheet on its own. show(context, options, done): options are sourceAlbumId,
// itemCount, sourceAlbumName, copy and sourceFamilyId (all optional); done(target) gets a
// moveMediaTarget (albumId, albumName), or undefined when the sheet was dismissed. Returns the sheet.
// The move and copy flows (MoveMediaFlow.start, CopyMediaFlow.start) open it themselves.
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component sheetComponent: Qt.createComponent(Qt.resolvedUrl("MoveMediaSheetWidget.qml"))

    function show(context, options, done) {
        if (sheetComponent.status !== Component.Ready) {
            console.warn(sheetComponent.errorString())
            return null
        }
        var sheet = sheetComponent.createObject(context, options || {})
        sheet.finished.connect(function(target) {
            if (done)
                done(target)
            sheet.destroy()
        })
        sheet.open()
        return sheet
    }
}
