import QtQuick
import Quillane

// One partner in a bordered box: the avatar letter, the name, the e-mail and what is opened in the
// relation ("2 ALBUMS", else "40 PHOTOS", else "NOTHING SHARED"). The whole card is one target; the
// close icon (sharing cards) another.
Rectangle {
    id: card
    // A row of PartnersBloc: name, email, avatarLetter, albumsCount, photosCount, sharedLine.
    property var partner: ({})
    property bool closable: false
    signal tapped()
    signal closeTapped()

    implicitHeight: 76
    radius: Theme.clampRadius(Theme.radius.media, width, height)
    color: cardHover.hovered ? Theme.colors.surface2 : Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.line

    function sharedText() {
        switch (partner.sharedLine) {
        case "albums": return L10n.current.partnerAlbumsCount(partner.albumsCount)
        case "photos": return L10n.current.partnerPhotosCount(partner.photosCount)
        default: return L10n.current.partnerNothingShared
        }
    }

    TapHandler { onTapped: card.tapped() }
    HoverHandler { id: cardHover; cursorShape: Qt.PointingHandCursor }

    Rectangle {
        id: avatar
        objectName: "partnerAvatar"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 22
        color: Theme.colors.goldFade
        border.width: 1
        border.color: Theme.colors.gold
        AppText {
            objectName: "partnerAvatarLetter"
            anchors.centerIn: parent
            rawText: card.partner.avatarLetter || "?"
            textStyle: Theme.styleWith(Theme.styles.h3, { size: 18 })
            color: Theme.colors.gold
        }
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 14
        anchors.right: closeButton.visible ? closeButton.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppText {
            objectName: "partnerName"
            width: parent.width
            rawText: card.partner.name || ""
            textStyle: Theme.styles.rowTitle
            color: Theme.colors.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            objectName: "partnerEmail"
            width: parent.width
            rawText: card.partner.email || ""
            textStyle: Theme.styles.code
            color: Theme.colors.textDim
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            objectName: "partnerShared"
            width: parent.width
            rawText: card.sharedText()
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Rectangle {
        id: closeButton
        objectName: "partnerCloseAccess"
        visible: card.closable
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 16
        color: closeArea.containsMouse ? Theme.colors.surfaceHi : "transparent"
        AppIcon { anchors.centerIn: parent; name: "close"; size: 18; color: Theme.colors.textDim }
        // Takes the press, so the card under it is not tapped as well.
        MouseArea {
            id: closeArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: card.closeTapped()
        }
    }
}
