pragma Singleton
import QtQuick

// Asks before a person action: show(context, title, message, confirmLabel, destructive, done).
// done(true) only when the confirm action was chosen; Cancel and every other way of closing give
// false. Returns the dialog (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component dialogComponent: Qt.createComponent(Qt.resolvedUrl("PersonConfirmDialogWidget.qml"))

    function show(context, title, message, confirmLabel, destructive, done) {
        if (dialogComponent.status !== Component.Ready) {
            console.warn(dialogComponent.errorString())
            return null
        }
        const dialog = dialogComponent.createObject(context, {
            title: title,
            message: message,
            confirmLabel: confirmLabel,
            destructive: destructive === true
        })
        dialog.finished.connect(function(chosen, value) {
            if (done)
                done(chosen && value === true)
        })
        dialog.open()
        return dialog
    }
}
