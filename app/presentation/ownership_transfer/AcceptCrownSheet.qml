pragma Singleton
import QtQuick

// Where the successor's sheet lives: AppSheets.show(AcceptCrownSheet.sheet, context, { familyId: id,
// familyName: name, daysLeft: days, candidates: members }, done). daysLeft is a whole number, -1 when
// unknown; candidates the familyMember values the crown may be passed on to (neither the owner nor the
// pending owner); done(true) after an accept or a decline, done(undefined) when dismissed.
QtObject {
    // By address: a singleton that imports its own module makes a load cycle.
    readonly property url sheet: Qt.resolvedUrl("AcceptCrownSheetWidget.qml")
}
