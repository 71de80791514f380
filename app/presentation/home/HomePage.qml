import QtQuick
import QtQuick.Controls
import Quillane

// The signed-in home ("/home-view"): on every build it starts its state holder, asks the sync holder to
// start on its own and shows new sync errors; then the desktop view, whatever the window size.
Page {
    id: page
    property string routeName
    background: null
    objectName: "homePage"

    HomePageState {
        id: pageState
    }
    Component.onCompleted: pageState.build()

    // Shows the tour over the home once per installation, the first time it is on screen.
    TutorialLauncher {
        id: tutorialLauncher
        objectName: "tutorialLauncher"
        anchors.fill: parent
        HomeDesktopView {
            id: desktopView
            anchors.fill: parent
        }
    }
}
