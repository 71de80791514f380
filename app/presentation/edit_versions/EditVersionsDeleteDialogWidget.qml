import QtQuick
import Quillane

// The confirmation before an edit version is deleted, over the shared dialog.
AppDialog {
    id: root
    objectName: "editVersionsDeleteDialog"
    property var version: ({})

    eyebrow: L10n.current.editVersionsVersionLabel(version.versionNo || 0)
    title: L10n.current.editVersionsDeleteConfirmTitle
    message: L10n.current.editVersionsDeleteConfirmBody + " " + L10n.current.editVersionsDeleteConfirmBodyEmphasis
    actions: [
        { label: L10n.current.commonCancel, value: false, primary: false, destructive: false, enabled: true },
        { label: L10n.current.editVersionsDeleteButton, value: true, primary: true, destructive: true,
          enabled: true, iconAsset: "assets/vectors/icons/trash.svg" }
    ]
    detail: Component {
        EditVersionsDeleteDetailWidget { version: root.version }
    }
}
