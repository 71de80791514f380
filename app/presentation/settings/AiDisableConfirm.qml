import QtQuick
import Quillane

// The question every switch that turns AI services off asks first. ask(context, done): done(true)
// only when the user chose to turn them off; any other close gives false.
QtObject {
    function ask(context, done) {
        AppDialogs.show([{ label: L10n.current.createFamilyCancel, value: false },
                         { label: L10n.current.aiDisableConfirmCta, value: true, primary: true, destructive: true }],
                        context, L10n.current.aiDisableConfirmBody, L10n.current.aiDisableConfirmTitle,
                        { eyebrow: L10n.current.aiSettingsSectionTitle },
                        function(value) { done(value === true) })
    }
}
