pragma Singleton
import QtQuick

// Opens the trash's two dialogs; each returns its dialog object (for tests) and answers through done.
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component purgeComponent: Qt.createComponent(Qt.resolvedUrl("TrashPurgeConfirmDialog.qml"))
    readonly property Component restoreComponent: Qt.createComponent(Qt.resolvedUrl("TrashRestoreDeletedDialog.qml"))

    // TrashPurgeConfirmDialog.show: done(true) only when the destructive action was pressed.
    function showPurgeConfirm(context, count, title, message, done) {
        var dialog = purgeComponent.createObject(context, {
            count: count,
            customTitle: title || "",
            customMessage: message || ""
        })
        dialog.finished.connect(function(chosen, value) { if (done) done(chosen && value === true) })
        dialog.open()
        return dialog
    }

    // TrashRestoreDeletedDialog.show: done(period index) when restore was pressed, else done(undefined).
    function showRestoreDeleted(context, retentionDays, labels, done) {
        var dialog = restoreComponent.createObject(context, { retentionDays: retentionDays, labels: labels })
        dialog.finished.connect(function(chosen, value) {
            if (done)
                done(chosen && value === true ? dialog.chosen : undefined)
        })
        dialog.open()
        return dialog
    }
}
