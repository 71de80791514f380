pragma Singleton
import QtQuick

// Where the member sheet lives: AppSheets.show(FamilyMemberActionsSheet.sheet, context,
// { familyId: id, member: member, canRemove: flag }, done) with a familyMember value; done(result) gets
// "roleUpdated" or "removed", or undefined when the sheet was dismissed. Whether a row may open it:
// FamilyMemberActions.canManage(member, userRoleCode); the flag: FamilyMemberActions.canRemove(userRoleCode).
QtObject {
    // By address: a singleton that imports its own module makes a load cycle.
    readonly property url sheet: Qt.resolvedUrl("FamilyMemberActionsSheetWidget.qml")
}
