import QtQuick
import Quillane

// One server file as a square tile with its badges. `file` is a row entry of the timeline model
// (id, thumbUrl, isVideo, duration, isFavorite, isHidden, stackCount, stackId, isPrimary, gradient).
// With `placeholder` it stands for a file that is not loaded yet: the shimmering placeholder of
// `placeholderIndex`, driven by the caller's `shimmer`, and nothing else (a list's row of tiles
// serves both, so that a month arriving under the view changes what its rows show, not the rows).
//
// A shown picture wears the sheen and the badges (GalleryTileOverlay paints them into it when it
// is decoded): the tile then draws one picture a frame. While no picture is shown (loading, failed)
// the sheen and the badges stand as items over the background. The favourite button and the lock
// take their taps through plain hit areas either way.
Item {
    id: root
    property var file: ({})
    property bool isSelectionMode: false
    property bool isSelected: false
    property bool hasFavoriteAction: false
    property bool hasHiddenAction: false
    property bool showPrimaryBadge: false
    property bool trackProcessing: true
    // The tile is out of sight in the list's pool of rows for reuse.
    property bool released: false
    property bool placeholder: false
    property real placeholderIndex: 0
    property real shimmer: 0
    signal tapped()
    signal longPressed()
    signal favoriteTapped()
    signal hiddenTapped()

    readonly property var tones: Theme.placeholderGradient(file.gradient || 0)
    readonly property real sheenOpacity: Theme.dark ? 0.06 : 0.15
    readonly property color discFill: Qt.rgba(0, 0, 0, 0.45)
    readonly property color discRing: Qt.rgba(1, 1, 1, 0.3)

    // What the tile shows besides its picture.
    readonly property bool isVideo: file.isVideo === true
    readonly property bool isFavorite: file.isFavorite === true
    readonly property int stackCount: file.stackCount || 1
    readonly property bool favoriteButtonShown: hasFavoriteAction && !isSelectionMode
    readonly property bool stackShown: !showPrimaryBadge && stackCount > 1
    readonly property bool primaryShown: showPrimaryBadge && file.isPrimary === true
    // A stacked file never shows the lock; over a primary badge the lock lies on top.
    readonly property bool lockShown: file.isHidden === true && stackCount <= 1
    // The picture is on screen with the sheen and the badges in it.
    readonly property bool pictureShown: decoded.status === DecodedPicture.Ready && !placeholder

    component Disc: Rectangle {
        property real side: 24
        width: side
        height: side
        radius: side / 2
        color: root.discFill
        border.width: 1
        border.color: root.discRing
    }

    GlobalGalleryTilePlaceholderWidget {
        anchors.fill: parent
        visible: root.placeholder
        index: root.placeholderIndex
        shimmer: root.shimmer
    }
    // Nothing in the frame reaches past it (the picture is cropped to the tile), so it needs no clip:
    // unclipped tiles are drawn together in one batch.
    Item {
        id: frame
        anchors.fill: parent
        visible: !root.placeholder

        // Under the picture until it is shown: a gradient painted beneath a picture costs a whole
        // tile's fill on every frame.
        Rectangle {
            anchors.fill: parent
            visible: !root.pictureShown
            radius: Theme.radius.media
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: root.tones[0] }
                GradientStop { position: 0.5; color: root.tones[1] }
                GradientStop { position: 1; color: root.tones[2] }
            }
        }
        // The cached image view's parts laid out once for the life of the tile: a tile the list
        // reuses for another file only changes its address, and the loading mark and the
        // processing placeholder are shown and hidden, never made again.
        Item {
            id: picture
            objectName: "tilePicture"
            anchors.fill: parent
            readonly property double mediaId: loader.mediaId
            readonly property alias status: loader.status
            readonly property bool pictureShown: root.pictureShown
            CacheWidgetLoader {
                id: loader
                url: root.placeholder ? "" : (root.file.thumbUrl || "")
                maxRetries: 4
                retryInterval: 3000
                mediaId: root.trackProcessing ? (root.file.id || 0) : 0
            }
            DecodedPicture {
                id: decoded
                anchors.fill: parent
                // Released while the tile waits in the list's pool: the pictures stay within the
                // decoded-picture cache's bound, not in every row the list keeps.
                source: root.released || root.placeholder ? "" : loader.fileUrl
                crop: true
                overlay: GalleryTileOverlay {
                    sheen: root.sheenOpacity
                    gold: Theme.colors.gold
                    mediaRadius: Theme.radius.media
                    iconFamily: Theme.iconFont
                    codeFont.family: Theme.styles.code.family
                    codeFont.pixelSize: Theme.styles.code.size
                    codeFont.weight: Theme.styles.code.weight
                    codeFont.letterSpacing: Theme.styles.code.spacing
                    favoriteButton: root.favoriteButtonShown
                    favorite: root.isFavorite
                    video: root.isVideo
                    duration: root.file.duration || ""
                    stackCount: root.stackShown ? root.stackCount : 1
                    primary: root.primaryShown
                    locked: root.lockShown
                }
                onStatusChanged: if (status === DecodedPicture.Error && !root.released) loader.reportDecodeFailure()
            }
            LoadIndicateWidget {
                anchors.centerIn: parent
                size: Math.min(50, parent.width / 2)
                visible: loader.status === CacheWidgetLoader.Loading && frame.visible
            }
            AppIcon {
                anchors.centerIn: parent
                visible: loader.status === CacheWidgetLoader.Error || decoded.status === DecodedPicture.Error
                name: "image"
                size: 22
                color: Theme.colors.textFaint
            }
        }
        // The sheen and the badges while no picture wears them.
        Item {
            anchors.fill: parent
            visible: !root.pictureShown
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, root.sheenOpacity) }
                    GradientStop { position: 0.6; color: "transparent" }
                }
            }
            // Video: play badge in the centre, duration bottom right.
            Disc {
                visible: root.isVideo
                side: 32
                anchors.centerIn: parent
                AppIcon { anchors.centerIn: parent; name: "play_arrow"; size: 14; color: "white" }
            }
            AppText {
                visible: root.isVideo
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 4
                rawText: root.file.duration || ""
                textStyle: Theme.styles.code
                color: "white"
                style: Text.Raised
                styleColor: Qt.rgba(0, 0, 0, 0.6)
            }
            // Bottom left: stack or primary badge, then the lock.
            Rectangle {
                visible: root.stackShown
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 6
                height: 24
                width: stackRow.implicitWidth + 12
                radius: Theme.clampRadius(Theme.radius.media, width, height)
                color: root.discFill
                border.width: 1
                border.color: root.discRing
                Row {
                    id: stackRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { name: "photo_library"; size: 13; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        rawText: String(root.stackCount)
                        textStyle: Theme.styles.code
                        color: "white"
                    }
                }
            }
            Disc {
                visible: root.primaryShown
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 6
                AppIcon { anchors.centerIn: parent; name: "star"; size: 13; color: Theme.colors.gold }
            }
            Disc {
                visible: root.lockShown
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 6
                AppIcon { anchors.centerIn: parent; name: "lock"; size: 13; color: "white" }
            }
            // Favourite: the button, or only the badge.
            Disc {
                visible: root.favoriteButtonShown || root.isFavorite
                side: root.favoriteButtonShown ? 28 : 24
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: root.favoriteButtonShown ? 4 : 6
                AppIcon {
                    anchors.centerIn: parent
                    name: root.isFavorite ? "favorite" : "favorite_border"
                    size: root.favoriteButtonShown ? 15 : 13
                    color: root.isFavorite ? Theme.colors.gold : "white"
                }
            }
        }
        // The lock's and the favourite button's taps, over the drawn or the painted badge.
        MouseArea {
            objectName: "tileLockArea"
            visible: root.lockShown
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 6
            width: 24
            height: 24
            z: 2
            enabled: root.hasHiddenAction && !root.isSelectionMode
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: root.hiddenTapped()
        }
        MouseArea {
            objectName: "tileFavoriteArea"
            visible: root.favoriteButtonShown
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 4
            width: 28
            height: 28
            z: 2
            cursorShape: Qt.PointingHandCursor
            onClicked: root.favoriteTapped()
        }
        // Selection.
        Rectangle {
            anchors.fill: parent
            visible: root.isSelectionMode && root.isSelected
            color: Theme.colors.gold
            opacity: 0.18
        }
        GlobalGallerySelectionCircleWidget {
            visible: root.isSelectionMode
            isSelected: root.isSelected
            x: 6
            y: 6
        }
        MouseArea {
            anchors.fill: parent
            z: 1
            cursorShape: Qt.PointingHandCursor
            onClicked: root.tapped()
            onPressAndHold: root.longPressed()
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: root.isSelected
        color: "transparent"
        radius: Theme.radius.media
        border.width: 2
        border.color: Theme.colors.gold
    }
}
