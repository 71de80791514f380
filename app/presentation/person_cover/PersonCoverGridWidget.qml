import QtQuick
import Quillane

// The faces to choose a cover from, for both layouts: the shared faces grid with one cover face tile
// per face, gold around the one picked; a tap picks it.
PersonFacesGridWidget {
    id: grid
    property PersonCoverCubit cubit: null
    objectName: "personCoverGrid"
    status: cubit ? cubit.status : "loading"
    faces: cubit ? cubit.faces : null
    hasMore: cubit ? cubit.hasMore : false
    loadingMore: cubit ? cubit.loadingMore : false
    onLoadMore: cubit.loadMore()
    tile: Component {
        PersonCoverFaceTileWidget {
            id: faceTile
            property double faceId
            selected: grid.cubit !== null && grid.cubit.selectedFaceId === faceTile.faceId
            onTapped: grid.cubit.select(faceTile.faceId)
        }
    }
}
