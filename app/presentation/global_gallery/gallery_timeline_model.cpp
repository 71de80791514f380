#include "presentation/global_gallery/gallery_timeline_model.h"

#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/global_gallery/global_gallery_bloc.h"

#include <QDate>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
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

int GalleryTimelineModel::resolveColumnCount(double width) {
    const int columns = static_cast<int>(std::floor(width / 160.0));
    return std::clamp(columns, 3, 8);
}

void GalleryTimelineModel::setBloc(GlobalGalleryBloc* bloc) {
    if (m_bloc == bloc)
        return;
    if (m_bloc)
        disconnect(m_bloc, nullptr, this, nullptr);
    m_bloc = bloc;
    if (m_bloc)
        connect(m_bloc, &GlobalGalleryBloc::stateChanged, this, &GalleryTimelineModel::onStateChanged);
    emit blocChanged();
    onStateChanged();
}

void GalleryTimelineModel::setColumns(int columns) {
    columns = std::clamp(columns, 1, 16);
    if (columns == m_columns)
        return;
    m_columns = columns;
    emit columnsChanged();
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

void GalleryTimelineModel::applyState(const std::optional<GalleryTimelineSkeletonEntity>& skeleton,
                                      const GalleryTree& items, const QSet<qint64>& selectedIds) {
    const bool sameSkeleton = (skeleton.has_value() == m_skeleton.has_value()) &&
                              (!skeleton || (skeleton->years.isSharedWith(m_skeleton->years) &&
                                             skeleton->undated == m_skeleton->undated));
    const bool sameItems = items.isSharedWith(m_items) || (items.isEmpty() && m_items.isEmpty());
    const bool sameSelection = selectedIds == m_selected;
    if (sameSkeleton && sameItems && sameSelection)
        return;
    m_selected = selectedIds;
    if (!sameSkeleton) {
        m_skeleton = skeleton;
        m_items = items;
        resetTo(skeleton ? buildBlocks(*skeleton, items) : QList<Block>{});
        // A new skeleton (reload, filter, space): the months in view are asked for at once.
        if (m_visibleFirst >= 0)
            QTimer::singleShot(0, this, [this] { setVisibleRange(m_visibleFirst, m_visibleLast); });
        return;
    }
    if (!sameItems) {
        m_items = items;
        if (m_skeleton)
            updateTo(buildBlocks(*m_skeleton, items, &m_blocks));
    }
    if (!sameSelection && m_rowCount > 0)
        emit dataChanged(index(0), index(m_rowCount - 1), {FilesRole, AllSelectedRole});
}

void GalleryTimelineModel::appendFileRows(QList<Row>& rows, const Row& base, const MediaFileList& files,
                                          qint64 lastRowEnd) const {
    for (qsizetype start = 0; start < files.size(); start += m_columns) {
        Row row = base;
        row.kind = Kind::media;
        row.count = static_cast<int>(std::min<qsizetype>(m_columns, files.size() - start));
        row.dayFiles = files;
        row.startIndex = static_cast<int>(start);
        row.isLastRow = start + m_columns >= lastRowEnd;
        rows.append(row);
    }
}

QList<GalleryTimelineModel::Block>
GalleryTimelineModel::buildBlocks(const GalleryTimelineSkeletonEntity& skeleton,
                                  const GalleryTree& items, const QList<Block>* previous) const {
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
    const int columns = m_columns;
    QList<Block> blocks;
    blocks.reserve(skeleton.years.size() * 13 + 1);
    for (const GalleryTimelineYearEntity& year : skeleton.years) {
        Block header{year.year, 0, false, {}};
        Row yearRow;
        yearRow.kind = Kind::yearHeader;
        yearRow.year = year.year;
        yearRow.total = year.totalFiles;
        header.rows.append(yearRow);
        blocks.append(header);
        for (const GalleryTimelineMonthEntity& month : year.months) {
            const GalleryMonthEntity* loadedMonth = loadedMonths.value(year.year * 100 + month.month, nullptr);
            const Block* before = previousMonths.value(year.year * 100 + month.month, nullptr);
            if (before && before->loaded == (loadedMonth != nullptr) &&
                (!loadedMonth || before->source.isSharedWith(loadedMonth->days))) {
                blocks.append(*before);
                continue;
            }
            Block block{year.year, month.month, false, {}};
            if (loadedMonth) {
                block.loaded = true;
                block.source = loadedMonth->days;
            }
            QHash<int, const GalleryDayEntity*> loadedDays;
            if (loadedMonth)
                for (const GalleryDayEntity& day : loadedMonth->days)
                    loadedDays.insert(day.day, &day);
            Row base;
            base.year = year.year;
            base.month = month.month;
            Row monthRow = base;
            monthRow.kind = Kind::monthHeader;
            monthRow.total = month.totalFiles;
            block.rows.append(monthRow);
            for (const GalleryTimelineDayEntity& day : month.days) {
                const GalleryDayEntity* loaded = loadedDays.value(day.day, nullptr);
                Row dayRow = base;
                dayRow.kind = Kind::dayHeader;
                dayRow.day = day.day;
                dayRow.dayOfWeek = day.dayOfWeek;
                dayRow.total = day.totalFiles;
                if (loaded)
                    dayRow.dayFiles = loaded->files;
                block.rows.append(dayRow);
                if (!loaded || loaded->files.isEmpty()) {
                    const qint64 n = (day.totalFiles + columns - 1) / columns;
                    for (qint64 l = 0; l < n; ++l) {
                        Row p = base;
                        p.kind = Kind::placeholder;
                        p.day = day.day;
                        p.count = static_cast<int>(std::min<qint64>(columns, day.totalFiles - columns * l));
                        p.isLastRow = l == n - 1;
                        p.seed = GalleryTimelineOps::dayKey(year.year, month.month, day.day) + columns * l;
                        block.rows.append(p);
                    }
                } else {
                    Row media = base;
                    media.day = day.day;
                    appendFileRows(block.rows, media, loaded->files, loaded->files.size());
                }
            }
            blocks.append(block);
        }
    }
    // The undated section.
    MediaFileList undatedFiles;
    qint64 total = 0;
    for (const GalleryDataEntity& year : items) {
        if (year.year != 0)
            continue;
        total += year.totalFiles;
        for (const GalleryMonthEntity& month : year.months)
            for (const GalleryDayEntity& day : month.days)
                undatedFiles.append(day.files);
    }
    if (total < 1)
        total = skeleton.undated ? skeleton.undated->totalFiles : 0;
    if (total >= 1) {
        Block block{0, 0, true, {}};
        Row base;
        base.undated = true;
        Row header = base;
        header.kind = Kind::undatedHeader;
        header.total = total;
        block.rows.append(header);
        appendFileRows(block.rows, base, undatedFiles, total);
        const qint64 m = undatedFiles.size();
        if (total > m) {
            const qint64 n = (total - m + columns - 1) / columns;
            for (qint64 k = 0; k < n; ++k) {
                Row p = base;
                p.kind = Kind::placeholder;
                p.count = static_cast<int>(std::min<qint64>(columns, total - m - columns * k));
                p.isLastRow = k == n - 1;
                p.seed = columns * k + m;
                block.rows.append(p);
            }
        }
        blocks.append(block);
    }
    return blocks;
}

bool GalleryTimelineModel::Row::sameAs(const Row& o) const {
    if (kind != o.kind || isLastRow != o.isLastRow || count != o.count || seed != o.seed ||
        total != o.total || startIndex != o.startIndex || dayFiles.size() != o.dayFiles.size())
        return false;
    if (kind != Kind::media || dayFiles.isSharedWith(o.dayFiles))
        return true;
    for (qsizetype i = startIndex; i < startIndex + count; ++i)
        if (dayFiles.at(i) != o.dayFiles.at(i))
            return false;
    return true;
}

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
            undated = block.rows.isEmpty() ? 0 : block.rows.first().total;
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

void GalleryTimelineModel::resetTo(QList<Block> blocks) {
    beginResetModel();
    m_blocks = std::move(blocks);
    reindex();
    endResetModel();
    emit layoutReset();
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
    int start = 0;
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        Block& old = m_blocks[b];
        Block& next = blocks[b];
        old.loaded = next.loaded;
        old.source = next.source;
        if (old.rows.isSharedWith(next.rows)) {
            start += static_cast<int>(old.rows.size());
            continue;
        }
        const int oldCount = static_cast<int>(old.rows.size());
        const int newCount = static_cast<int>(next.rows.size());
        const int common = std::min(oldCount, newCount);
        int firstChanged = -1;
        int lastChanged = -1;
        bool kindChanged = false;
        for (int i = 0; i < common; ++i) {
            if (old.rows.at(i).sameAs(next.rows.at(i)))
                continue;
            if (firstChanged < 0)
                firstChanged = i;
            lastChanged = i;
            kindChanged = kindChanged || old.rows.at(i).kind != next.rows.at(i).kind;
        }
        if (firstChanged < 0 && oldCount == newCount) {
            start += oldCount;
            continue;
        }
        if (!kindChanged && oldCount == newCount) {
            // Same rows with new content (a tile row of the same day).
            old.rows = next.rows;
            emit dataChanged(index(start + firstChanged), index(start + lastChanged));
            start += newCount;
            continue;
        }
        // Rows that change their kind (placeholders becoming tiles) are replaced, since a view
        // chooses a row's delegate by its kind when it creates it.
        const int from = firstChanged >= 0 ? firstChanged : common;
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
        old.rows = next.rows;
        start += newCount;
    }
    reindex();
}

