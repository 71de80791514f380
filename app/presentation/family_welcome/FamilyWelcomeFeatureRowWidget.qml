import QtQuick
import QtQuick.Layouts
import Quillane

// One feature of the narrow welcome: a 30 px tile with the icon beside the text.
RowLayout {
    property string icon
    property string text
    spacing: 12
    Rectangle {
        Layout.preferredWidth: 30
        Layout.preferredHeight: 30
        radius: Theme.radius.media
        color: Theme.colors.goldFade
        VectorIcon {
            anchors.centerIn: parent
            width: 16
            height: 16
            source: parent.parent.icon
            color: Theme.colors.gold
        }
    }
    AppText {
        Layout.fillWidth: true
        textStyle: Theme.styles.body
        rawText: parent.text
        color: Theme.colors.text
        wrapMode: Text.Wrap
    }
}
