import QtQuick
import Quillane

// What the link points at, as the create-link sheet shows it: the cover, the title and the kind
// with the number of photos when the target has one.
Row {
    id: preview
    property var target
    objectName: "shareTargetPreview"
    spacing: 12

    ShareThumbnailWidget {
        size: 48
        url: preview.target ? preview.target.coverThumbUrl : ""
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: preview.width - 60
        spacing: 4
        AppText {
            objectName: "shareTargetTitle"
            width: parent.width
            rawText: preview.target ? preview.target.title : ""
            textStyle: Theme.styles.bodyMedium
            maximumLineCount: 1
        }
        AppText {
            objectName: "shareTargetMeta"
            width: parent.width
            rawText: !preview.target ? ""
                     : ShareLinks.kindLabel(preview.target.kind, L10n.current)
                       + (preview.target.hasItemCount ? " · " + L10n.current.sharePhotosCount(preview.target.itemCount) : "")
            upperCase: true
            textStyle: Theme.styles.rowSubtitle
            color: Theme.colors.textDim
            maximumLineCount: 1
        }
    }
}
