import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The banner, the edits (highest version first) and the original, scrolling.
Flickable {
    id: root
    objectName: "editVersionsList"
    required property EditVersionsBloc bloc
    property Item context

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 40
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: AppScrollBar {}

    function preview(version) {
        EditVersionPreviewPage.show(root.context, version)
    }
    function activate(version) {
        bloc.activate(version.versionNo, L10n.current.editVersionsActivateError)
    }
    function remove(version) {
        if (version.editId < 0)
            return
        const failure = L10n.current.editVersionsDeleteError
        const holder = bloc
        EditVersionsDeleteDialog.show(root.context, version, function(confirmed) {
            if (confirmed && holder)
                holder.remove(version.editId, version.versionNo, failure)
        })
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 10

        EditVersionsBannerWidget {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            iconAsset: root.bloc.canEdit ? "assets/vectors/icons/info.svg" : "assets/vectors/icons/eye.svg"
            title: root.bloc.canEdit ? "" : L10n.current.editVersionsViewOnlyTitle
            text: root.bloc.canEdit ? L10n.current.editVersionsBanner : L10n.current.editVersionsViewOnlyBody
            highlighted: !root.bloc.canEdit
        }
        AppText {
            visible: root.bloc.edits.length > 0
            rawText: L10n.current.editVersionsSectionEdits
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
        Repeater {
            model: root.bloc.edits
            EditVersionCardWidget {
                required property var modelData
                Layout.fillWidth: true
                version: modelData
                canEdit: root.bloc.canEdit
                busy: root.bloc.busyVersions.indexOf(modelData.versionNo) >= 0
                onPreviewRequested: root.preview(modelData)
                onActivateRequested: root.activate(modelData)
                onDeleteRequested: root.remove(modelData)
            }
        }
        AppText {
            visible: root.bloc.original !== undefined
            Layout.topMargin: 6
            rawText: L10n.current.editVersionsSectionOriginal
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
        EditVersionCardWidget {
            visible: root.bloc.original !== undefined
            Layout.fillWidth: true
            version: root.bloc.original || ({})
            canEdit: root.bloc.canEdit
            busy: root.bloc.original !== undefined && root.bloc.busyVersions.indexOf(0) >= 0
            onPreviewRequested: root.preview(root.bloc.original)
            onActivateRequested: root.activate(root.bloc.original)
        }
    }
}
