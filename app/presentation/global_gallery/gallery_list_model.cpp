/*
 * Turns a gallery's tree of years, months and days into flat rows for a view. A tree comes from
 * the bloc through onStateChanged or from a tree source through onSourceChanged. Both end in
 * applyTree, which keeps the tree and the selection, and updateTo then swaps the rows by removing
 * and inserting. Column and header changes go through relayout instead, a full reset, because they
 * can alter the whole layout. In the other direction lastVisibleRow turns scrolling into page
 * requests to the bloc, and openViewer turns a row and slot into a file list and a position.
 */
#include "presentation/global_gallery/gallery_list_model.h"

#include "presentation/global_gallery/gallery_timeline_model.h"
#include "presentation/global_gallery/global_gallery_bloc.h"
#include "presentation/media_viewer/media_viewer_opener.h"

// The shared-data test is a shortcut past the element by element comparison. dayFiles holds the
// whole day, so one file added to a day makes its header and all its tile rows differ, not just
// the last row.
bool GalleryListItem::sameAs(const GalleryListItem& o) const {
    return kind == o.kind && year == o.year && month == o.month && day == o.day && total == o.total &&
           startIndex == o.startIndex && count == o.count && isLastRow == o.isLastRow &&
           dayOfWeek == o.dayOfWeek && (dayFiles.isSharedWith(o.dayFiles) || dayFiles == o.dayFiles);
}

namespace {
// Seven files in three columns give rows starting at 0, 3 and 6 with counts 3, 3 and 1; the last
// is marked because 6 + 3 reaches 7. columns must be at least 1, or the loop would not advance.
void appendRows(QList<GalleryListItem>& out, const GalleryListItem& base, const MediaFileList& files, int columns) {
    for (qsizetype start = 0; start < files.size(); start += columns) {
        GalleryListItem row = base;
        row.kind = GalleryListItem::Kind::media;
        row.dayFiles = files;
        row.startIndex = int(start);
        row.count = int(qMin<qsizetype>(columns, files.size() - start));
        row.isLastRow = start + columns >= files.size();
        out.append(row);
    }
}
} // namespace

QList<GalleryListItem> buildGalleryFlatLayout(const GalleryTree& tree, int columns, bool yearAndMonthHeaders) {
    // appendRows steps by this number, so zero or less must not reach it.
    columns = qMax(1, columns);
    QList<GalleryListItem> out;
    const GalleryDataEntity* undated = nullptr;
    for (const GalleryDataEntity& year : tree) {
        // Year 0 marks the undated group. It is set aside here and laid out after the loop, so it
        // comes last wherever it stands in the tree.
        if (year.year == 0) {
            undated = &year; // the last one wins
            continue;
        }
        GalleryListItem header;
        header.kind = GalleryListItem::Kind::yearHeader;
        header.year = year.year;
        header.total = year.totalFiles;
        if (yearAndMonthHeaders)
            out.append(header);
        for (const GalleryMonthEntity& month : year.months) {
            GalleryListItem m;
            m.kind = GalleryListItem::Kind::monthHeader;
            m.year = year.year;
            m.month = month.month;
            m.total = month.totalFiles;
            if (yearAndMonthHeaders)
                out.append(m);
            for (const GalleryDayEntity& day : month.days) {
                // Starting from the month's row gives the day its year and month. appendRows
                // copies the day header in turn, so tile rows carry the date and the day's total
                // as well.
                GalleryListItem d = m;
                d.kind = GalleryListItem::Kind::dayHeader;
                d.day = day.day;
                d.dayOfWeek = day.dayOfWeek;
                d.total = day.totalFiles;
                d.dayFiles = day.files;
                out.append(d);
                appendRows(out, d, day.files, columns);
            }
        }
    }
    if (undated) {
        // The group's files are joined into one list, so startIndex runs on across its months and
        // days. With no file loaded there is no header either, whatever the group's total says.
        MediaFileList files;
        for (const GalleryMonthEntity& month : undated->months)
            for (const GalleryDayEntity& day : month.days)
                files.append(day.files);
        if (!files.isEmpty()) {
            GalleryListItem header;
            header.kind = GalleryListItem::Kind::undatedHeader;
            header.total = undated->totalFiles;
            header.dayFiles = files;
            out.append(header);
            appendRows(out, header, files, columns);
        }
    }
    return out;
}

GalleryListModel::GalleryListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void GalleryListModel::setBloc(GlobalGalleryBloc* bloc) {
    if (bloc == m_bloc)
        return;
    if (m_bloc)
        disconnect(m_bloc, nullptr, this, nullptr);
    m_bloc = bloc;
    if (m_bloc)
        connect(m_bloc, &GlobalGalleryBloc::stateChanged, this, &GalleryListModel::onStateChanged);
    emit blocChanged();
    // The bloc may already hold a loaded state that it will not announce again, so it is read at
    // once. With a null bloc the rows and the face stay as they were.
    onStateChanged();
}

void GalleryListModel::setSource(GalleryTreeSource* source) {
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &GalleryTreeSource::galleryTreeChanged, this, &GalleryListModel::onSourceChanged);
    emit sourceChanged();
    onSourceChanged();
}

