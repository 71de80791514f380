#pragma once

#include "domain/global_gallery/gallery_entities.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "presentation/global_gallery/global_gallery_bloc.h"

// One tile's file as the gallery's QML rows read it.
QVariantMap galleryTileVariant(const MediaFilePtr& file, bool selected);

// The rows of the desktop timeline, laid out from the counts-only skeleton: a day that is not loaded
// stands as placeholder rows of its counted size, a loaded one as rows of tiles. When a month arrives
// only that month's rows change (row-range changes, inserts and removals); the model is reset only for
// a new skeleton or another column count.
class GalleryTimelineModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GlobalGalleryBloc* bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(int activeYear READ activeYear NOTIFY activeYearChanged) // -1: none, 0: undated
    Q_PROPERTY(QVariantList years READ years NOTIFY layoutReset)
    Q_PROPERTY(qint64 undatedTotal READ undatedTotal NOTIFY undatedTotalChanged)
    Q_PROPERTY(int undatedHeaderRow READ undatedHeaderRow NOTIFY undatedTotalChanged)
public:
    enum class Kind : quint8 { yearHeader = 0, monthHeader, dayHeader, media, placeholder, undatedHeader };
    Q_ENUM(Kind)
    enum Role {
        KindRole = Qt::UserRole + 1,
        YearRole,
        MonthRole,
        DayRole,
        DayOfWeekRole,
        TotalRole,
        MonthKeyRole,
        IsLastRowRole,
        CountRole,
        SeedRole,
        FilesRole,
        DayFileIdsRole,
        AllSelectedRole,
        UndatedRole,
        FailedRole,     // a placeholder row of a month that could not be loaded
        FirstOfDayRole, // a placeholder row that starts its day (it carries the failure's note)
        // The kind a view makes the row's delegate by: a placeholder row is a row of tiles.
        ShapeRole,
    };

    explicit GalleryTimelineModel(QObject* parent = nullptr);

    GlobalGalleryBloc* bloc() const { return m_bloc; }
    void setBloc(GlobalGalleryBloc* bloc);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    int activeYear() const { return m_activeYear; }
    QVariantList years() const;
    qint64 undatedTotal() const { return m_undatedTotal; }
    int undatedHeaderRow() const { return m_undatedHeaderRow; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The column rule of the media grids: floor(width / 160), clamped to 3..8.
    Q_INVOKABLE static int resolveColumnCount(double width);
    Q_INVOKABLE int rowForYear(int year) const { return m_yearRows.value(year, -1); }
    // The rows at least partly in view (inclusive); asks for their months and the undated pages.
    Q_INVOKABLE void setVisibleRange(int first, int last);

    // For tests and the benchmark: lay out from a state without a bloc.
    void applyState(const std::optional<GalleryTimelineSkeletonEntity>& skeleton, const GalleryTree& items,
                    const QSet<qint64>& selectedIds);
    QStringList monthKeysInRange(int first, int last) const;
    // The heap the layout takes (blocks, rows, days, indexes); the files are the gallery tree's.
    qint64 layoutBytes() const;
    // What the viewer opens with for a tile: its day's files (the same list) and its position in them.
    std::optional<std::pair<MediaFileList, int>> viewerFilesAt(int row, int slot) const;

signals:
    void blocChanged();
    void columnsChanged();
    void activeYearChanged();
    void layoutReset();
    void undatedTotalChanged();

private:
    // One list row in eight bytes; what it shows is read from its block (year, month, totals) and its
    // day (a million media make over a hundred thousand rows).
    struct Row {
        Kind kind = Kind::yearHeader;
        bool isLastRow = false;
        quint16 day = 0; // the row's day in its block (day headers, tiles and placeholders)
        // A tile row: its first file in the day's files. A placeholder row: its first tile counted
        // from the day's start (in the undated section, after the loaded files).
        qint32 start = 0;
    };
    static_assert(sizeof(Row) == 8);
    // A day of a month block as the skeleton counts it, with its loaded files (shared with the tree);
    // the undated section is one such day.
    struct Day {
        int day = 0;
        QString dayOfWeek;
        qint64 total = 0;
        MediaFileList files;
    };
    // One contiguous run of rows: a year header, a month with its days, or the undated section.
    struct Block {
        int year = 0;
        int month = 0; // 0: a year header or the undated section
        bool undated = false;
        qint64 total = 0; // the year's, the month's or the undated section's count
        QList<Day> days;
        QList<Row> rows;
        // A month's loaded days as the rows were laid out from them (shared with the tree): a month
        // whose days the tree still shares needs no new rows.
        bool loaded = false;
        QList<GalleryDayEntity> source;
    };
    struct Located {
        const Block* block = nullptr;
        const Row* row = nullptr;
        const Day* day() const { return row->day < block->days.size() ? &block->days.at(row->day) : nullptr; }
    };

    void onStateChanged();
    void onMonthFailuresChanged(const QString& monthKey);
    // previous: blocks laid out from the same skeleton and columns, whose unchanged months are kept.
    QList<Block> buildBlocks(const GalleryTimelineSkeletonEntity& skeleton, const GalleryTree& items,
                             const QList<Block>* previous = nullptr) const;
    void appendFileRows(Block& block, quint16 day, qint64 lastRowEnd) const;
    void appendPlaceholderRows(Block& block, quint16 day, qint64 from, qint64 total) const;
    int countOf(const Located& at) const;
    qint64 seedOf(const Located& at) const;
    bool sameRow(const Located& a, const Located& b) const;
    static Kind shapeOf(Kind kind);
    void reindex();
    void resetTo(QList<Block> blocks);
    void updateTo(QList<Block> blocks);
    Located rowAt(int row) const;
    void setActiveYear(int year);
    void ensureActiveYear();
    QVariantList filesVariant(const Located& at) const;

    QPointer<GlobalGalleryBloc> m_bloc;
    int m_columns = 5;
    std::optional<GalleryTimelineSkeletonEntity> m_skeleton;
    GalleryTree m_items;
    QSet<qint64> m_selected;
    QList<Block> m_blocks;
    QList<int> m_blockStarts; // first row of each block
    int m_rowCount = 0;
    QHash<int, int> m_yearRows;
    int m_undatedHeaderRow = -1;
    qint64 m_undatedTotal = 0;
    int m_activeYear = -1;
    int m_visibleFirst = -1;
    int m_visibleLast = -1;
};
