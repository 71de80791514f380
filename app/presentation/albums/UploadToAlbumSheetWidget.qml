import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// Where files sent from the computer land: the storage step (when some family accepts them) and
// the album step. finished(result) carries an uploadToAlbumResult, or undefined when dismissed.
AppBottomSheet {
    id: sheet
    property bool hasPhotos: false
    property bool hasVideos: false
    property double count: 0
    property double bytes: 0
    readonly property alias cubit: sheetCubit

    maxHeightFraction: 0.8

    UploadToAlbumSheetCubit {
        id: sheetCubit
        hasPhotos: sheet.hasPhotos
        hasVideos: sheet.hasVideos
        count: sheet.count
        bytes: sheet.bytes
    }
    Component.onCompleted: sheetCubit.open()

    function confirm() {
        closeWith(sheetCubit.confirm())
    }
    function createAlbum() {
        CreateAlbumSheet.show(sheet.parent, { blurSource: sheet.blurSource }, function(album) {
            // The sheet may have closed meanwhile; then the album is only kept by the server.
            if (album !== undefined && sheet.visible)
                sheetCubit.addCreatedAlbum(album)
        })
    }

    Flickable {
        id: scroller
        width: parent.width
        height: Math.min(contentHeight, sheet.sheetMaxHeight)
        contentHeight: stepLoader.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AsNeeded; visible: scroller.contentHeight > scroller.height }
        Loader {
            id: stepLoader
            x: 24
            width: scroller.width - 48
            sourceComponent: sheetCubit.step === "storage" ? storageStep : albumStep
        }
    }
    Component {
        id: storageStep
        UploadToAlbumStorageStepWidget {
            cubit: sheetCubit
            onContinueRequested: sheetCubit.continueFromStorage()
        }
    }
    Component {
        id: albumStep
        UploadToAlbumAlbumStepWidget {
            cubit: sheetCubit
            onCreateRequested: sheet.createAlbum()
            onConfirmRequested: sheet.confirm()
        }
    }
}
