import QtQuick
import Quillane

// The body of a person's screen: the photos tab (the server gallery limited to the person, with a
// gallery state holder of its own) and the faces tab side by side, only the current one shown, so
// each keeps what it loaded and where it was scrolled.
Item {
    id: body
    property PersonDetailBloc bloc: null
    readonly property string tab: bloc ? bloc.tab : "photos"
    // Known once the screen's state holder has its person.
    readonly property real personId: bloc && bloc.person ? bloc.person.id : 0
    readonly property GlobalGalleryBloc gallery: photos.item ? photos.item.gallery : null
    objectName: "personDetailBody"

    Loader {
        id: photos
        objectName: "personDetailPhotos"
        anchors.fill: parent
        visible: body.tab === "photos"
        active: body.personId > 0
        sourceComponent: Item {
            id: photosTab
            property GlobalGalleryBloc gallery: GlobalGalleryBloc { }
            Component.onCompleted: gallery.startScoped(body.bloc.familyId, { personId: body.personId })
            Component.onDestruction: gallery.close()
            Connections {
                target: photosTab.gallery
                function onFailureShown(message) { photosTab.gallery.showNotice(message) }
            }
            GlobalGalleryListView {
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: selectionBar.top
                bloc: photosTab.gallery
            }
            GlobalGallerySelectionBarWidget {
                id: selectionBar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                bloc: photosTab.gallery
            }
        }
    }
    PersonFacesGridWidget {
        objectName: "personDetailFaces"
        anchors.fill: parent
        visible: body.tab === "faces"
        status: body.bloc ? body.bloc.facesStatus : "initial"
        faces: body.bloc ? body.bloc.faces : null
        hasMore: body.bloc ? body.bloc.facesHasMore : false
        loadingMore: body.bloc ? body.bloc.facesLoadingMore : false
        onLoadMore: body.bloc.loadMoreFaces()
        tile: Component {
            RoundedClip {
                id: faceTile
                objectName: "personDetailFaceTile"
                property var face
                property double faceId
                radius: Theme.radius.media
                PersonFaceCropWidget { anchors.fill: parent; face: faceTile.face }
            }
        }
    }
}
