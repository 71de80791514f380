#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The named anchors that coach marks point at. One registry for the process, made on first use; a
// control joins it with `CoachMark.key: CoachMarkKeys.desktopCoachNavKey`, and a screen's help button
// lists the same keys. A key names one live control at a time (the newest one that joined).
class CoachMarkKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString desktopCoachNavKey MEMBER kDesktopNav CONSTANT)
    Q_PROPERTY(QString desktopCoachSpacesKey MEMBER kDesktopSpaces CONSTANT)
    Q_PROPERTY(QString desktopCoachViewSwitchKey MEMBER kDesktopViewSwitch CONSTANT)
    Q_PROPERTY(QString desktopCoachSearchKey MEMBER kDesktopSearch CONSTANT)
    Q_PROPERTY(QString menuButtonKey MEMBER kMenuButton CONSTANT)
    Q_PROPERTY(QString searchButtonKey MEMBER kSearchButton CONSTANT)
    Q_PROPERTY(QString filterButtonKey MEMBER kFilterButton CONSTANT)
    // The people app bar and the people desktop header each have their own search and sort keys.
    Q_PROPERTY(QString peopleSearchKey MEMBER kPeopleSearch CONSTANT)
    Q_PROPERTY(QString peopleSortKey MEMBER kPeopleSort CONSTANT)
    Q_PROPERTY(QString peopleDesktopSearchKey MEMBER kPeopleDesktopSearch CONSTANT)
    Q_PROPERTY(QString peopleDesktopSortKey MEMBER kPeopleDesktopSort CONSTANT)
    Q_PROPERTY(QString searchFieldKey MEMBER kSearchField CONSTANT)
    Q_PROPERTY(QString albumsLayoutKey MEMBER kAlbumsLayout CONSTANT)
    Q_PROPERTY(QString familiesCreateKey MEMBER kFamiliesCreate CONSTANT)
    Q_PROPERTY(QString familiesTitleKey MEMBER kFamiliesTitle CONSTANT)
    Q_PROPERTY(QString familyDetailTitleKey MEMBER kFamilyDetailTitle CONSTANT)
    Q_PROPERTY(QString geoTitleKey MEMBER kGeoTitle CONSTANT)
    Q_PROPERTY(QString profileEditKey MEMBER kProfileEdit CONSTANT)
    Q_PROPERTY(QString profileAvatarKey MEMBER kProfileAvatar CONSTANT)
    Q_PROPERTY(QString trashEmptyKey MEMBER kTrashEmpty CONSTANT)
    Q_PROPERTY(QString localSyncIndicatorKey MEMBER kLocalSyncIndicator CONSTANT)
    Q_PROPERTY(QString localDesktopBackupKey MEMBER kLocalDesktopBackup CONSTANT)
    Q_PROPERTY(QString sharesAddKey MEMBER kSharesAdd CONSTANT)
public:
    static CoachMarkKeys& instance();
    static CoachMarkKeys* create(class QQmlEngine*, class QJSEngine*);

    // Every key there is, in a fixed order.
    QStringList keys() const;
    bool isKey(const QString& key) const { return keys().contains(key); }
    // The control that carries the key now, if any.
    Q_INVOKABLE QQuickItem* itemFor(const QString& key) const;

    void attach(const QString& key, QQuickItem* item);
    void detach(const QString& key, QQuickItem* item);

private:
    CoachMarkKeys() = default;

    QString kDesktopNav = QStringLiteral("desktopCoachNavKey");
    QString kDesktopSpaces = QStringLiteral("desktopCoachSpacesKey");
    QString kDesktopViewSwitch = QStringLiteral("desktopCoachViewSwitchKey");
    QString kDesktopSearch = QStringLiteral("desktopCoachSearchKey");
    QString kMenuButton = QStringLiteral("menuButtonKey");
    QString kSearchButton = QStringLiteral("searchButtonKey");
    QString kFilterButton = QStringLiteral("filterButtonKey");
    QString kPeopleSearch = QStringLiteral("peopleAppBar/peopleSearchKey");
    QString kPeopleSort = QStringLiteral("peopleAppBar/peopleSortKey");
    QString kPeopleDesktopSearch = QStringLiteral("peopleDesktopHeader/peopleSearchKey");
    QString kPeopleDesktopSort = QStringLiteral("peopleDesktopHeader/peopleSortKey");
    QString kSearchField = QStringLiteral("searchFieldKey");
    QString kAlbumsLayout = QStringLiteral("albumsLayoutKey");
    QString kFamiliesCreate = QStringLiteral("familiesCreateKey");
    QString kFamiliesTitle = QStringLiteral("familiesTitleKey");
    QString kFamilyDetailTitle = QStringLiteral("familyDetailTitleKey");
    QString kGeoTitle = QStringLiteral("geoTitleKey");
    QString kProfileEdit = QStringLiteral("profileEditKey");
    QString kProfileAvatar = QStringLiteral("profileAvatarKey");
    QString kTrashEmpty = QStringLiteral("trashEmptyKey");
    QString kLocalSyncIndicator = QStringLiteral("localGalleryAppBar/syncIndicatorKey");
    QString kLocalDesktopBackup = QStringLiteral("localDesktopBackupKey");
    QString kSharesAdd = QStringLiteral("sharesAddKey");

    QHash<QString, QPointer<QQuickItem>> m_items;
};

// The attached `CoachMark.key` of a control.
class CoachMarkAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
public:
    explicit CoachMarkAttached(QObject* parent);
    ~CoachMarkAttached() override;
    QString key() const { return m_key; }
    void setKey(const QString& key);
signals:
    void keyChanged();

private:
    QQuickItem* m_item; // the control, compared only (it may be going away)
    QString m_key;
};

class CoachMark : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CoachMark is an attached property: CoachMark.key")
    QML_ATTACHED(CoachMarkAttached)
public:
    static CoachMarkAttached* qmlAttachedProperties(QObject* object) { return new CoachMarkAttached(object); }
};
