import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The create-family form in place inside the desktop families section: a top bar with the back
// button and the title, the form at most 640 px wide below it.
Item {
    id: view
    signal backRequested()
    signal created(var family)

    objectName: "createFamilyDesktopView"

    CreateFamilyBloc { id: createBloc }

    Rectangle {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64
        color: "transparent"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            spacing: 14
            BorderedBackButton {
                objectName: "createFamilyBack"
                size: 32
                iconSize: 16
                hasAction: true
                onActivated: view.backRequested()
            }
            AppText {
                Layout.fillWidth: true
                textStyle: Theme.styles.h2
                rawText: L10n.current.familiesListNewFamily
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.colors.line
        }
    }

    Flickable {
        id: scroller
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 56
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded }
        CreateFamilyFormWidget {
            id: form
            y: 28
            width: Math.min(640, scroller.width - 56)
            x: (scroller.width - width) / 2
            desktop: true
            bloc: createBloc
            onCreated: function(family) { view.created(family) }
        }
    }
}
