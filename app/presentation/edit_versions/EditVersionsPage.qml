pragma Singleton
import QtQuick

// Opens the edit history of one photo. show(context, mediaId, fileName, canEdit, done): context is an
// item in the window; done(changed) gets true when a version was activated or deleted, however the
// dialog was closed (the caller then shows the photo anew). Returns the dialog (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component dialogComponent: Qt.createComponent(Qt.resolvedUrl("EditVersionsDialogWidget.qml"))

    function show(context, mediaId, fileName, canEdit, done) {
        if (dialogComponent.status !== Component.Ready) {
            console.warn(dialogComponent.errorString())
            return null
        }
        var dialog = dialogComponent.createObject(context, { mediaId: mediaId, fileName: fileName || "", canEdit: !!canEdit })
        dialog.finished.connect(function(changed) {
            if (done)
                done(changed)
        })
        dialog.open()
        return dialog
    }
}
