import QtQuick
import Quillane

// The partner feed's list: years, months and days with plain tiles, width ÷ 160 tiles a row (3 to 8)
// following the window. Scrolling to rest near the end asks for the next page; a tile opens the
// viewer over its day, read-only.
PartnerMediaListWidget {
    id: feed
    objectName: "partnerGalleryList"
    required property PartnerGalleryBloc bloc
    source: bloc
    columns: feed.model.resolveColumnCount(feed.width)
    nextPageLoading: bloc.nextPageLoading
    canLoadMore: !bloc.hasReachedMax && !bloc.nextPageLoading
    onLoadMore: bloc.loadNextPage()
    onTileTapped: (row, slot, file) => feed.model.openViewer(row, slot)
}
