pragma Singleton
import QtQuick

// Asks before an edit version is deleted. show(context, version, done): done(true) only when the user
// confirms; Cancel, Escape or a click beside it answer false. Returns the dialog (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component dialogComponent: Qt.createComponent(Qt.resolvedUrl("EditVersionsDeleteDialogWidget.qml"))

    function show(context, version, done) {
        if (dialogComponent.status !== Component.Ready) {
            console.warn(dialogComponent.errorString())
            return null
        }
        var dialog = dialogComponent.createObject(context, { version: version })
        dialog.finished.connect(function(chosen, value) {
            if (done)
                done(chosen && value === true)
        })
        dialog.open()
        return dialog
    }
}
