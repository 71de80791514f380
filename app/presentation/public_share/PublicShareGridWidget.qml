import QtQuick
import QtQuick.Controls
import Quillane

// The link's items: the brand line (with a back button when there is a page to go back to), the
// title, the counts and the download line, and a grid of 3 columns; a tile opens the viewer.
Item {
    id: root
    required property PublicShareCubit cubit
    property string title: ""
    property bool canGoBack: false
    signal back()
    objectName: "publicShareGrid"

    readonly property string subtitle: {
        const parts = []
        if (cubit.photoCount > 0)
            parts.push(L10n.current.publicSharePhotosCount(cubit.photoCount))
        if (cubit.videoCount > 0)
            parts.push(L10n.current.publicShareVideosCount(cubit.videoCount))
        parts.push(cubit.allowDownload ? L10n.current.publicShareDownloadAllowed : L10n.current.publicShareViewOnly)
        return parts.join(" · ")
    }

    Column {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        topPadding: 12
        bottomPadding: 16
        spacing: 10

        Item {
            width: parent.width
            height: 36
            BorderedBackButton {
                id: backButton
                objectName: "publicShareBack"
                visible: root.canGoBack
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                hasAction: true
                onActivated: root.back()
            }
            PublicShareBrandLineWidget {
                anchors.left: backButton.visible ? backButton.right : parent.left
                anchors.leftMargin: backButton.visible ? 12 : 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                eyebrow: L10n.current.publicShareAccessEyebrow
            }
        }
        AppText {
            objectName: "publicShareTitle"
            width: parent.width
            rawText: root.title !== "" ? root.title : L10n.current.publicShareUntitled
            textStyle: Theme.styles.h2
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
        AppText {
            objectName: "publicShareSubtitle"
            width: parent.width
            rawText: root.subtitle
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
    }

    AppText {
        objectName: "publicShareEmpty"
        visible: root.cubit.files.count === 0
        anchors.centerIn: parent
        rawText: L10n.current.publicShareEmpty
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
    }

    GridView {
        id: grid
        objectName: "publicShareItems"
        visible: count > 0
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: root.cubit.files
        leftMargin: 2
        // Each cell carries its 2 px gap on the right and below: the last column ends 2 px in.
        cellWidth: (width - leftMargin) / 3
        cellHeight: cellWidth
        ScrollBar.vertical: AppScrollBar { }

        delegate: Item {
            id: cell
            required property var file
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            objectName: "publicShareTile"

            GlobalGalleryMediaTileWidget {
                anchors.fill: parent
                anchors.rightMargin: 2
                anchors.bottomMargin: 2
                file: cell.file
                isSelectionMode: false
                hasFavoriteAction: false
                hasHiddenAction: false
                showPrimaryBadge: false
                trackProcessing: false
                onTapped: root.cubit.openItem(cell.index)
            }
        }
    }
}
