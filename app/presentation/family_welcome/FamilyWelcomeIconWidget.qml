import QtQuick
import Quillane

// The family mark of the welcome: an 86 px gold-faded tile in a 114 px box with corner brackets.
Item {
    implicitWidth: 114
    implicitHeight: 114
    FamilyIconBracketsWidget {
        anchors.fill: parent
        color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 102 / 255)
    }
    Rectangle {
        anchors.centerIn: parent
        width: 86
        height: 86
        radius: Theme.radius.media
        color: Theme.colors.goldFade
        VectorIcon {
            anchors.centerIn: parent
            width: 40
            height: 40
            source: "assets/vectors/icons/ic_family.svg"
            color: Theme.colors.gold
        }
    }
}
