#pragma once

#include "domain/global_gallery/gallery_entities.h"
#include "domain/global_gallery/gallery_filter_model.h"

#include <QDate>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "presentation/global_gallery/global_gallery_bloc.h"

// The filter panel's private copy of the gallery filter and what the panel shows of it. Every
// control changes this copy only; the gallery hears of it through apply alone.
class GalleryFilterPanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int activeCount READ activeCount NOTIFY changed)
    Q_PROPERTY(int dateFilter READ dateFilterNumber NOTIFY changed)
    Q_PROPERTY(bool hasCustomRange READ hasCustomRange NOTIFY changed)
    Q_PROPERTY(int rangeDays READ rangeDays NOTIFY changed) // -1 without a range
    Q_PROPERTY(QString fromText READ fromText NOTIFY changed)
    Q_PROPERTY(QString toText READ toText NOTIFY changed)
    Q_PROPERTY(QVariantList weekdays READ weekdayList NOTIFY changed)
    Q_PROPERTY(bool weekdaysChipOn READ weekdaysChipOn NOTIFY changed)
    Q_PROPERTY(bool weekendsChipOn READ weekendsChipOn NOTIFY changed)
    Q_PROPERTY(bool myCollectionOnly READ myCollectionOnly NOTIFY changed)
    Q_PROPERTY(bool favouritesOnly READ favouritesOnly NOTIFY changed)
    Q_PROPERTY(bool includeHidden READ includeHidden NOTIFY changed)
    Q_PROPERTY(int chosenCategories READ chosenCategories NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ categoryRows NOTIFY changed)
    Q_PROPERTY(qint64 myTotalFiles READ myTotalFiles NOTIFY changed)
    Q_PROPERTY(bool hasMyTotalFiles READ hasMyTotalFiles NOTIFY changed)
    // The range the picker opens with, and the days it offers (1 January 2000 to today).
    Q_PROPERTY(QDate pickerStart READ pickerStart NOTIFY changed)
    Q_PROPERTY(QDate pickerEnd READ pickerEnd NOTIFY changed)
    Q_PROPERTY(QDate firstPickable READ firstPickable CONSTANT)
    Q_PROPERTY(QDate lastPickable READ today NOTIFY changed)
public:
    explicit GalleryFilterPanelState(QObject* parent = nullptr);

    void load(const GalleryFilterModel& active, const QList<GalleryCategoryEntity>& categories,
              const std::optional<GalleryStatisticsEntity>& myStatistics);
    // The loaded gallery's filter, categories and own totals.
    Q_INVOKABLE void loadFrom(GlobalGalleryBloc* bloc);
    // Hands the composed filter to the gallery.
    Q_INVOKABLE void applyTo(GlobalGalleryBloc* bloc) const;

    Q_INVOKABLE void chooseQuickFilter(int type);
    Q_INVOKABLE void chooseRange(const QDate& start, const QDate& end);
    Q_INVOKABLE void toggleWeekdaysChip() { toggleSet({1, 2, 3, 4, 5}); }
    Q_INVOKABLE void toggleWeekendsChip() { toggleSet({6, 7}); }
    Q_INVOKABLE void toggleDay(int day);
    Q_INVOKABLE void setMyCollectionOnly(bool on);
    Q_INVOKABLE void setFavouritesOnly(bool on);
    Q_INVOKABLE void setIncludeHidden(bool on);
    Q_INVOKABLE void toggleCategory(double id);
    Q_INVOKABLE bool isCategoryChosen(double id) const { return m_filter.categoryIds.count(qint64(id)) > 0; }
    // The empty filter; the panel stays open and the gallery is not told.
    Q_INVOKABLE void reset();

    const GalleryFilterModel& filter() const { return m_filter; }
    void setToday(const QDate& today);
    QDate today() const { return m_today; }

    int activeCount() const { return m_filter.activeCount(); }
    int dateFilterNumber() const { return int(m_filter.dateFilter); }
    bool hasCustomRange() const { return m_filter.customDateRange.has_value(); }
    int rangeDays() const;
    QString fromText() const;
    QString toText() const;
    QVariantList weekdayList() const;
    bool weekdaysChipOn() const { return holdsAll({1, 2, 3, 4, 5}); }
    bool weekendsChipOn() const { return holdsAll({6, 7}); }
    bool myCollectionOnly() const { return m_filter.myCollectionOnly; }
    bool favouritesOnly() const { return m_filter.favouritesOnly; }
    bool includeHidden() const { return m_filter.includeHidden; }
    int chosenCategories() const { return int(m_filter.categoryIds.size()); }
    QVariantList categoryRows() const { return m_categoryRows; }
    qint64 myTotalFiles() const { return m_myTotalFiles; }
    // The user's own total is known (its figure is shown only then).
    bool hasMyTotalFiles() const { return m_hasMyTotalFiles; }
    QDate pickerStart() const;
    QDate pickerEnd() const;
    QDate firstPickable() const { return QDate(2000, 1, 1); }

    // "5 jan 2024": English three-letter months whatever the interface language.
    static QString formatDate(const QDate& date);
    // Calendar days from start to end: a daylight-saving change inside the range changes nothing.
    static int daysBetween(const QDate& start, const QDate& end) { return int(start.daysTo(end)); }
    // Every category of the trees, each followed by its sub-categories, depth first.
    static QList<GalleryCategoryEntity> flatten(const QList<GalleryCategoryEntity>& roots);
    // The Material icon of a category slug.
    static QString iconForSlug(const QString& slug);

signals:
    void changed();

private:
    void set(GalleryFilterModel next);
    void toggleSet(const std::set<int>& days);
    bool holdsAll(const std::set<int>& days) const;

    GalleryFilterModel m_filter;
    QVariantList m_categoryRows;
    qint64 m_myTotalFiles = 0;
    bool m_hasMyTotalFiles = false;
    QDate m_today;
};