void GalleryListModel::setColumns(int columns) {
    // Clamping comes before the comparison, so asking for 12 while 8 is set changes nothing and
    // emits nothing.
    columns = qBound(1, columns, 8);
    if (columns == m_columns)
        return;
    m_columns = columns;
    emit columnsChanged();
    relayout();
}

void GalleryListModel::setYearAndMonthHeaders(bool shown) {
    if (shown == m_yearAndMonthHeaders)
        return;
    m_yearAndMonthHeaders = shown;
    emit yearAndMonthHeadersChanged();
    relayout();
}

void GalleryListModel::relayout() {
    beginResetModel();
    m_items = buildGalleryFlatLayout(m_tree, m_columns, m_yearAndMonthHeaders);
    endResetModel();
}

void GalleryListModel::onSourceChanged() {
    if (m_source)
        applyTree(m_source->galleryTree(), m_source->gallerySelectedIds());
}

// The order of the tests decides. A loaded state without items shows the loader while loading,
// then the failed first page, then the empty state. While undated files are still on their way it
// falls through to 0, since they may yet fill the list. A kind that is neither loaded nor failure
// shows the loader.
int GalleryListModel::faceFor(int kind, bool hasItems, bool isLoading, bool isUndatedLoading, bool loadFailed) {
    if (kind == int(GlobalGalleryStateKind::loaded)) {
        if (!hasItems && isLoading)
            return 1;
        // Nothing was loaded: that is no empty gallery.
        if (!hasItems && loadFailed)
            return 4;
        if (!hasItems && !isUndatedLoading)
            return 2;
        return 0;
    }
    return kind == int(GlobalGalleryStateKind::failure) ? 3 : 1;
}

void GalleryListModel::onStateChanged() {
    if (!m_bloc)
        return;
    const GlobalGalleryState& state = m_bloc->state();
    const GlobalGalleryLoaded& s = state.loaded;
    const int face = faceFor(int(state.kind), !s.items.isEmpty(), s.isLoading, s.isUndatedLoading, s.loadFailed);
    if (face != m_face) {
        m_face = face;
        emit faceChanged();
    }
    // Only a loaded state replaces the rows; during loading or failure the old ones stay in the
    // model and the face alone changes.
    if (!state.isLoaded())
        return;
    applyTree(s.items, s.selectedIds.members());
}

void GalleryListModel::applyTree(const GalleryTree& items, const QSet<qint64>& selected) {
    // A state that changed only the selection can carry the same shared tree, and then no layout
    // is built. Two empty trees need not share data, so they are matched separately.
    const bool sameTree = items.isSharedWith(m_tree) || (items.isEmpty() && m_tree.isEmpty());
    const QSet<qint64> previous = m_selected;
    // Set before the rows change, because a view may call data() while rows are being inserted and
    // must then read the new selection.
    m_selected = selected;
    if (!sameTree) {
        m_tree = items;
        updateTo(buildGalleryFlatLayout(m_tree, m_columns, m_yearAndMonthHeaders));
    }
    if (previous == selected)
        return;
    // Only the rows whose files changed selection, and their day headers.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const GalleryListItem& item = m_items.at(i);
        bool touched = false;
        // A tile row answers for its own slice of the day, a header for all its files. Year and
        // month headers have no files, so they are never touched.
        const qsizetype from = item.kind == GalleryListItem::Kind::media ? item.startIndex : 0;
        const qsizetype to = item.kind == GalleryListItem::Kind::media ? item.startIndex + item.count
                                                                         : item.dayFiles.size();
        for (qsizetype f = from; f < to && !touched; ++f) {
            const qint64 id = item.dayFiles.at(f)->id;
            // True for an id that is in just one of the two sets: going from {1, 2} to {2, 3}
            // touches 1 and 3 but not 2.
            touched = previous.contains(id) != selected.contains(id);
        }
        if (touched)
            emit dataChanged(index(int(i)), index(int(i)), {FilesRole, AllSelectedRole});
    }
}

// The rows both layouts share stay; what differs after them is removed and inserted, so a new page
// is an insert at the end and never a reset.
void GalleryListModel::updateTo(QList<GalleryListItem> next) {
    // With 10 old rows, 14 new ones and the first 9 alike, common is 9: row 9 is removed, then
    // rows 9 to 13 are inserted.
    qsizetype common = 0;
    while (common < m_items.size() && common < next.size() && m_items.at(common).sameAs(next.at(common)))
        ++common;
    // Rows that changed in place among the rest are kept as changes when both lists end alike.
    if (common < m_items.size()) {
        beginRemoveRows({}, int(common), int(m_items.size() - 1));
        m_items.resize(common);
        endRemoveRows();
    }
    if (common < next.size()) {
        beginInsertRows({}, int(common), int(next.size() - 1));
        // The whole list may be replaced inside the insert because its first rows equal those
        // already there, so the view sees only the announced ones as new.
        m_items = std::move(next);
        endInsertRows();
    } else {
        // Here next holds just the common rows, so taking it over changes nothing a view could see
        // and needs no signal.
        m_items = std::move(next);
    }
}

