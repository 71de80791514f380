import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The families tab of a user without a family, on narrow windows. It fills the height, the free
// height shared 3 : 2 : 3 above the icon, between title and features and between features and
// actions; on a short window it scrolls instead.
Item {
    id: page
    required property FamiliesEntryBloc entryBloc

    objectName: "familyWelcomePage"

    function create() {
        AppSheets.show(CreateFamilySheet.sheet, page, {}, function(family) {
            if (family !== undefined && page && page.visible)
                page.entryBloc.load()
        })
    }
    function join() {
        // The join page may be replaced by the joined family's page: the entry reloads while covered.
        Navigation.open(FamiliesRoutes.acceptInvite, undefined, function() {
            if (page)
                page.entryBloc.load()
        })
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 24
        readonly property real contentNeed: icon.implicitHeight + title.implicitHeight + features.implicitHeight
                                            + actions.implicitHeight
        readonly property real free: Math.max(0, height - contentNeed - 56)
        contentHeight: Math.max(height, contentNeed + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            width: scroller.width
            height: scroller.contentHeight
            spacing: 0
            Item { Layout.preferredHeight: 16 + scroller.free * 3 / 8 }
            FamilyWelcomeIconWidget { id: icon; Layout.alignment: Qt.AlignHCenter }
            FamilyWelcomeTitleWidget { id: title; Layout.fillWidth: true; Layout.topMargin: 0 }
            Item { Layout.preferredHeight: 16 + scroller.free * 2 / 8 }
            FamilyWelcomeFeaturesWidget { id: features; Layout.fillWidth: true }
            Item { Layout.preferredHeight: 16 + scroller.free * 3 / 8 }
            FamilyWelcomeActionsWidget {
                id: actions
                objectName: "familyWelcomeActions"
                Layout.fillWidth: true
                onCreateRequested: page.create()
                onJoinRequested: page.join()
            }
        }
    }
}
