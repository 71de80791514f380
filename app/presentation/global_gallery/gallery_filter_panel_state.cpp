/*
 * Holds a draft of the gallery filter while the panel is open. load() or loadFrom() fills the
 * draft from the active filter, the choose, toggle and set methods edit it, and applyTo() hands it
 * to the bloc, so edits have no effect on the gallery before that. Each edit builds a changed copy
 * and passes it to set(), which drops copies equal to the current draft. The category rows are for
 * display only; the chosen ids live in the filter.
 */
#include "presentation/global_gallery/gallery_filter_panel_state.h"

#include "presentation/global_gallery/global_gallery_bloc.h"

GalleryFilterPanelState::GalleryFilterPanelState(QObject* parent)
    : QObject(parent)
    , m_filter(GalleryFilterModel::defaults())
    , m_today(QDate::currentDate()) {}

// Replaces the draft, losing edits not yet applied. It emits without comparing, since the rows and
// the file total may have changed even when the filter has not.
void GalleryFilterPanelState::load(const GalleryFilterModel& active, const QList<GalleryCategoryEntity>& categories,
                                   const std::optional<GalleryStatisticsEntity>& myStatistics) {
    m_filter = active;
    m_myTotalFiles = myStatistics ? myStatistics->totalFiles : 0;
    // Tells a known total of 0 from statistics that are absent, which also give 0 above.
    m_hasMyTotalFiles = myStatistics.has_value();
    m_categoryRows.clear();
    // The tree becomes one list for the view; isChild is all that is left of the nesting in a row.
    for (const GalleryCategoryEntity& c : flatten(categories))
        m_categoryRows.append(QVariantMap{{QStringLiteral("id"), c.id},
                                          {QStringLiteral("name"), c.name},
                                          {QStringLiteral("fileCount"), c.fileCount},
                                          {QStringLiteral("isChild"), c.parentId.has_value()},
                                          {QStringLiteral("icon"), iconForSlug(c.slug)}});
    emit changed();
}

// Without a loaded bloc the draft stays as it is.
void GalleryFilterPanelState::loadFrom(GlobalGalleryBloc* bloc) {
    if (!bloc || !bloc->state().isLoaded())
        return;
    const GlobalGalleryLoaded& s = bloc->state().loaded;
    load(s.activeFilter, s.categories, s.myStatistics);
}

void GalleryFilterPanelState::applyTo(GlobalGalleryBloc* bloc) const {
    if (bloc && bloc->state().isLoaded())
        bloc->applyFilter(m_filter);
}

// The common end of all edits: picking what is already chosen emits nothing, which also stops
// bindings from going round in circles.
void GalleryFilterPanelState::set(GalleryFilterModel next) {
    if (next == m_filter)
        return;
    m_filter = std::move(next);
    emit changed();
}

// Moves the range the pickers start with when no custom range is held; the filter itself is
// untouched.
void GalleryFilterPanelState::setToday(const QDate& today) {
    m_today = today;
    emit changed();
}

void GalleryFilterPanelState::chooseQuickFilter(int type) {
    // The number comes from QML, so it is checked before the cast to the enum.
    if (type < 0 || type > int(GalleryDateFilterType::anytime))
        return;
    GalleryFilterModel::Changes c;
    c.dateFilter = static_cast<GalleryDateFilterType>(type);
    // A quick filter and a custom range exclude each other. Dropping the range needs its own flag,
    // because a field left unset in the changes keeps its old value.
    c.clearCustomDateRange = true;
    set(m_filter.copyWith(c));
}

void GalleryFilterPanelState::chooseRange(const QDate& start, const QDate& end) {
    if (!start.isValid() || !end.isValid())
        return;
    GalleryFilterModel::Changes c;
    // The two days may come in either order: 10 May and 3 May give 3 May to 10 May.
    c.customDateRange = GalleryDateRange{qMin(start, end), qMax(start, end)};
    c.dateFilter = GalleryDateFilterType::custom;
    set(m_filter.copyWith(c));
}

// True for an empty set, as there is no day to miss.
bool GalleryFilterPanelState::holdsAll(const std::set<int>& days) const {
    for (int d : days)
        if (!m_filter.weekdays.count(d))
            return false;
    return true;
}

// Switches a group of weekdays as one: if all are held they are removed, otherwise the missing
// ones are added. With only 6 held, toggling {6, 7} gives {6, 7}, and toggling again removes both.
void GalleryFilterPanelState::toggleSet(const std::set<int>& days) {
    std::set<int> next = m_filter.weekdays;
    // Decided once before the loop, so that every day of the group goes the same way.
    const bool all = holdsAll(days);
    for (int d : days) {
        if (all)
            next.erase(d);
        else
            next.insert(d);
    }
    GalleryFilterModel::Changes c;
    c.weekdays = next;
    set(m_filter.copyWith(c));
}

