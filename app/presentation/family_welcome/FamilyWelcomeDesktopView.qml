import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The families section of a user without a family, on the desktop: the splash brackets behind a
// centred column at most 560 px wide. Either way in asks the entry to load again.
Item {
    id: view
    required property FamiliesEntryBloc entryBloc

    objectName: "familyWelcomeDesktopView"

    function create() {
        AppSheets.show(CreateFamilySheet.sheet, view, {}, function(family) {
            if (family !== undefined && view && view.visible)
                view.entryBloc.load()
        })
    }
    function join() {
        // The join page may be replaced by the joined family's page: the entry reloads while covered.
        Navigation.open(FamiliesRoutes.acceptInvite, undefined, function() {
            if (view)
                view.entryBloc.load()
        })
    }

    StartupCornerBracketsWidget { anchors.fill: parent }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 80)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded }
        ColumnLayout {
            id: column
            objectName: "familyWelcomeColumn"
            width: Math.min(560, scroller.width - 80)
            x: (scroller.width - width) / 2
            y: Math.max(40, (scroller.height - implicitHeight) / 2)
            spacing: 0
            FamilyWelcomeIconWidget { Layout.alignment: Qt.AlignHCenter }
            FamilyWelcomeTitleWidget { Layout.fillWidth: true; Layout.topMargin: 24 }
            FamilyWelcomeDesktopFeaturesWidget { Layout.fillWidth: true; Layout.topMargin: 32 }
            FamilyWelcomeActionsWidget {
                Layout.fillWidth: true
                Layout.topMargin: 32
                desktop: true
                onCreateRequested: view.create()
                onJoinRequested: view.join()
            }
        }
    }
}
