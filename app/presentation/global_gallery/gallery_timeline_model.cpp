/*
 * Turns a gallery state into a flat list of rows and keeps that list current with the fewest row
 * changes. A state passes through applyState, which compares it with the stored one by shared
 * storage, lays it out with buildBlocks, and hands the blocks to resetTo for a new skeleton or to
 * updateTo for new files. Rows hold only a kind and offsets, so data() finds a row's block with
 * rowAt and reads the content from there. The block starts, the row count and the blocks must
 * agree whenever a row signal goes out, because a view may read rows at once. In the other
 * direction, setVisibleRange turns the rows in view into requests for months and undated pages.
 */
#include "presentation/global_gallery/gallery_timeline_model.h"

#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/global_gallery/global_gallery_bloc.h"

#include <QDate>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
// Maps the last character of the hash, read as a hex digit, to 0..7, so a file keeps its index
// between reads: "b" is 11, and 11 % 8 gives 3. An empty hash or a last character that is no hex
// digit gives 0.
int gradientIndex(const QString& hash) {
    if (hash.isEmpty())
        return 0;
    bool ok = false;
    const int digit = QString(hash.back()).toInt(&ok, 16);
    return ok ? digit % 8 : 0;
}
} // namespace

GalleryTimelineModel::GalleryTimelineModel(QObject* parent)
    : QAbstractListModel(parent) {}

// A width of 1000 gives 6.25 and so 6 columns; 400 gives 2, raised to 3; 2000 gives 12, lowered to
// 8.
int GalleryTimelineModel::resolveColumnCount(double width) {
    const int columns = static_cast<int>(std::floor(width / 160.0));
    return std::clamp(columns, 3, 8);
}

// The old bloc is disconnected first, or its later signals would still lay out this model. A null
// bloc leaves the present rows standing, since onStateChanged returns early without one.
void GalleryTimelineModel::setBloc(GlobalGalleryBloc* bloc) {
    if (m_bloc == bloc)
        return;
    if (m_bloc)
        disconnect(m_bloc, nullptr, this, nullptr);
    m_bloc = bloc;
    if (m_bloc) {
        connect(m_bloc, &GlobalGalleryBloc::stateChanged, this, &GalleryTimelineModel::onStateChanged);
        connect(m_bloc, &GlobalGalleryBloc::monthFailuresChanged, this,
                &GalleryTimelineModel::onMonthFailuresChanged);
    }
    emit blocChanged();
    // A bloc that is already loaded may not signal again soon, so its present state is taken over
    // here.
    onStateChanged();
}

// Accepts 1 to 16, a wider range than resolveColumnCount gives; the lower bound matters because
// the row loops step by this number and would not end with 0.
void GalleryTimelineModel::setColumns(int columns) {
    columns = std::clamp(columns, 1, 16);
    if (columns == m_columns)
        return;
    m_columns = columns;
    emit columnsChanged();
    // No previous blocks are passed: their rows were cut for the old column count and must not be
    // reused.
    if (m_skeleton)
        resetTo(buildBlocks(*m_skeleton, m_items));
}

void GalleryTimelineModel::onStateChanged() {
    if (!m_bloc)
        return;
    const GlobalGalleryState& state = m_bloc->state();
    if (!state.isLoaded())
        return; // a failure keeps the layout; the loaded state follows at once
    applyState(state.loaded.skeleton, state.loaded.items, state.loaded.selectedIds.members());
}

// Only the failed month's rows read their failure again (all rows when every month was forgotten).
void GalleryTimelineModel::onMonthFailuresChanged(const QString& monthKey) {
    if (m_rowCount == 0)
        return;
    if (monthKey.isEmpty()) {
        emit dataChanged(index(0), index(m_rowCount - 1), {FailedRole});
        return;
    }
    // A month is one block, so the search ends at the first match. A key without a block in the
    // layout emits nothing.
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        const Block& block = m_blocks.at(b);
        if (block.undated || block.month == 0 ||
            GlobalGalleryBloc::monthKeyText(block.year, block.month) != monthKey)
            continue;
        const int first = m_blockStarts.at(b);
        emit dataChanged(index(first), index(first + int(block.rows.size()) - 1), {FailedRole});
        return;
    }
}

