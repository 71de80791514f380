import QtQuick
import Quillane

// The user's card: avatar with the initial, the name and the personal storage. A tap opens the
// profile section.
Item {
    id: footer
    property bool collapsed: false
    property HomeMenuBloc menu
    property FamilySwitcherBloc switcher
    property ProfileBloc user
    readonly property int profileSection: 3
    readonly property int personalGb: switcher ? switcher.state.personalUsedGb : 0

    objectName: "sidebarFooter"
    implicitHeight: collapsed ? 36 : 62
    height: implicitHeight

    function openProfile() {
        if (menu && menu.currentIndex !== profileSection)
            menu.changeSelectMenu(profileSection)
    }

    component FooterAvatar: Item {
        width: 36
        height: 36
        GradientBox {
            anchors.fill: parent
            radius: Theme.radius.media
        }
        AppText {
            anchors.centerIn: parent
            textStyle: Theme.styleWith(Theme.styles.bodyMedium, { size: 14, lineHeight: 0 })
            rawText: footer.user ? footer.user.avatarInitial : ""
            color: Theme.colors.ctaText
        }
    }

    FooterAvatar {
        visible: footer.collapsed
        x: (footer.width - width) / 2
    }
    Rectangle {
        id: card
        visible: !footer.collapsed
        anchors.fill: parent
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
        radius: Theme.radius.media
        Row {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            FooterAvatar { id: avatar }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: card.width - 24 - avatar.width - 12
                spacing: 2
                AppText {
                    objectName: "footerUserName"
                    width: parent.width
                    textStyle: Theme.styleWith(Theme.styles.bodyMedium, { size: 13, lineHeight: 0 })
                    rawText: footer.user ? footer.user.userName : ""
                    color: Theme.colors.text
                    maximumLineCount: 1
                }
                AppText {
                    width: parent.width
                    textStyle: Theme.styles.credit
                    upperCase: true
                    rawText: L10n.current.familySwitcherArchiveSubtitle(footer.personalGb)
                    color: Theme.colors.textFaint
                    maximumLineCount: 1
                }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: footer.openProfile()
    }
}
