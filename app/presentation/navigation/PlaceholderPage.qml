import QtQuick
import QtQuick.Controls
import Quillane

// Stands in for a screen that has not been built yet; shows the route it was opened for. The home
// route carries the window chrome its shell will have. Pushed on top of another page it offers Back,
// which closes it without a value.
AppPage {
    id: page

    PlaceholderCubit {
        id: cubit
        routeName: page.routeName
    }

    DesktopWindowChromeWidget {
        id: chrome
        objectName: "windowChrome"
        visible: cubit.showsWindowChrome
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? 44 : 0
    }

    BorderedBackButton {
        objectName: "placeholderBack"
        visible: page.canGoBack
        anchors.top: chrome.bottom
        anchors.left: parent.left
        anchors.margins: 24
        hasAction: true
        onActivated: page.back()
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: chrome.height / 2
        spacing: 16

        AppBrandWordmarkWidget {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        AppText {
            objectName: "placeholderRoute"
            anchors.horizontalCenter: parent.horizontalCenter
            rawText: page.routeName
            textStyle: Theme.styles.h2
            color: Theme.colors.text
        }
        AppDivider {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160
        }
    }
}
