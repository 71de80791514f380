import QtQuick
import Quillane

// A row of round action buttons, 8 px apart, as wide as its content. `bar` is what the session lays
// out for the window ({row, more}); when "more" holds actions a last button opens them in a sheet.
Row {
    id: root
    property var bar: ({ row: [], more: [] })
    property string moreTooltip: L10n.current.mediaViewerMoreLabel
    property bool overlay: false
    spacing: 8

    function openMore() {
        AppSheets.show(moreSheet, root, { actions: root.bar.more })
    }

    // By count, so a new state rebinds the buttons instead of making them anew (a press survives it).
    Repeater {
        model: (root.bar.row || []).length
        MediaViewerFlagButtonWidget {
            required property int index
            viewerAction: root.bar.row[index] || null
            objectName: "viewerAction_" + (viewerAction ? viewerAction.id : "")
            overlay: root.overlay
        }
    }
    MediaViewerFlagButtonWidget {
        objectName: "viewerActionMore"
        visible: (root.bar.more || []).length > 0
        iconAsset: "assets/vectors/icons/more_horizontal.svg"
        tooltip: root.moreTooltip
        overlay: root.overlay
        onClicked: root.openMore()
    }
    Component {
        id: moreSheet
        MediaViewerMoreActionsSheetWidget { }
    }
}
