import QtQuick
import Quillane

// The confirmation of a permanent deletion. Neither a click outside nor Escape closes it, and its
// destructive action stays disabled for 3 s, counting down on its label once a second.
AppDialog {
    id: dialog
    property int count: 0
    property string customTitle: ""
    property string customMessage: ""
    property int remaining: 3
    property int tickInterval: 1000
    objectName: "trashPurgeConfirmDialog"

    readonly property string actionLabel: remaining > 0 ? L10n.current.trashPurgeAction + " (" + remaining + ")"
                                                        : L10n.current.trashPurgeAction
    eyebrow: L10n.current.trashTitle
    title: customTitle !== "" ? customTitle : L10n.current.trashPurgeConfirmTitle
    message: customMessage !== "" ? customMessage : L10n.current.trashPurgeConfirmBody(count)
    vertical: true
    barrierDismissible: false
    actions: [
        { label: L10n.current.commonCancel, value: false, primary: false, destructive: false, enabled: true },
        { label: dialog.actionLabel, value: true, primary: true, destructive: true, enabled: dialog.remaining === 0,
          iconAsset: "assets/vectors/icons/trash.svg" }
    ]

    function tick() {
        if (remaining > 1) {
            remaining -= 1
        } else {
            countdown.stop()
            remaining = 0
        }
    }

    Timer {
        id: countdown
        objectName: "trashPurgeCountdown"
        interval: dialog.tickInterval
        repeat: true
        running: dialog.visible && dialog.remaining > 0
        onTriggered: dialog.tick()
    }
}
