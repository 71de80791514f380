import QtQuick
import QtQuick.Layouts
import Quillane

// The viewer's top bar: close, the file's name and extension, edit (photos only), "i / n".
Rectangle {
    id: bar
    property string title
    property string positionText
    property bool canEdit: false
    signal closeRequested()
    signal editRequested()
    implicitHeight: 52
    color: Theme.colors.bgDeep

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 16
        spacing: 8
        Item {
            objectName: "viewerClose"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            VectorIcon { anchors.centerIn: parent; width: 20; height: 20; source: "assets/vectors/icons/close.svg"; color: Theme.colors.textDim }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: bar.closeRequested() }
        }
        AppText {
            objectName: "viewerTitle"
            Layout.fillWidth: true
            textStyle: Theme.styles.rowTitle
            rawText: bar.title
            maximumLineCount: 1
        }
        Item {
            objectName: "viewerEdit"
            visible: bar.canEdit
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            VectorIcon { anchors.centerIn: parent; width: 20; height: 20; source: "assets/vectors/icons/edit.svg"; color: Theme.colors.gold }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: bar.editRequested() }
        }
        AppText {
            objectName: "viewerPosition"
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
            rawText: bar.positionText
        }
    }
}
