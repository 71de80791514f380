pragma Singleton
import QtQuick

// Where the invite sheet lives: AppSheets.show(CreateInviteSheet.sheet, context, { familyId: id }, done)
// opens it for one family (context: an item in the window); done() runs when it closes (no result).
QtObject {
    // By address: a singleton that imports its own module makes a load cycle.
    readonly property url sheet: Qt.resolvedUrl("CreateInviteSheetWidget.qml")
}
