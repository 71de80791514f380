pragma Singleton
import QtQuick

// Opens the create-family sheet: show(context, done); done(family) gets the created familyEntity,
// or undefined when the sheet closed without creating. Returns the sheet (for tests).
QtObject {
    // Loaded by address: a singleton that imports its own module makes a load cycle.
    readonly property url sheetUrl: Qt.resolvedUrl("CreateFamilySheetWidget.qml")

    function show(context, done) {
        return AppSheets.show(sheetUrl, context, {}, done)
    }
}