// Brings the rows in line with a state. An unchanged state returns without a signal, so it can be
// called for every state change.
void GalleryTimelineModel::applyState(const std::optional<GalleryTimelineSkeletonEntity>& skeleton,
                                      const GalleryTree& items, const QSet<qint64>& selectedIds) {
    // The years are compared by shared storage, which takes constant time; an equal list in
    // storage of its own counts as new and leads to a reset. The undated part is compared by
    // value.
    const bool sameSkeleton = (skeleton.has_value() == m_skeleton.has_value()) &&
                              (!skeleton || (skeleton->years.isSharedWith(m_skeleton->years) &&
                                             skeleton->undated == m_skeleton->undated));
    // Two empty trees count as the same even when they share no storage.
    const bool sameItems = items.isSharedWith(m_items) || (items.isEmpty() && m_items.isEmpty());
    const bool sameSelection = selectedIds == m_selected;
    if (sameSkeleton && sameItems && sameSelection)
        return;
    // Stored before any row signal, because a view that reads tiles during the reset or update
    // below gets their selected flag from this set.
    m_selected = selectedIds;
    if (!sameSkeleton) {
        m_skeleton = skeleton;
        m_items = items;
        resetTo(skeleton ? buildBlocks(*skeleton, items) : QList<Block>{});
        // A new skeleton (reload, filter, space): the months in view are asked for at once.
        if (m_visibleFirst >= 0)
            QTimer::singleShot(0, this, [this] { setVisibleRange(m_visibleFirst, m_visibleLast); });
        // The reset makes views read every row again, so the selection needs no signal of its own.
        return;
    }
    if (!sameItems) {
        m_items = items;
        if (m_skeleton)
            updateTo(buildBlocks(*m_skeleton, items, &m_blocks));
    }
    // A changed selection never moves rows; only the two roles computed from it are announced, for
    // the whole list.
    if (!sameSelection && m_rowCount > 0)
        emit dataChanged(index(0), index(m_rowCount - 1), {FilesRole, AllSelectedRole});
}

// Cuts the loaded files of a day into rows of m_columns. lastRowEnd is the count at which the day
// ends, which in the undated section lies beyond the loaded files. With 5 columns, 7 loaded files
// and an end of 12, the rows start at 0 and 5 and neither is marked last, because placeholders
// follow.
void GalleryTimelineModel::appendFileRows(Block& block, quint16 day, qint64 lastRowEnd) const {
    const qsizetype n = block.days.at(day).files.size();
    for (qsizetype start = 0; start < n; start += m_columns)
        block.rows.append(Row{Kind::media, start + m_columns >= lastRowEnd, day, static_cast<qint32>(start)});
}

// Continues from the given position up to the total; nothing is added when from has reached it.
// With 5 columns, from 7 to 12 gives one row starting at 7, and 7 + 5 >= 12 marks it last.
void GalleryTimelineModel::appendPlaceholderRows(Block& block, quint16 day, qint64 from, qint64 total) const {
    for (qint64 start = from; start < total; start += m_columns)
        block.rows.append(Row{Kind::placeholder, start + m_columns >= total, day, static_cast<qint32>(start)});
}

