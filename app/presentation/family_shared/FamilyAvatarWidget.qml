import QtQuick
import Quillane

// The family's initials in gold on a gold-faded square (no per-family colour). With `tappable` it
// carries a camera badge over its bottom-right corner and the whole box answers taps.
Item {
    id: avatar
    property string name
    property string size: "medium" // small, medium, large, xlarge
    property bool tappable: false
    signal tapped()

    // side, initials font, camera badge
    readonly property var measures: ({
        small: [32, 13, 12],
        medium: [44, 17, 14],
        large: [64, 24, 18],
        xlarge: [84, 30, 20]
    })[size] || [44, 17, 14]

    objectName: "familyAvatar"
    implicitWidth: measures[0]
    implicitHeight: measures[0]
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius.media
        color: Theme.colors.goldFade
        border.width: 1
        border.color: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.25)
        clip: true
        Text {
            objectName: "familyAvatarInitials"
            anchors.centerIn: parent
            text: FamilyFormat.initials(avatar.name)
            font.family: "Playfair Display"
            font.weight: Font.Medium
            font.pixelSize: avatar.measures[1]
            color: Theme.colors.gold
        }
    }
    Rectangle {
        objectName: "familyAvatarCamera"
        visible: avatar.tappable
        width: avatar.measures[2]
        height: width
        radius: width / 2
        x: avatar.width - width + 2
        y: avatar.height - height + 2
        color: Theme.colors.surfaceHi
        border.width: 1
        border.color: Theme.colors.line
        VectorIcon {
            anchors.centerIn: parent
            width: parent.width * 0.55
            height: width
            source: "assets/vectors/icons/camera.svg"
            color: Theme.colors.gold
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: avatar.tappable
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: avatar.tapped()
    }
}
