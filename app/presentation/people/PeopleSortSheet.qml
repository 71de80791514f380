pragma Singleton
import QtQuick

// Where the narrow sort sheet lives, for AppSheets.show(PeopleSortSheet.sheet, context, {current},
// done): done(mode) with the chosen mode, or undefined when it was closed otherwise.
QtObject {
    // By address: a singleton that imports its own module makes a load cycle.
    readonly property url sheet: Qt.resolvedUrl("PeopleSortSheetWidget.qml")
}
