#pragma once

#include "domain/global_gallery/gallery_entities.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include "presentation/global_gallery/gallery_tree_source.h"
#include "presentation/global_gallery/global_gallery_bloc.h"

// One row of the paged gallery list: a year, month or day header, a row of tiles, or the undated
// header. Rows hold references to the tree's own lists.
struct GalleryListItem {
    enum class Kind { yearHeader = 0, monthHeader, dayHeader, media, undatedHeader };
    Kind kind = Kind::yearHeader;
    int year = 0;
    int month = 0;
    int day = 0;
    QString dayOfWeek;
    qint64 total = 0;
    MediaFileList dayFiles; // a day header and its tile rows: the day's loaded files
    int startIndex = 0;     // a tile row: its first file in dayFiles
    int count = 0;          // a tile row: how many
    bool isLastRow = false;

    // The same row drawing the same files.
    bool sameAs(const GalleryListItem& o) const;
};

// The flat layout of the loaded tree: each year with its months and days, every day's files in rows
// of `columns`, the undated files last under one header with the undated group's total. Without
// year and month headers only the days' headers stand above their rows.
QList<GalleryListItem> buildGalleryFlatLayout(const GalleryTree& tree, int columns,
                                              bool yearAndMonthHeaders = true);

// The rows of the paged gallery list (the narrow page, the stack and archived views), or of another
// state holder's tree (`source`, in place of `bloc`). A state that only adds files after the loaded
// ones inserts rows: the view keeps its place. Selection changes the affected rows only.
class GalleryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GlobalGalleryBloc* bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(GalleryTreeSource* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool yearAndMonthHeaders READ yearAndMonthHeaders WRITE setYearAndMonthHeaders NOTIFY
                   yearAndMonthHeadersChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    // What the view shows in place of the rows: 0 the list, 1 the loader, 2 the empty state, 3 the failure.
    Q_PROPERTY(int face READ face NOTIFY faceChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        YearRole,
        MonthRole,
        DayRole,
        DayOfWeekRole,
        TotalRole,
        IsLastRowRole,
        FilesRole,
        DayFileIdsRole,
        AllSelectedRole,
        StartIndexRole,
    };

    explicit GalleryListModel(QObject* parent = nullptr);

    GlobalGalleryBloc* bloc() const { return m_bloc; }
    void setBloc(GlobalGalleryBloc* bloc);
    GalleryTreeSource* source() const { return m_source; }
    void setSource(GalleryTreeSource* source);
    bool yearAndMonthHeaders() const { return m_yearAndMonthHeaders; }
    void setYearAndMonthHeaders(bool shown);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    int face() const { return m_face; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The column rule of the media grids.
    Q_INVOKABLE static int resolveColumnCount(double width);
    // The list's item count with an optional header row and the loader row of a page under way.
    Q_INVOKABLE int itemCount(bool withHeader) const;
    // The highest visible row of the view (counting the header row when there is one): asks for the
    // next page, else the next undated page, when it is one of the last two rows.
    Q_INVOKABLE void lastVisibleRow(int row, bool withHeader);
    // What the viewer opens with for a tile (a source decides what its tiles open).
    Q_INVOKABLE void openViewer(int row, int slot);

    // For tests and the benchmark: lay out from a tree without a bloc.
    void applyTree(const GalleryTree& items, const QSet<qint64>& selected);
    const QList<GalleryListItem>& items() const { return m_items; }
    std::optional<std::pair<MediaFileList, int>> viewerFilesAt(int row, int slot) const;

    // The paging decision for the last visible row: 1 next page, 2 next undated page, 0 nothing.
    static int pagingRequest(int lastVisible, int itemCount, bool hasReachedMax, bool nextPageLoading,
                             bool undatedAllowed);
    // 0 list, 1 loader, 2 empty state, 3 failure, 4 a first page that could not be loaded (the
    // gallery state's kind and flags).
    static int faceFor(int kind, bool hasItems, bool isLoading, bool isUndatedLoading, bool loadFailed = false);

signals:
    void blocChanged();
    void sourceChanged();
    void yearAndMonthHeadersChanged();
    void columnsChanged();
    void faceChanged();

private:
    void onStateChanged();
    void onSourceChanged();
    void relayout();
    void updateTo(QList<GalleryListItem> next);

    QPointer<GlobalGalleryBloc> m_bloc;
    QPointer<GalleryTreeSource> m_source;
    bool m_yearAndMonthHeaders = true;
    int m_columns = 5;
    int m_face = 1;
    GalleryTree m_tree;
    QSet<qint64> m_selected;
    QList<GalleryListItem> m_items;
};
