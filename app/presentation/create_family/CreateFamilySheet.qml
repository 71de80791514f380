pragma Singleton
import QtQuick

// Where the create-family sheet lives, for AppSheets.show(CreateFamilySheet.sheet, context, {}, done):
// done(family) gets the created familyEntity, or undefined when the sheet closed without creating.
QtObject {
    // By address: a singleton that imports its own module makes a load cycle.
    readonly property url sheet: Qt.resolvedUrl("CreateFamilySheetWidget.qml")
}
