import QtQuick
import Quillane

// Everything the family detail can start, once for both layouts: dialogs, sheets and pages, and the
// reload each result asks for. `context` is an item of the window the dialogs open over.
QtObject {
    id: actions
    required property FamilyDetailBloc bloc
    required property Item context
    readonly property ConfirmDisableAiDialog aiQuestion: ConfirmDisableAiDialog { }

    function comingSoon() { FamilyNotices.show(L10n.current.comingSoon) }

    // The album page; the detail loads again when it closes, changed or not.
    function openAlbum(album) {
        Navigation.open("/album-detail", { albumId: album.id, album: album }, function() {
            if (actions.bloc)
                actions.bloc.load()
        })
    }
    function confirmLeave() {
        AppDialogs.show([
            { label: L10n.current.createFamilyCancel, value: false, primary: false, destructive: false, enabled: true },
            { label: L10n.current.familyDetailLeaveConfirmAction, value: true, primary: true, destructive: true, enabled: true }
        ], context, L10n.current.familyDetailLeaveConfirmBody, L10n.current.familyDetailLeaveConfirmTitle,
        { actionsAxis: "horizontal" }, function(value) {
            if (value === true)
                actions.bloc.leave()
        })
    }
    function confirmDelete() {
        AppDialogs.show([
            { label: L10n.current.createFamilyCancel, value: false, primary: false, destructive: false, enabled: true },
            { label: L10n.current.familyDetailDeleteConfirmAction, value: true, primary: true, destructive: true, enabled: true }
        ], context, L10n.current.familyDetailDeleteConfirmBody, L10n.current.familyDetailDeleteConfirmTitle,
        { actionsAxis: "vertical" }, function(value) {
            if (value === true)
                actions.bloc.deleteFamily()
        })
    }
    function reloadWhen(condition) {
        if (condition && actions.bloc)
            actions.bloc.load()
    }
    function familyName() { return bloc.hasDetail ? bloc.family.name : "" }
    function openInvite() {
        AppSheets.show(CreateInviteSheet.sheet, context, { familyId: bloc.familyId }, function() {})
    }
    // Any result (a role changed, a member removed) changes the list.
    function openMemberActions(member) {
        AppSheets.show(FamilyMemberActionsSheet.sheet, context,
                       { familyId: bloc.familyId, member: member, canRemove: bloc.canRemoveMembers },
                       function(result) { reloadWhen(result !== undefined) })
    }
    function openTransferCrown() {
        AppSheets.show(TransferCrownSheet.sheet, context, { familyId: bloc.familyId, familyName: familyName() },
                       function(result) { reloadWhen(result === true) })
    }
    function openAcceptCrown() {
        AppSheets.show(AcceptCrownSheet.sheet, context,
                       { familyId: bloc.familyId, familyName: familyName(), daysLeft: bloc.transferDaysLeft,
                         candidates: bloc.crownCandidates() },
                       function(result) { reloadWhen(result === true) })
    }
    function openEvacuation() {
        Navigation.open(Qt.resolvedUrl("../family_evacuation/EvacuationPage.qml"), bloc.familyId, function(value) {
            if (value === true && actions.bloc)
                actions.bloc.load()
        })
    }
    // Switching off asks first; switching on does not.
    function requestAi(enabled) {
        if (enabled) {
            bloc.toggleAi(true)
            return
        }
        aiQuestion.open(context, function(confirmed) {
            if (confirmed === true)
                actions.bloc.toggleAi(false)
        })
    }
}
