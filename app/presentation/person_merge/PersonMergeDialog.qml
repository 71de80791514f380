import QtQuick
import Quillane

// Stands in for the desktop merge dialog until it lands: the people chosen, and nothing to do but
// close. finished(value) reports nothing once it has closed.
DesktopDialog {
    id: dialog
    // personEntity values.
    property var people: []
    signal finished(var value)
    objectName: "personMergeDialog"
    title: L10n.current.peopleMergeTitle
    maximumWidth: 520
    onClosed: finished(undefined)

    body: Component {
        Flow {
            padding: 24
            spacing: 12
            Repeater {
                model: dialog.people
                PersonCircleAvatarWidget {
                    required property var modelData
                    diameter: 56
                    url: modelData.thumbUrl
                    faceBox: modelData.thumbBbox
                }
            }
        }
    }
    actions: Component {
        Item {
            implicitHeight: cancel.implicitHeight
            DesktopDialogSecondaryButton {
                id: cancel
                objectName: "personMergeCancel"
                anchors.right: parent.right
                label: L10n.current.commonCancel
                onActivated: dialog.close()
            }
        }
    }
}