// Lays out every year, month and day of the skeleton in its order, with the undated section last.
// The skeleton decides which dated rows exist: a loaded day it does not list gets no row. Blocks
// are returned rather than stored, so the caller can compare them with the present ones.
QList<GalleryTimelineModel::Block>
GalleryTimelineModel::buildBlocks(const GalleryTimelineSkeletonEntity& skeleton,
                                  const GalleryTree& items, const QList<Block>* previous) const {
    // Months are looked up by year * 100 + month, so March 2024 is 202403. The pointers lead into
    // items and are used only during this call. Year 0 marks undated files and is handled at the
    // end.
    QHash<int, const GalleryMonthEntity*> loadedMonths;
    for (const GalleryDataEntity& year : items) {
        if (year.year == 0)
            continue;
        for (const GalleryMonthEntity& month : year.months)
            loadedMonths.insert(year.year * 100 + month.month, &month);
    }
    QHash<int, const Block*> previousMonths;
    if (previous)
        for (const Block& block : *previous)
            if (!block.undated && block.month > 0)
                previousMonths.insert(block.year * 100 + block.month, &block);
    QList<Block> blocks;
    // Room for a header and twelve months per year, plus the undated section.
    blocks.reserve(skeleton.years.size() * 13 + 1);
    for (const GalleryTimelineYearEntity& year : skeleton.years) {
        Block header;
        header.year = year.year;
        header.total = year.totalFiles;
        header.rows.append(Row{Kind::yearHeader});
        blocks.append(header);
        for (const GalleryTimelineMonthEntity& month : year.months) {
            const GalleryMonthEntity* loadedMonth = loadedMonths.value(year.year * 100 + month.month, nullptr);
            const Block* before = previousMonths.value(year.year * 100 + month.month, nullptr);
            // A month is kept when it was and still is unloaded, or when its loaded days still
            // share storage with the tree. The copied block shares its rows and days lists with
            // the old one, and updateTo recognises an untouched month by just that.
            if (before && before->loaded == (loadedMonth != nullptr) &&
                (!loadedMonth || before->source.isSharedWith(loadedMonth->days))) {
                blocks.append(*before);
                continue;
            }
            Block block;
            block.year = year.year;
            block.month = month.month;
            block.total = month.totalFiles;
            if (loadedMonth) {
                block.loaded = true;
                block.source = loadedMonth->days;
            }
            QHash<int, const GalleryDayEntity*> loadedDays;
            if (loadedMonth)
                for (const GalleryDayEntity& day : loadedMonth->days)
                    loadedDays.insert(day.day, &day);
            block.rows.append(Row{Kind::monthHeader});
            block.days.reserve(month.days.size());
            for (const GalleryTimelineDayEntity& day : month.days) {
                const GalleryDayEntity* loaded = loadedDays.value(day.day, nullptr);
                const auto index = static_cast<quint16>(block.days.size());
                // The total comes from the skeleton even for a loaded day, while the files list
                // shares the tree's storage.
                block.days.append(Day{day.day, day.dayOfWeek, day.totalFiles, loaded ? loaded->files : MediaFileList()});
                block.rows.append(Row{Kind::dayHeader, false, index, 0});
                // A loaded day without files keeps placeholders of its counted size. A day with
                // files gets rows for the files it has, whatever the skeleton counted.
                if (!loaded || loaded->files.isEmpty())
                    appendPlaceholderRows(block, index, 0, day.totalFiles);
                else
                    appendFileRows(block, index, loaded->files.size());
            }
            blocks.append(block);
        }
    }
    // The undated section: one day of every loaded undated file.
    Day undated;
    for (const GalleryDataEntity& year : items) {
        if (year.year != 0)
            continue;
        undated.total += year.totalFiles;
        for (const GalleryMonthEntity& month : year.months)
            for (const GalleryDayEntity& day : month.days)
                undated.files.append(day.files);
    }
    // Before any undated page has brought a count, the skeleton's count stands in. If that is
    // missing or 0 too, the section is left out.
    if (undated.total < 1)
        undated.total = skeleton.undated ? skeleton.undated->totalFiles : 0;
    if (undated.total >= 1) {
        Block block;
        block.undated = true;
        block.total = undated.total;
        block.days.append(undated);
        block.rows.append(Row{Kind::undatedHeader});
        // Tiles come first and placeholders fill the rest. They start right after the last loaded
        // file, not at a multiple of the column count, so the last tile row may be short while
        // more files are still to come.
        appendFileRows(block, 0, undated.total);
        appendPlaceholderRows(block, 0, undated.files.size(), undated.total);
        blocks.append(block);
    }
    return blocks;
}

// The tiles in a row: a full row, or what remains in the last one. With 5 columns and 7 files, the
// row starting at 5 has 2. Tiles are counted from the loaded files, placeholders from the day's
// total; headers have 0.
int GalleryTimelineModel::countOf(const Located& at) const {
    const Day* day = at.day();
    if (!day)
        return 0;
    if (at.row->kind == Kind::media)
        return static_cast<int>(std::min<qsizetype>(m_columns, day->files.size() - at.row->start));
    if (at.row->kind == Kind::placeholder)
        return static_cast<int>(std::min<qint64>(m_columns, day->total - at.row->start));
    return 0;
}

// A number for a placeholder row that depends only on its date and first position, so it stays the
// same when the layout is built again. Other kinds give 0.
qint64 GalleryTimelineModel::seedOf(const Located& at) const {
    if (at.row->kind != Kind::placeholder)
        return 0;
    if (at.block->undated)
        return at.row->start;
    const Day* day = at.day();
    return GalleryTimelineOps::dayKey(at.block->year, at.block->month, day ? day->day : 0) + at.row->start;
}

GalleryTimelineModel::Kind GalleryTimelineModel::shapeOf(Kind kind) {
    return kind == Kind::placeholder ? Kind::media : kind;
}

