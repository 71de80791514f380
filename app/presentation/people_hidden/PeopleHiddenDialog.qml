pragma Singleton
import QtQuick

// Opens the hidden people of a space in a desktop dialog: show(context, familyId, done). done(true)
// when "Done" closed it after a "Show" was pressed, done(false) after none, done(undefined) when it
// was closed another way. Returns the dialog (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component dialogComponent: Qt.createComponent(Qt.resolvedUrl("PeopleHiddenDialogWidget.qml"))

    function show(context, familyId, done) {
        if (dialogComponent.status !== Component.Ready) {
            console.warn(dialogComponent.errorString())
            return null
        }
        const dialog = dialogComponent.createObject(context, { familyId: familyId === undefined ? null : familyId })
        dialog.finished.connect(function(value) {
            if (done)
                done(value)
            dialog.destroy()
        })
        dialog.open()
        return dialog
    }
}
