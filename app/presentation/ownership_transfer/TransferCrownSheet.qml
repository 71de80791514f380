pragma Singleton
import QtQuick

// Where the owner's hand-over sheet lives: AppSheets.show(TransferCrownSheet.sheet, context,
// { familyId: id, familyName: name }, done); done(true) after a transfer, done(undefined) when dismissed.
QtObject {
    // By address: a singleton that imports its own module makes a load cycle.
    readonly property url sheet: Qt.resolvedUrl("TransferCrownSheetWidget.qml")
}
