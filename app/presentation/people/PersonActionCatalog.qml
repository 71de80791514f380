import QtQuick
import Quillane

// The texts and icons of the person actions, in menu order (delete marked destructive), the name
// the confirmations use, and the two confirmations both layouts ask before hiding or deleting.
QtObject {
    readonly property var options: {
        const t = L10n.current
        const labels = {}
        labels[PersonAction.Rename] = { label: t.peopleActionRename, iconAsset: "assets/vectors/icons/edit.svg" }
        labels[PersonAction.Cover] = { label: t.peopleActionCover, iconAsset: "assets/vectors/icons/image.svg" }
        labels[PersonAction.Merge] = { label: t.peopleActionMerge, iconAsset: "assets/vectors/icons/ic_move_transfer.svg" }
        labels[PersonAction.Hide] = { label: t.peopleActionHide, iconAsset: "assets/vectors/icons/eye_off.svg" }
        labels[PersonAction.Delete] = { label: t.peopleActionDelete, iconAsset: "assets/vectors/icons/trash.svg" }
        return PersonActionValues.menuOrder().map(action => ({
            value: action,
            label: labels[action].label,
            iconAsset: labels[action].iconAsset,
            destructive: PersonActionValues.isDestructive(action),
            selected: false
        }))
    }

    function displayName(person) {
        return person && person.name !== "" ? person.name : L10n.current.peopleUnnamed
    }
    // done(true) once the user confirmed.
    function confirmHide(context, person, done) {
        const t = L10n.current
        return PersonConfirmDialog.show(context, t.peopleHideTitle(displayName(person)), t.peopleHideBody,
                                        t.peopleHideConfirmCta, false, done)
    }
    function confirmDelete(context, person, done) {
        const t = L10n.current
        return PersonConfirmDialog.show(context, t.peopleDeleteTitle(displayName(person)),
                                        t.peopleDeleteBody(person.facesCount), t.peopleDeleteConfirmCta, true, done)
    }
}