std::optional<std::pair<MediaFileList, int>> GalleryTimelineModel::viewerFilesAt(int row, int slot) const {
    if (row < 0 || row >= m_rowCount)
        return std::nullopt;
    const Row& r = rowAt(row);
    const int index = r.startIndex + slot;
    if (r.kind != Kind::media || slot < 0 || slot >= r.count || index >= r.dayFiles.size())
        return std::nullopt;
    return std::make_pair(r.dayFiles, index);
}

const GalleryTimelineModel::Row& GalleryTimelineModel::rowAt(int row) const {
    const auto it = std::upper_bound(m_blockStarts.cbegin(), m_blockStarts.cend(), row);
    const qsizetype b = (it - m_blockStarts.cbegin()) - 1;
    return m_blocks.at(b).rows.at(row - m_blockStarts.at(b));
}

int GalleryTimelineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

QVariantMap galleryTileVariant(const MediaFilePtr& f, bool selected) {
    QVariantMap m;
    m.insert(QStringLiteral("id"), double(f->id));
    m.insert(QStringLiteral("thumbUrl"), f->thumbUrl.text());
    m.insert(QStringLiteral("isVideo"), f->isVideo());
    m.insert(QStringLiteral("duration"), f->isVideo() ? f->formattedDuration() : QString());
    m.insert(QStringLiteral("isFavorite"), f->isFavorite);
    m.insert(QStringLiteral("isHidden"), f->isHidden);
    m.insert(QStringLiteral("stackCount"), double(f->stackCount));
    m.insert(QStringLiteral("stackId"), double(f->stackId.value_or(f->id)));
    m.insert(QStringLiteral("isPrimary"), f->stackId && *f->stackId == f->id);
    m.insert(QStringLiteral("gradient"), gradientIndex(f->fileHash));
    m.insert(QStringLiteral("selected"), selected);
    return m;
}