// Tells whether a row would show the same before and after an update. Each side reads from its own
// block, so both blocks must still hold their own days when this is called.
bool GalleryTimelineModel::sameRow(const Located& a, const Located& b) const {
    const Row& x = *a.row;
    const Row& y = *b.row;
    if (x.kind != y.kind || x.isLastRow != y.isLastRow || x.start != y.start)
        return false;
    switch (x.kind) {
    case Kind::yearHeader:
    case Kind::monthHeader:
    case Kind::undatedHeader:
        return a.block->total == b.block->total;
    case Kind::placeholder:
        return countOf(a) == countOf(b) && seedOf(a) == seedOf(b);
    case Kind::dayHeader:
    case Kind::media: {
        const Day* p = a.day();
        const Day* q = b.day();
        if (!p || !q || p->day != q->day || p->total != q->total || p->files.size() != q->files.size())
            return false;
        if (x.kind == Kind::dayHeader || p->files.isSharedWith(q->files))
            return true;
        // The starts and the file counts are equal by now, so this range is valid in both lists.
        // Only this row's files are compared: a change elsewhere in the day leaves the row
        // unannounced.
        const int count = countOf(a);
        for (qsizetype i = x.start; i < x.start + count; ++i)
            if (p->files.at(i) != q->files.at(i))
                return false;
        return true;
    }
    }
    return false;
}

// Derives the block starts, the year rows, the undated header's row and the row count from
// m_blocks. Needed after every change of the blocks, since rowAt and the year lookup rely on
// these.
void GalleryTimelineModel::reindex() {
    m_blockStarts.clear();
    m_blockStarts.reserve(m_blocks.size());
    m_yearRows.clear();
    int row = 0;
    qint64 undated = 0;
    m_undatedHeaderRow = -1;
    for (const Block& block : std::as_const(m_blocks)) {
        m_blockStarts.append(row);
        if (block.undated) {
            m_undatedHeaderRow = row;
            undated = block.total;
        } else if (block.month == 0) {
            m_yearRows.insert(block.year, row);
        }
        row += static_cast<int>(block.rows.size());
    }
    m_rowCount = row;
    if (undated != m_undatedTotal) {
        m_undatedTotal = undated;
        emit undatedTotalChanged();
    }
}

// Replaces all rows. The new indexes are in place before endResetModel, as views read rows from
// then on, and the active year is checked last because that check needs the new year rows.
void GalleryTimelineModel::resetTo(QList<Block> blocks) {
    beginResetModel();
    m_blocks = std::move(blocks);
    reindex();
    endResetModel();
    emit layoutReset();
    // The undated header's row is announced by this signal too, and it can move in a reset while
    // the total stays equal, a case in which reindex emits nothing.
    emit undatedTotalChanged();
    ensureActiveYear();
}

