pragma Singleton
import QtQuick

// Where the narrow person sheets live, for AppSheets.show(sheet, context, properties, done):
// the actions sheet (done(action) with the chosen PersonAction) and the rename sheet ({name};
// done(text) with the new name trimmed, possibly empty). Both give undefined when dismissed.
QtObject {
    // By address: a singleton that imports its own module makes a load cycle.
    readonly property url actions: Qt.resolvedUrl("PersonActionsSheetWidget.qml")
    readonly property url rename: Qt.resolvedUrl("PersonRenameSheetWidget.qml")
}
