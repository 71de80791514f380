pragma Singleton
import QtQuick

// Opens the create-link sheet. show(context, target, done): context is an item in the window, target
// a shareTarget (ShareTarget.album(album), ShareTarget.memory(memory, title)); done(share) gets the
// made shareEntity when the sheet was closed by Done, else undefined. Returns the sheet (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component sheetComponent: Qt.createComponent(Qt.resolvedUrl("CreateShareSheet.qml"))

    function show(context, target, done) {
        if (sheetComponent.status !== Component.Ready) {
            console.warn(sheetComponent.errorString())
            return null
        }
        const sheet = sheetComponent.createObject(context, { target: target })
        sheet.finished.connect(function(share) {
            if (done)
                done(share)
            sheet.destroy()
        })
        sheet.open()
        return sheet
    }
}
