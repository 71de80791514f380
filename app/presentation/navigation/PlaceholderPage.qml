import QtQuick
import QtQuick.Controls
import Quillane

// Stands in for a screen that has not been built yet; shows the route it was opened for. Pushed on
// top of another page it offers Back, which closes it without a value.
AppPage {
    id: page

    BorderedBackButton {
        objectName: "placeholderBack"
        visible: page.canGoBack
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 24
        hasAction: true
        onActivated: page.back()
    }

    Column {
        anchors.centerIn: parent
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
