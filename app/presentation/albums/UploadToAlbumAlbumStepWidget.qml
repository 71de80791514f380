import QtQuick
import QtQuick.Layouts
import Quillane

// The album step: an album of the chosen space, or none (the family's shared album in a family).
ColumnLayout {
    id: step
    required property UploadToAlbumSheetCubit cubit
    signal createRequested()
    signal confirmRequested()
    readonly property bool family: cubit.isFamilyStorage
    readonly property bool loading: family ? cubit.familyAlbumsLoading : cubit.personalAlbumsLoading
    readonly property AlbumListModel albums: family ? cubit.familyAlbums : cubit.personalAlbums
    spacing: 0

    AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10 }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 18
        spacing: 10
        Item {
            objectName: "backButton"
            visible: step.cubit.hasStorageStep
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            VectorIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                source: "assets/vectors/albums/arrow_back.svg"
                color: Theme.colors.text
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: step.cubit.back() }
        }
        AppText {
            objectName: "albumTitle"
            Layout.fillWidth: true
            rawText: L10n.current.uploadToAlbumTitle
            textStyle: Theme.styleWith(Theme.styles.h2, { size: 22 })
        }
    }
    AppText {
        objectName: "albumSubtitle"
        Layout.fillWidth: true
        Layout.topMargin: 6
        rawText: L10n.current.uploadToAlbumSubtitle(step.cubit.count) + " · " + L10n.current.uploadStepIndicator(2, 2)
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.gold
    }
    UploadToAlbumOptionRowWidget {
        objectName: "noAlbumRow"
        Layout.fillWidth: true
        Layout.topMargin: 16
        title: step.family ? L10n.current.uploadFamilyGeneralAlbum : L10n.current.uploadNoAlbum
        hint: step.family ? L10n.current.uploadFamilyGeneralAlbumHint : L10n.current.uploadNoAlbumHint
        selected: !step.cubit.hasSelectedAlbum
        onTapped: step.cubit.selectNoAlbum()
    }
    UploadToAlbumCreateRowWidget {
        objectName: "createRow"
        visible: !step.family
        Layout.fillWidth: true
        onTapped: step.createRequested()
    }
    LoadIndicateWidget {
        objectName: "albumsLoader"
        visible: step.loading
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 12
        size: 32
    }
    AppText {
        visible: !step.loading && step.albums.count > 0
        Layout.fillWidth: true
        Layout.topMargin: 16
        Layout.bottomMargin: 6
        rawText: step.family ? L10n.current.uploadFamilyAlbumsHeader : L10n.current.uploadYourAlbums
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Repeater {
        model: step.loading ? null : step.albums
        delegate: UploadToAlbumAlbumRowWidget {
            required property var model
            objectName: "albumRow_" + model.albumId
            Layout.fillWidth: true
            album: model.album
            selected: step.cubit.hasSelectedAlbum && step.cubit.selectedAlbumId === model.albumId
            onTapped: step.cubit.selectAlbum(model.albumId)
        }
    }
    UploadToAlbumButtonWidget {
        objectName: "confirmButton"
        Layout.fillWidth: true
        Layout.topMargin: 22
        Layout.bottomMargin: 24
        label: step.cubit.albumButtonLabel
        onActivated: step.confirmRequested()
    }
}
