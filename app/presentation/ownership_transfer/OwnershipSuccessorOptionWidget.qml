import QtQuick
import QtQuick.Layouts
import Quillane

// A member the crown may go to: small avatar, name (accent when selected), role in small capitals and
// a round marker.
Rectangle {
    id: option
    property var member
    property bool selected: false
    signal tapped()

    objectName: "successor_" + (member ? member.userId : 0)
    implicitHeight: 56
    radius: Theme.radius.control
    color: selected ? Theme.colors.goldFade : Theme.colors.surface
    border.width: 1
    border.color: selected ? Theme.colors.gold : Theme.colors.line

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 14
        spacing: 12
        FamilyAvatarWidget { name: option.member ? option.member.username : ""; size: "small" }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            AppText {
                Layout.fillWidth: true
                rawText: option.member ? option.member.username : ""
                textStyle: Theme.styles.rowTitle
                color: option.selected ? Theme.colors.gold : Theme.colors.text
                elide: Text.ElideRight
            }
            AppText {
                Layout.fillWidth: true
                rawText: option.member ? option.member.roleName : ""
                upperCase: true
                textStyle: Theme.styles.rowSubtitle
                color: Theme.colors.textDim
                elide: Text.ElideRight
            }
        }
        Rectangle {
            objectName: "successorMarker"
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            radius: 10
            color: option.selected ? Theme.colors.gold : "transparent"
            border.width: 1
            border.color: option.selected ? Theme.colors.gold : Theme.colors.line
            VectorIcon {
                visible: option.selected
                anchors.centerIn: parent
                width: 11
                height: 11
                source: "assets/vectors/icons/check.svg"
                color: Theme.colors.ctaText
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: option.tapped()
    }
}
