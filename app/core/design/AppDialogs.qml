pragma Singleton
import QtQuick

// Opens the shared dialogs. Results arrive through callbacks; the dialog object is returned for tests.
QtObject {
    id: api
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property Component dialogComponent: Qt.createComponent(Qt.resolvedUrl("AppDialog.qml"))

    // AppDialog.show: actions, context (an item in the window), message, title; options: eyebrow,
    // detail (a Component), actionsAxis ("horizontal"/"vertical"), barrierDismissible (default true).
    // done(value) gets the chosen action's value, or undefined when dismissed.
    function show(actions, context, message, title, options, done) {
        options = options || {}
        var dialog = dialogComponent.createObject(context, {
            actions: actions,
            message: message,
            title: title,
            eyebrow: options.eyebrow || "",
            detail: options.detail || null,
            vertical: options.actionsAxis === "vertical",
            barrierDismissible: options.barrierDismissible !== false
        })
        dialog.finished.connect(function(chosen, value) {
            if (done)
                done(chosen ? value : undefined)
        })
        dialog.open()
        return dialog
    }

    // The yes/no question: cancel (false) only with a cancel label, confirm (true) only with a confirm
    // label. options: onConfirm, destructive (false), barrierDismissible (false). done() runs after
    // onConfirm.
    function showAlert(context, message, confirmLabel, cancelLabel, title, options, done) {
        options = options || {}
        var actions = []
        if (cancelLabel !== undefined && cancelLabel !== "")
            actions.push({ label: cancelLabel, value: false, primary: false, destructive: false, enabled: true })
        if (confirmLabel !== undefined && confirmLabel !== "")
            actions.push({ label: confirmLabel, value: true, primary: true, destructive: !!options.destructive, enabled: true })
        return show(actions, context, message, title, { barrierDismissible: options.barrierDismissible === true },
                    function(value) {
                        if (value === true && options.onConfirm)
                            options.onConfirm()
                        if (done)
                            done()
                    })
    }
}