QVariantList GalleryTimelineModel::filesVariant(const Row& row) const {
    QVariantList list;
    if (row.kind != Kind::media)
        return list;
    list.reserve(row.count);
    for (qsizetype i = row.startIndex; i < row.startIndex + row.count; ++i) {
        const MediaFilePtr& f = row.dayFiles.at(i);
        list.append(galleryTileVariant(f, m_selected.contains(f->id)));
    }
    return list;
}

QVariant GalleryTimelineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rowCount)
        return {};
    const Row& row = rowAt(index.row());
    switch (role) {
    case KindRole:
        return static_cast<int>(row.kind);
    case YearRole:
        return row.year;
    case MonthRole:
        return row.month;
    case DayRole:
        return row.day;
    case DayOfWeekRole:
        return row.dayOfWeek;
    case TotalRole:
        return double(row.total);
    case MonthKeyRole:
        return row.month > 0 && !row.undated ? GlobalGalleryBloc::monthKeyText(row.year, row.month)
                                             : QString();
    case IsLastRowRole:
        return row.isLastRow;
    case CountRole:
        return row.count;
    case SeedRole:
        return double(row.seed);
    case FilesRole:
        return filesVariant(row);
    case DayFileIdsRole: {
        QVariantList ids;
        for (const MediaFilePtr& f : row.dayFiles)
            ids.append(double(f->id));
        return ids;
    }
    case AllSelectedRole: {
        if (row.dayFiles.isEmpty())
            return false;
        for (const MediaFilePtr& f : row.dayFiles)
            if (!m_selected.contains(f->id))
                return false;
        return true;
    }
    case UndatedRole:
        return row.undated;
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
            {UndatedRole, "undated"}};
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

QStringList GalleryTimelineModel::monthKeysInRange(int first, int last) const {
    QStringList keys;
    if (m_rowCount == 0)
        return keys;
    first = std::clamp(first, 0, m_rowCount - 1);
    last = std::clamp(last, first, m_rowCount - 1);
    for (int r = first; r <= last; ++r) {
        const Row& row = rowAt(r);
        if (row.undated || row.month == 0)
            continue;
        const QString key = GlobalGalleryBloc::monthKeyText(row.year, row.month);
        if (keys.isEmpty() || keys.last() != key) {
            if (!keys.contains(key))
                keys.append(key);
        }
    }
    return keys;
}

void GalleryTimelineModel::setVisibleRange(int first, int last) {
    if (first < 0 || last < first)
        return;
    m_visibleFirst = first;
    m_visibleLast = last;
    if (m_rowCount == 0)
        return;
    const int top = std::clamp(first, 0, m_rowCount - 1);
    const int bottom = std::clamp(last, top, m_rowCount - 1);
    setActiveYear(rowAt(top).undated ? 0 : rowAt(top).year);
    bool undatedVisible = false;
    for (int r = bottom; r >= top && !undatedVisible; --r)
        undatedVisible = rowAt(r).undated;
    if (!m_bloc)
        return;
    m_bloc->requestVisibleMonths(monthKeysInRange(top, bottom));
    const GlobalGalleryState& state = m_bloc->state();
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

void GalleryTimelineModel::ensureActiveYear() {
    const bool valid = (m_activeYear == 0 && m_undatedHeaderRow >= 0) || m_yearRows.contains(m_activeYear);
    if (valid)
        return;
    setActiveYear(m_skeleton && !m_skeleton->years.isEmpty() ? m_skeleton->years.constFirst().year : -1);
}
