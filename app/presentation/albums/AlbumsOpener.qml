import QtQuick
import Quillane

// Opens an album's page (the list refreshes when it closes) and the create sheet (a new album goes
// first in the list).
QtObject {
    property AlbumsListBloc bloc
    property Item context
    property bool inFamily: false

    function open(album) {
        const list = bloc
        Navigation.open("/album-detail", { albumId: album.id, album: album }, function() { if (list) list.refresh() })
    }
    function create() {
        const list = bloc
        CreateAlbumSheet.show(context, { familyId: WorkspaceCubit.state.familyIdValue }, function(album) {
            if (album && list)
                list.upsert(album)
        })
    }
}
