import QtQuick
import Quillane

// The confirmation of a person action: Cancel (false), then the confirm action (true, primary,
// destructive when asked).
AppDialog {
    property string confirmLabel
    property bool destructive: false
    objectName: "personConfirmDialog"
    actions: [
        { label: L10n.current.commonCancel, value: false, primary: false, destructive: false },
        { label: confirmLabel, value: true, primary: true, destructive: destructive }
    ]
}