void GalleryTimelineModel::updateTo(QList<Block> blocks) {
    // Same skeleton and columns: the blocks match one to one, except the undated section, which
    // may come and go with the loaded undated files.
    const bool sameShape =
        blocks.size() == m_blocks.size() &&
        std::equal(blocks.cbegin(), blocks.cend(), m_blocks.cbegin(), [](const Block& a, const Block& b) {
            return a.year == b.year && a.month == b.month && a.undated == b.undated;
        });
    if (!sameShape) {
        resetTo(std::move(blocks));
        return;
    }
    // The model row where the current block begins. Blocks before it already have their new size,
    // so each step adds the new row count.
    int start = 0;
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        Block& old = m_blocks[b];
        Block& next = blocks[b];
        // A month kept by buildBlocks: its rows and days are the same lists, so it is passed over
        // without comparing rows.
        if (old.rows.isSharedWith(next.rows) && old.days.isSharedWith(next.days)) {
            old.loaded = next.loaded;
            old.source = next.source;
            start += static_cast<int>(old.rows.size());
            continue;
        }
        const int oldCount = static_cast<int>(old.rows.size());
        const int newCount = static_cast<int>(next.rows.size());
        const int common = std::min(oldCount, newCount);
        int firstChanged = -1;
        int lastChanged = -1;
        // Rows from here on are removed and inserted anew: a view chooses a row's delegate by its
        // shape when it makes it. A placeholder row becoming a row of tiles keeps its shape (and
        // its place and height), so a month that arrives under the view changes its rows' data only.
        int firstReshaped = common;
        // Compares row by row until the first one that needs another delegate. Changed rows before
        // it are gathered into one span, which may include unchanged rows in between.
        for (int i = 0; i < common; ++i) {
            if (sameRow(Located{&old, &old.rows.at(i)}, Located{&next, &next.rows.at(i)}))
                continue;
            if (shapeOf(old.rows.at(i).kind) != shapeOf(next.rows.at(i).kind)) {
                firstReshaped = i;
                break;
            }
            if (firstChanged < 0)
                firstChanged = i;
            lastChanged = i;
        }
        // Rows read their content from the block: it takes the new days at once.
        old.loaded = next.loaded;
        old.source = next.source;
        old.total = next.total;
        old.days = next.days;
        // The row count and all shapes are kept, as when placeholders become the same number of
        // tile rows, so a data change is enough and no later block moves.
        if (firstReshaped == common && oldCount == newCount) {
            old.rows = next.rows;
            if (firstChanged >= 0)
                emit dataChanged(index(start + firstChanged), index(start + lastChanged));
            start += newCount;
            continue;
        }
        const int from = firstReshaped;
        // Removal and insertion each leave the model consistent, since a view may read between
        // them. With 6 old rows, 9 new ones and the first 4 keeping their shape, 2 are removed and
        // 5 inserted: later blocks start 2 rows earlier, then 5 later, and end 3 rows further
        // down.
        if (oldCount > from) {
            beginRemoveRows({}, start + from, start + oldCount - 1);
            old.rows.remove(from, oldCount - from);
            for (qsizetype later = b + 1; later < m_blockStarts.size(); ++later)
                m_blockStarts[later] -= oldCount - from;
            m_rowCount -= oldCount - from;
            endRemoveRows();
        }
        if (newCount > from) {
            beginInsertRows({}, start + from, start + newCount - 1);
            old.rows = next.rows;
            for (qsizetype later = b + 1; later < m_blockStarts.size(); ++later)
                m_blockStarts[later] += newCount - from;
            m_rowCount += newCount - from;
            endInsertRows();
        }
        // Covers the case with nothing to insert, where the rows that stay would otherwise keep
        // their old kind and offsets.
        old.rows = next.rows;
        // The rows before the first reshaped one that only changed their content.
        if (firstChanged >= 0)
            emit dataChanged(index(start + firstChanged), index(start + lastChanged));
        start += newCount;
    }
    // The block starts and the row count were adjusted along the way; the year rows and the
    // undated header's row are brought up to date here.
    reindex();
}

// An estimate: list capacities are counted rather than sizes, and a year entry is taken as two
// ints and a pointer.
qint64 GalleryTimelineModel::layoutBytes() const {
    qint64 bytes = m_blocks.capacity() * qint64(sizeof(Block)) + m_blockStarts.capacity() * qint64(sizeof(int)) +
                   m_yearRows.size() * qint64(2 * sizeof(int) + sizeof(void*));
    for (const Block& block : m_blocks) {
        bytes += block.rows.capacity() * qint64(sizeof(Row)) + block.days.capacity() * qint64(sizeof(Day)) +
                 block.source.capacity() * qint64(sizeof(GalleryDayEntity));
        for (const Day& day : block.days)
            bytes += day.dayOfWeek.capacity() * qint64(sizeof(QChar));
    }
    return bytes;
}

// Empty for a row outside the list, a row that is not tiles, or a slot past the row's last tile. A
// row starting at 10 with slot 2 gives position 12 in the day's files.
std::optional<std::pair<MediaFileList, int>> GalleryTimelineModel::viewerFilesAt(int row, int slot) const {
    if (row < 0 || row >= m_rowCount)
        return std::nullopt;
    const Located at = rowAt(row);
    const Day* day = at.day();
    const int index = at.row->start + slot;
    if (at.row->kind != Kind::media || !day || slot < 0 || slot >= countOf(at) || index >= day->files.size())
        return std::nullopt;
    return std::make_pair(day->files, index);
}

// Finds the first block that starts after the row and steps back one. With starts 0, 1 and 8, row
// 7 lies in the second block at position 6. The row must be within 0 and m_rowCount - 1, and the
// pointers returned hold only until the blocks change.
GalleryTimelineModel::Located GalleryTimelineModel::rowAt(int row) const {
    const auto it = std::upper_bound(m_blockStarts.cbegin(), m_blockStarts.cend(), row);
    const qsizetype b = (it - m_blockStarts.cbegin()) - 1;
    const Block& block = m_blocks.at(b);
    return Located{&block, &block.rows.at(row - m_blockStarts.at(b))};
}

int GalleryTimelineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

QVariantMap galleryTileVariant(const MediaFilePtr& f, bool selected) {
    QVariantMap m;
    // Ids and counts go to QML as doubles, its number type, which hold whole numbers exactly up to
    // 2^53.
    m.insert(QStringLiteral("id"), double(f->id));
    m.insert(QStringLiteral("thumbUrl"), f->thumbUrl.text());
    m.insert(QStringLiteral("isVideo"), f->isVideo());
    m.insert(QStringLiteral("duration"), f->isVideo() ? f->formattedDuration() : QString());
    m.insert(QStringLiteral("isFavorite"), f->isFavorite);
    m.insert(QStringLiteral("isHidden"), f->isHidden);
    m.insert(QStringLiteral("stackCount"), double(f->stackCount));
    // A file without a stack gives its own id here, yet it is not primary below, as that needs a
    // stack id that is set.
    m.insert(QStringLiteral("stackId"), double(f->stackId.value_or(f->id)));
    m.insert(QStringLiteral("isPrimary"), f->stackId && *f->stackId == f->id);
    m.insert(QStringLiteral("gradient"), gradientIndex(f->fileHash));
    m.insert(QStringLiteral("selected"), selected);
    return m;
}

// Builds the maps anew on each read, for one row's files at most; placeholders and headers give an
// empty list.
QVariantList GalleryTimelineModel::filesVariant(const Located& at) const {
    QVariantList list;
    const Day* day = at.day();
    if (at.row->kind != Kind::media || !day)
        return list;
    const int count = countOf(at);
    list.reserve(count);
    for (qsizetype i = at.row->start; i < at.row->start + count; ++i) {
        const MediaFilePtr& f = day->files.at(i);
        list.append(galleryTileVariant(f, m_selected.contains(f->id)));
    }
    return list;
}

