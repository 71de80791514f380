#include "core/design/coach_mark_keys.h"

#include <QLoggingCategory>
#include <QQmlEngine>

CoachMarkKeys& CoachMarkKeys::instance() {
    // Kept for the life of the process, like the controls' keys it hands out.
    static CoachMarkKeys* keys = new CoachMarkKeys;
    return *keys;
}

CoachMarkKeys* CoachMarkKeys::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

QStringList CoachMarkKeys::keys() const {
    return {kDesktopNav,        kDesktopSpaces, kDesktopViewSwitch, kDesktopSearch,  kMenuButton,
            kSearchButton,      kFilterButton,  kPeopleSearch,      kPeopleSort,     kPeopleDesktopSearch,
            kPeopleDesktopSort, kSearchField,   kAlbumsLayout,      kFamiliesCreate, kFamiliesTitle,
            kFamilyDetailTitle, kGeoTitle,      kProfileEdit,       kProfileAvatar, kTrashEmpty,
            kLocalSyncIndicator, kLocalDesktopBackup, kSharesAdd};
}

QQuickItem* CoachMarkKeys::itemFor(const QString& key) const {
    return m_items.value(key);
}

void CoachMarkKeys::attach(const QString& key, QQuickItem* item) {
    if (!isKey(key)) {
        qWarning("Unknown coach-mark key %s", qPrintable(key));
        return;
    }
    m_items.insert(key, item);
}

void CoachMarkKeys::detach(const QString& key, QQuickItem* item) {
    // Only the control that holds the key gives it up; a newer holder keeps it. (A holder being
    // destroyed is already null here, and so is its entry.)
    const QPointer<QQuickItem> holder = m_items.value(key);
    if (holder.isNull() || holder.data() == item)
        m_items.remove(key);
}

CoachMarkAttached::CoachMarkAttached(QObject* parent)
    : QObject(parent)
    , m_item(qobject_cast<QQuickItem*>(parent)) {}

CoachMarkAttached::~CoachMarkAttached() {
    if (!m_key.isEmpty())
        CoachMarkKeys::instance().detach(m_key, m_item);
}

void CoachMarkAttached::setKey(const QString& key) {
    if (key == m_key)
        return;
    if (!m_key.isEmpty())
        CoachMarkKeys::instance().detach(m_key, m_item);
    m_key = key;
    if (!m_key.isEmpty() && m_item)
        CoachMarkKeys::instance().attach(m_key, m_item);
    emit keyChanged();
}
