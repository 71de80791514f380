import QtQuick
import Quillane

// The person actions on the desktop. showMenu(anchor, done) opens the actions menu below anchor:
// done(action) or done(undefined). run(context, person, action, familyId, done) carries an action out
// in dialogs and gives a personActionResult, or undefined when it was cancelled or failed: rename and
// cover the updated person, merge at once openMerge, hide and delete (after their confirmation and
// the progress dialog) removed. What answers after the runner has gone is dropped.
QtObject {
    id: runner
    property var liveness: ({ alive: true })
    Component.onDestruction: liveness.alive = false

    readonly property PersonActionCatalog catalog: PersonActionCatalog { }
    readonly property Component renameDialog: Component { PersonRenameDialog { } }
    readonly property Component coverDialog: Component { PersonCoverDialog { } }
    readonly property Component progressDialog: Component { PersonProgressDialog { } }

    function showMenu(anchor, done) {
        return DesktopMenus.showDesktopDropdownMenu(catalog.options, anchor, done)
    }

    function run(context, person, action, familyId, done) {
        const token = liveness
        const give = function(result) {
            if (token.alive && done)
                done(result)
        }
        switch (action) {
        case PersonAction.Rename:
            return AppSheets.show(renameDialog, context, { person: person }, function(updated) {
                give(updated ? PersonActionValues.updated(updated) : undefined)
            })
        case PersonAction.Cover:
            return AppSheets.show(coverDialog, context, { person: person, familyId: familyId }, function(saved) {
                give(saved ? PersonActionValues.updated(saved) : undefined)
            })
        case PersonAction.Merge:
            give(PersonActionValues.openMerge())
            return null
        case PersonAction.Hide:
        case PersonAction.Delete:
            const hide = action === PersonAction.Hide
            const confirmed = function(yes) {
                if (!yes || !token.alive) {
                    give(undefined)
                    return
                }
                AppSheets.show(progressDialog, context, { person: person, hide: hide }, function(removed) {
                    give(removed === true ? PersonActionValues.removed() : undefined)
                })
            }
            return hide ? catalog.confirmHide(context, person, confirmed)
                        : catalog.confirmDelete(context, person, confirmed)
        }
        return null
    }
}
