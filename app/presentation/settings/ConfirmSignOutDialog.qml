import QtQuick
import Quillane

// The question before signing out, for the settings screen and the profile alike: done(true) only
// for "Sign out"; any other close gives false.
QtObject {
    function open(context, done) {
        return AppDialogs.show([
            { label: L10n.current.createFamilyCancel, value: false, primary: false, destructive: false, enabled: true },
            { label: L10n.current.profileSignOut, value: true, primary: true, destructive: true, enabled: true }
        ], context, L10n.current.profileSignOutConfirmBody, L10n.current.profileSignOutConfirmTitle,
        { eyebrow: L10n.current.profileSignOut }, function(value) { done(value === true) })
    }
}