// Computes each role from the row's block and day at the time of reading. An index outside the
// list gives an invalid value.
QVariant GalleryTimelineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rowCount)
        return {};
    const Located at = rowAt(index.row());
    const Row& row = *at.row;
    const Block& block = *at.block;
    // Only day headers, tiles and placeholders stand for a day.
    const Day* day = row.kind == Kind::dayHeader || row.kind == Kind::media || row.kind == Kind::placeholder
                         ? at.day()
                         : nullptr;
    // The files of a day header's or a tile row's day.
    const bool dayFiles = day && row.kind != Kind::placeholder;
    switch (role) {
    case KindRole:
        return static_cast<int>(row.kind);
    case ShapeRole:
        return static_cast<int>(shapeOf(row.kind));
    case YearRole:
        return block.year;
    case MonthRole:
        return block.month;
    case DayRole:
        return day && !block.undated ? day->day : 0;
    case DayOfWeekRole:
        return row.kind == Kind::dayHeader && day ? day->dayOfWeek : QString();
    // A day header shows its day's count, and year, month and undated headers show their block's.
    // Tile and placeholder rows have 0.
    case TotalRole:
        if (row.kind == Kind::dayHeader)
            return double(day ? day->total : 0);
        return row.kind == Kind::media || row.kind == Kind::placeholder ? 0.0 : double(block.total);
    case MonthKeyRole:
        return block.month > 0 && !block.undated ? GlobalGalleryBloc::monthKeyText(block.year, block.month)
                                                 : QString();
    case IsLastRowRole:
        return row.isLastRow;
    case CountRole:
        return countOf(at);
    case SeedRole:
        return double(seedOf(at));
    case FilesRole:
        return filesVariant(at);
    case DayFileIdsRole: {
        QVariantList ids;
        if (dayFiles)
            for (const MediaFilePtr& f : day->files)
                ids.append(double(f->id));
        return ids;
    }
    // A day without files is not selected, though the loop alone would answer true for it.
    case AllSelectedRole: {
        if (!dayFiles || day->files.isEmpty())
            return false;
        for (const MediaFilePtr& f : day->files)
            if (!m_selected.contains(f->id))
                return false;
        return true;
    }
    case UndatedRole:
        return block.undated;
    // The failure is asked from the bloc on each read and not kept in the rows, so a change
    // reaches views only through onMonthFailuresChanged.
    case FailedRole:
        return row.kind == Kind::placeholder && !block.undated && block.month > 0 && m_bloc &&
               m_bloc->isMonthFailed(GlobalGalleryBloc::monthKeyText(block.year, block.month));
    // In an undated section with loaded files the placeholders start after those files, so none of
    // them is the first.
    case FirstOfDayRole:
        return row.kind == Kind::placeholder && row.start == 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> GalleryTimelineModel::roleNames() const {
    return {{KindRole, "kind"},
            {YearRole, "year"},
            {MonthRole, "month"},
            {DayRole, "day"},
            {DayOfWeekRole, "dayOfWeek"},
            {TotalRole, "total"},
            {MonthKeyRole, "monthKey"},
            {IsLastRowRole, "isLastRow"},
            {CountRole, "count"},
            {SeedRole, "seed"},
            {FilesRole, "files"},
            {DayFileIdsRole, "dayFileIds"},
            {AllSelectedRole, "allSelected"},
            {UndatedRole, "undated"},
            {FailedRole, "failed"},
            {FirstOfDayRole, "firstOfDay"},
            {ShapeRole, "shape"}};
}

QVariantList GalleryTimelineModel::years() const {
    QVariantList list;
    if (!m_skeleton)
        return list;
    for (const GalleryTimelineYearEntity& y : m_skeleton->years)
        list.append(
            QVariantMap{{QStringLiteral("year"), y.year}, {QStringLiteral("total"), double(y.totalFiles)}});
    return list;
}

// The range is clamped to the rows that exist. With block starts 0, 1, 8 and 20, rows 5 to 9 touch
// the second and third blocks; the fourth starts after row 9 and ends the loop. Year headers and
// the undated section have no key.
QStringList GalleryTimelineModel::monthKeysInRange(int first, int last) const {
    QStringList keys;
    if (m_rowCount == 0)
        return keys;
    first = std::clamp(first, 0, m_rowCount - 1);
    last = std::clamp(last, first, m_rowCount - 1);
    // Block by block: a month is one block, however many of its rows are in the range.
    const auto from = std::upper_bound(m_blockStarts.cbegin(), m_blockStarts.cend(), first);
    for (qsizetype b = (from - m_blockStarts.cbegin()) - 1; b < m_blocks.size() && m_blockStarts.at(b) <= last;
         ++b) {
        const Block& block = m_blocks.at(b);
        if (block.undated || block.month == 0)
            continue;
        const QString key = GlobalGalleryBloc::monthKeyText(block.year, block.month);
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

// Ignores a negative or reversed range. A valid one is kept unclamped, even while there are no
// rows, so that applyState can ask again once a new skeleton is laid out.
void GalleryTimelineModel::setVisibleRange(int first, int last) {
    if (first < 0 || last < first)
        return;
    m_visibleFirst = first;
    m_visibleLast = last;
    if (m_rowCount == 0)
        return;
    const int top = std::clamp(first, 0, m_rowCount - 1);
    const int bottom = std::clamp(last, top, m_rowCount - 1);
    const Located topRow = rowAt(top);
    // The top row decides the active year; 0 stands for the undated section.
    setActiveYear(topRow.block->undated ? 0 : topRow.block->year);
    // The undated section is the last block: some row of it is in view when the bottom row is.
    const bool undatedVisible = rowAt(bottom).block->undated;
    if (!m_bloc)
        return;
    m_bloc->requestVisibleMonths(monthKeysInRange(top, bottom));
    const GlobalGalleryState& state = m_bloc->state();
    // A page is asked for only when none is on its way and more remain, because this runs again
    // with each reported range.
    if (undatedVisible && state.isLoaded() && !state.loaded.undatedReachedMax &&
        !state.loaded.isUndatedLoading)
        m_bloc->loadUndated();
}

void GalleryTimelineModel::setActiveYear(int year) {
    if (year == m_activeYear)
        return;
    m_activeYear = year;
    emit activeYearChanged();
}

// Keeps the active year if the new layout still has it, or the undated section when that was
// active. Otherwise the skeleton's first year is taken, or -1 when it has none.
void GalleryTimelineModel::ensureActiveYear() {
    const bool valid = (m_activeYear == 0 && m_undatedHeaderRow >= 0) || m_yearRows.contains(m_activeYear);
    if (valid)
        return;
    setActiveYear(m_skeleton && !m_skeleton->years.isEmpty() ? m_skeleton->years.constFirst().year : -1);
}
