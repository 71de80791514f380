import QtQuick
import Quillane

// One of the user's albums, a row of the editor's album list (its roles fill the properties): its
// cover, name and item count, and the check box of whether the partner sees it. The whole row is the
// target; a selected row stands on a bordered surface.
Rectangle {
    id: row
    required property var albumId
    required property var album
    required property string coverUrl
    required property real itemCount
    required property bool selected
    signal tapped()

    implicitHeight: 64
    radius: Theme.clampRadius(Theme.radius.media, width, height)
    color: selected ? Theme.colors.surface : (rowHover.hovered ? Theme.colors.surface2 : "transparent")
    border.width: selected ? 1 : 0
    border.color: Theme.colors.line

    TapHandler { onTapped: row.tapped() }
    HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }

    Rectangle {
        id: cover
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: Theme.clampRadius(Theme.radius.media, width, height)
        clip: true
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.colors.surfaceHi }
            GradientStop { position: 1; color: Theme.colors.goldFade }
        }
        AppIcon {
            anchors.centerIn: parent
            visible: row.coverUrl === ""
            name: "image"
            size: 20
            color: Theme.colors.textFaint
        }
        CacheWidget {
            anchors.fill: parent
            visible: row.coverUrl !== ""
            url: row.coverUrl
            maxRetries: 0
            fit: Image.PreserveAspectCrop
            errorWidget: Component {
                Item { AppIcon { anchors.centerIn: parent; name: "image"; size: 20; color: Theme.colors.textFaint } }
            }
        }
    }
    Column {
        anchors.left: cover.right
        anchors.leftMargin: 12
        anchors.right: box.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppText {
            objectName: "partnerShareAlbumName"
            width: parent.width
            rawText: row.album ? AlbumFormat.displayName(row.album, false) : ""
            textStyle: Theme.styles.rowTitle
            color: Theme.colors.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            width: parent.width
            rawText: L10n.current.sharePhotosCount(row.itemCount)
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
    }
    Rectangle {
        id: box
        objectName: "partnerShareAlbumCheck"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: Theme.clampRadius(Theme.radius.control, width, height) / 2
        color: row.selected ? Theme.colors.gold : "transparent"
        border.width: row.selected ? 0 : 1.5
        border.color: Theme.colors.textFaint
        AppIcon { anchors.centerIn: parent; visible: row.selected; name: "check"; size: 16; color: Theme.colors.ctaText }
    }
}