void GalleryFilterPanelState::toggleDay(int day) {
    if (day < 1 || day > 7)
        return;
    std::set<int> next = m_filter.weekdays;
    // erase() returns how many entries it removed, so 0 means the day was not held and has to be
    // added.
    if (!next.erase(day))
        next.insert(day);
    GalleryFilterModel::Changes c;
    c.weekdays = next;
    set(m_filter.copyWith(c));
}

void GalleryFilterPanelState::setMyCollectionOnly(bool on) {
    GalleryFilterModel::Changes c;
    c.myCollectionOnly = on;
    set(m_filter.copyWith(c));
}

void GalleryFilterPanelState::setFavouritesOnly(bool on) {
    GalleryFilterModel::Changes c;
    c.favouritesOnly = on;
    set(m_filter.copyWith(c));
}

void GalleryFilterPanelState::setIncludeHidden(bool on) {
    GalleryFilterModel::Changes c;
    c.includeHidden = on;
    set(m_filter.copyWith(c));
}

// QML passes the id as a double; it is cast back to the integer the set holds. An id that is not
// among the category rows is not refused.
void GalleryFilterPanelState::toggleCategory(double id) {
    std::set<qint64> next = m_filter.categoryIds;
    if (!next.erase(qint64(id)))
        next.insert(qint64(id));
    GalleryFilterModel::Changes c;
    c.categoryIds = next;
    set(m_filter.copyWith(c));
}

void GalleryFilterPanelState::reset() {
    set(GalleryFilterModel{});
}

// -1 means that no custom range is held.
int GalleryFilterPanelState::rangeDays() const {
    return m_filter.customDateRange ? daysBetween(m_filter.customDateRange->start, m_filter.customDateRange->end)
                                    : -1;
}

QString GalleryFilterPanelState::fromText() const {
    return m_filter.customDateRange ? formatDate(m_filter.customDateRange->start) : QStringLiteral("—");
}

QString GalleryFilterPanelState::toText() const {
    return m_filter.customDateRange ? formatDate(m_filter.customDateRange->end) : QStringLiteral("—");
}

// The set is ordered, so the days come out ascending whatever order they were chosen in.
QVariantList GalleryFilterPanelState::weekdayList() const {
    QVariantList out;
    for (int d : m_filter.weekdays)
        out.append(d);
    return out;
}

// The held range, else the last 14 calendar days.
QDate GalleryFilterPanelState::pickerStart() const {
    return m_filter.customDateRange ? m_filter.customDateRange->start : m_today.addDays(-14);
}

// With no range held and 20 May as today, the pickers start at 6 May and 20 May.
QDate GalleryFilterPanelState::pickerEnd() const {
    return m_filter.customDateRange ? m_filter.customDateRange->end : m_today;
}

QString GalleryFilterPanelState::formatDate(const QDate& date) {
    static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    // Must come before the table lookup: an invalid date has month 0, which would index before the
    // first entry.
    if (!date.isValid())
        return QStringLiteral("—");
    // The month names are fixed and do not follow the locale: 5 March 2024 gives "5 mar 2024".
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

// Puts each category directly before its descendants, at any depth: A with children B and C,
// followed by D, gives A, B, C, D. The order of siblings is kept.
QList<GalleryCategoryEntity> GalleryFilterPanelState::flatten(const QList<GalleryCategoryEntity>& roots) {
    QList<GalleryCategoryEntity> out;
    for (const GalleryCategoryEntity& c : roots) {
        out.append(c);
        out.append(flatten(c.children));
    }
    return out;
}

// The match is exact and case-sensitive; a slug not in the table gets the "label" icon. The table
// is built on the first call and shared afterwards.
QString GalleryFilterPanelState::iconForSlug(const QString& slug) {
    static const QHash<QString, QString> icons{
        {QStringLiteral("people"), QStringLiteral("face")},      {QStringLiteral("faces"), QStringLiteral("face")},
        {QStringLiteral("person"), QStringLiteral("face")},      {QStringLiteral("animals"), QStringLiteral("pets")},
        {QStringLiteral("pets"), QStringLiteral("pets")},        {QStringLiteral("docs"), QStringLiteral("description")},
        {QStringLiteral("documents"), QStringLiteral("description")},
        {QStringLiteral("nature"), QStringLiteral("eco")},       {QStringLiteral("mountains"), QStringLiteral("terrain")},
        {QStringLiteral("food"), QStringLiteral("restaurant")},  {QStringLiteral("travel"), QStringLiteral("flight")},
        {QStringLiteral("city"), QStringLiteral("location_city")}, {QStringLiteral("cars"), QStringLiteral("directions_car")}};
    return icons.value(slug, QStringLiteral("label"));
}
