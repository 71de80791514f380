import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The device-gallery section of the desktop home: folders on the left, the folder's files as a list or
// a grid, the selection bar while selecting. New holders on every visit.
Item {
    id: view
    property int section: 1
    property bool embedded: true
    objectName: "localGalleryDesktopView"

    LocalGalleryDesktopController {
        id: gallery
        onQuotaExceeded: (needed, available) => quotaDialog.show(needed, available)
        // The folder's files newest first, whatever the order on screen.
        onOpenFileRequested: (path, index) => LocalViewerRoute.open(gallery.viewerArguments(index))
    }
    readonly property alias controller: gallery

    LocalGalleryQuotaDialogWidget {
        id: quotaDialog
        blurSource: content
        onBuyStorage: gallery.buyStorageChosen()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        spacing: 0

        LocalGalleryDesktopHeaderWidget {
            Layout.fillWidth: true
            controller: gallery
        }
        LocalGalleryDesktopBreadcrumbBarWidget {
            Layout.fillWidth: true
            visible: gallery.hasSelectedPath
            controller: gallery
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.colors.line
        }
        SyncProgressPanelWidget {
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            LocalGalleryDesktopSidebarWidget {
                Layout.preferredWidth: 248
                Layout.fillHeight: true
                controller: gallery
            }
            Rectangle {
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                color: Theme.colors.line
            }
            Item {
                id: body
                objectName: "localGalleryBody"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                AppText {
                    anchors.centerIn: parent
                    visible: gallery.body === "empty"
                    objectName: "localGalleryEmpty"
                    rawText: L10n.current.localEmpty
                    color: Theme.colors.textDim
                }
                LoadIndicateWidget {
                    anchors.centerIn: parent
                    visible: gallery.body === "loading"
                    size: 50
                }
                Column {
                    objectName: "localGalleryError"
                    anchors.centerIn: parent
                    visible: gallery.body === "error"
                    spacing: 16
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        rawText: L10n.current.errorGeneric
                        color: Theme.colors.textDim
                    }
                    AppButton {
                        objectName: "localGalleryRetry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        label: L10n.current.commonRetry
                        onActivated: gallery.retry()
                    }
                }
                LocalGalleryDesktopListView {
                    anchors.fill: parent
                    visible: gallery.body === "list"
                    controller: gallery
                }
                LocalGalleryGridView {
                    anchors.fill: parent
                    visible: gallery.body === "grid"
                    handler: gallery
                }
            }
        }
        Loader {
            Layout.fillWidth: true
            active: gallery.selectionMode
            visible: active
            sourceComponent: LocalGalleryDesktopSelectionBarWidget {
                controller: gallery
            }
        }
    }
}
