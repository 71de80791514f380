import QtQuick
import Quillane

// One row of the target picker: the cover, the title over the photo count, a chevron; the whole row
// is the tap target.
Item {
    id: row
    property string title
    property string coverUrl: ""
    property int count: 0
    signal tapped()
    implicitHeight: 64

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: hover.hovered ? Theme.colors.surface2 : "transparent"
    }
    ShareThumbnailWidget {
        id: cover
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        size: 44
        url: row.coverUrl
    }
    Column {
        anchors.left: cover.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppText {
            objectName: "shareTargetRowTitle"
            width: parent.width
            rawText: row.title
            textStyle: Theme.styles.bodyMedium
            maximumLineCount: 1
        }
        AppText {
            objectName: "shareTargetRowCount"
            width: parent.width
            rawText: L10n.current.sharePhotosCount(row.count)
            upperCase: true
            textStyle: Theme.styles.rowSubtitle
            color: Theme.colors.textDim
        }
    }
    VectorIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: "assets/vectors/icons/chevron_right.svg"
        color: Theme.colors.textFaint
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.tapped() }
}
