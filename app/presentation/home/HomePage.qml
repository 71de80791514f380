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

    // The tutorial launcher of the account feature wraps the layout here when it lands.
    HomeDesktopView {
        id: desktopView
        anchors.fill: parent
    }
}