int GalleryListModel::resolveColumnCount(double width) {
    return GalleryTimelineModel::resolveColumnCount(width);
}

int GalleryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

int GalleryListModel::itemCount(bool withHeader) const {
    const bool nextLoading = m_bloc && m_bloc->state().isLoaded() && m_bloc->state().loaded.isNextPageLoading;
    return (withHeader ? 1 : 0) + int(m_items.size()) + (nextLoading ? 1 : 0);
}

// With 20 items, rows 18 and 19 pass the first test and row 17 does not. A list of one or two
// items passes from row 0. Undated pages wait until the dated ones have run out.
int GalleryListModel::pagingRequest(int lastVisible, int itemCount, bool hasReachedMax, bool nextPageLoading,
                                    bool undatedAllowed) {
    if (lastVisible < 0 || lastVisible < itemCount - 2)
        return 0;
    if (!hasReachedMax && !nextPageLoading)
        return 1;
    if (hasReachedMax && undatedAllowed)
        return 2;
    return 0;
}

void GalleryListModel::lastVisibleRow(int row, bool withHeader) {
    if (!m_bloc || !m_bloc->state().isLoaded())
        return;
    const GlobalGalleryLoaded& s = m_bloc->state().loaded;
    const auto range = s.activeFilter.resolveDateRange();
    // Undated files are asked for only while neither end of a date range is set and no stack is
    // open.
    const bool undatedAllowed = !s.undatedReachedMax && !s.isUndatedLoading && !range.first && !range.second &&
                                !s.activeFilter.stackId;
    switch (pagingRequest(row, itemCount(withHeader), s.hasReachedMax, s.isNextPageLoading, undatedAllowed)) {
    case 1:
        m_bloc->loadNextPage();
        break;
    case 2:
        m_bloc->loadUndated();
        break;
    default:
        break;
    }
}

std::optional<std::pair<MediaFileList, int>> GalleryListModel::viewerFilesAt(int row, int slot) const {
    if (row < 0 || row >= m_items.size())
        return std::nullopt;
    const GalleryListItem& item = m_items.at(row);
    // The position counts within the whole day, not the row: slot 1 of a row starting at 6 gives
    // 7, and the viewer receives all the day's loaded files.
    const int at = item.startIndex + slot;
    if (item.kind != GalleryListItem::Kind::media || slot < 0 || slot >= item.count || at >= item.dayFiles.size())
        return std::nullopt;
    return std::make_pair(item.dayFiles, at);
}

void GalleryListModel::openViewer(int row, int slot) {
    const auto opening = viewerFilesAt(row, slot);
    if (!opening)
        return;
    // A source takes precedence even when a bloc is set too.
    if (m_source) {
        m_source->openGalleryFiles(opening->first, opening->second);
        return;
    }
    MediaViewerOpener::create(nullptr, nullptr)->openFiles(opening->first, opening->second, m_bloc);
}

QVariant GalleryListModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.row() < 0 || idx.row() >= m_items.size())
        return {};
    const GalleryListItem& item = m_items.at(idx.row());
    switch (role) {
    case KindRole:
        return int(item.kind);
    case YearRole:
        return item.year;
    case MonthRole:
        return item.month;
    case DayRole:
        return item.day;
    case DayOfWeekRole:
        return item.dayOfWeek;
    case TotalRole:
        // Numbers in QML are doubles, which hold whole numbers exactly up to 2 to the power 53.
        // The ids below are passed the same way.
        return double(item.total);
    case IsLastRowRole:
        return item.isLastRow;
    case StartIndexRole:
        return item.startIndex;
    case FilesRole: {
        QVariantList list;
        if (item.kind != GalleryListItem::Kind::media)
            return list;
        // The selected flag is built into each tile's value, which is why applyTree names
        // FilesRole when the selection changes.
        for (int i = item.startIndex; i < item.startIndex + item.count; ++i)
            list.append(galleryTileVariant(item.dayFiles.at(i), m_selected.contains(item.dayFiles.at(i)->id)));
        return list;
    }
    case DayFileIdsRole: {
        QVariantList ids;
        for (const MediaFilePtr& f : item.dayFiles)
            ids.append(double(f->id));
        return ids;
    }
    case AllSelectedRole: {
        // Without this test the loop would find nothing unselected and report a header without
        // files as fully selected.
        if (item.dayFiles.isEmpty())
            return false;
        for (const MediaFilePtr& f : item.dayFiles)
            if (!m_selected.contains(f->id))
                return false;
        return true;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> GalleryListModel::roleNames() const {
    // A role missing from this table cannot be reached by name from a QML delegate.
    return {{KindRole, "kind"},         {YearRole, "year"},           {MonthRole, "month"},
            {DayRole, "day"},           {DayOfWeekRole, "dayOfWeek"}, {TotalRole, "total"},
            {IsLastRowRole, "isLastRow"}, {FilesRole, "files"},       {DayFileIdsRole, "dayFileIds"},
            {AllSelectedRole, "allSelected"}, {StartIndexRole, "startIndex"}};
}
