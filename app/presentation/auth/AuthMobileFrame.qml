import QtQuick
import QtQuick.Controls
import Quillane

// The narrow frame: one scrolling column at least as tall as the screen less 64, the footer at the end.
Item {
    id: root
    property bool loading: false
    default property alias content: column.data
    property alias footer: footerHolder.data

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 24
        contentWidth: width
        contentHeight: Math.max(flick.height, column.implicitHeight + footerHolder.implicitHeight + 24)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: flick.width
            spacing: 0
        }
        Item {
            id: footerHolder
            width: flick.width
            implicitHeight: childrenRect.height
            y: flick.contentHeight - implicitHeight
        }
    }

    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
        visible: root.loading
    }
}
