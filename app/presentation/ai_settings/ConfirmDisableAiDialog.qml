import QtQuick
import Quillane

// The question before AI is switched off, for the settings screen and the family detail alike:
// done(true) only for "Turn off".
QtObject {
    function open(context, done) {
        return AppDialogs.show([
            { label: L10n.current.createFamilyCancel, value: false, primary: false, destructive: false, enabled: true },
            { label: L10n.current.aiDisableConfirmCta, value: true, primary: true, destructive: true, enabled: true }
        ], context, L10n.current.aiDisableConfirmBody, L10n.current.aiDisableConfirmTitle,
        { eyebrow: L10n.current.aiDisableConfirmEyebrow }, function(value) { done(value === true) })
    }
}
