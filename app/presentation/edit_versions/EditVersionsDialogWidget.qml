import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// The edit history dialog: header, the body by state, and Close. Every way of closing it reports
// whether a version changed.
Popup {
    id: dialog
    objectName: "editVersionsDialog"
    property double mediaId: 0
    property string fileName
    property bool canEdit: false
    property bool reported: false
    // Made by QML it goes when closed; a C++ caller that made it deletes it itself.
    property bool destroyOnClose: true
    signal finished(bool changed)

    readonly property EditVersionsBloc bloc: EditVersionsBloc {
        mediaId: dialog.mediaId
        canEdit: dialog.canEdit
    }
    readonly property string subtitle: {
        if (!bloc.hasVersions)
            return fileName
        var count = bloc.hasEdits ? L10n.current.editVersionsHeaderCount(bloc.versionCount)
                                  : L10n.current.editVersionsHeaderOriginalOnly
        return fileName === "" ? count : fileName + " · " + count
    }

    Component.onCompleted: bloc.load()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, (parent ? parent.width : 568) - 48)
    height: Math.min(640, (parent ? parent.height : 688) - 48)
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    onClosed: {
        if (!reported) {
            reported = true
            finished(bloc.activeChanged)
        }
        if (destroyOnClose)
            destroy()
    }
    Overlay.modal: Rectangle { color: Theme.barrier }
    background: Rectangle {
        color: Theme.colors.surface
        radius: Theme.radius.media
        border.color: Theme.colors.line
        border.width: 1
    }

    contentItem: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 14
            BorderedBackButton {
                objectName: "editVersionsHeaderClose"
                size: 36
                iconAsset: "assets/vectors/icons/close.svg"
                hasAction: true
                onActivated: dialog.close()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                AppText {
                    Layout.fillWidth: true
                    rawText: L10n.current.editVersionsTitle
                    textStyle: Theme.styles.h2
                }
                AppText {
                    objectName: "editVersionsSubtitle"
                    Layout.fillWidth: true
                    rawText: dialog.subtitle
                    upperCase: true
                    textStyle: Theme.styles.eyebrow
                    color: Theme.colors.gold
                    maximumLineCount: 1
                }
            }
        }
        AppDivider { Layout.fillWidth: true }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: bloc.status === "loading" ? loading
                           : bloc.status === "error" ? failed
                           : bloc.isEmpty ? empty : list
        }
        AppDivider { Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "editVersionsClose"
                label: L10n.current.editVersionsClose
                onActivated: dialog.close()
            }
        }
    }

    Component {
        id: loading
        Item { LoadIndicateWidget { anchors.centerIn: parent; size: 50 } }
    }
    Component {
        id: failed
        EditVersionsErrorWidget { onRetry: dialog.bloc.load() }
    }
    Component {
        id: empty
        EditVersionsEmptyWidget {}
    }
    Component {
        id: list
        EditVersionsListWidget { bloc: dialog.bloc; context: dialog.contentItem }
    }
}
