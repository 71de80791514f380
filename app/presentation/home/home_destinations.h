#pragma once

#include "presentation/workspace/workspace_permissions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The sections of the home page; the number is both the index and what the menu state keeps.
enum class BottomNavTabType {
    gallery = 0,
    local = 1,
    families = 2,
    profile = 3,
    settings = 4,
    people = 5,
    geoMap = 6,
    archived = 7,
    shares = 8,
    trash = 9,
    cleanup = 10,
};

constexpr int sectionNumber(BottomNavTabType section) {
    return static_cast<int>(section);
}
std::optional<BottomNavTabType> sectionFromNumber(int number);

// A primary destination of the rail. With a vector asset the asset is drawn instead of the two icons
// (icon font glyph names).
struct HomeNavDestination {
    BottomNavTabType section;
    QString labelKey; // catalogue key
    QString icon;       // an icon-font glyph name, or a vector asset ("assets/vectors/…")
    QString activeIcon; // the same, when selected
    QString vectorAsset; // drawn instead of the two icons in both states
};

// A secondary destination: shown only when its predicate allows it in the current space.
struct HomeSecondaryDestination {
    BottomNavTabType section;
    QString vectorAsset;
    QString labelKey;
    std::function<bool(const WorkspacePermissions&)> isVisible;
};

const QList<HomeNavDestination>& homeNavDestinations();
const QList<HomeSecondaryDestination>& homeSecondaryDestinations();
// The secondary sections offered under these permissions, in list order.
QList<BottomNavTabType> visibleSecondarySections(const WorkspacePermissions& permissions);
// False only for a secondary section the permissions hide; primary sections are always reachable.
bool isSectionReachable(int section, const WorkspacePermissions& permissions);

// The view shown in the content area for a section (the table in home_section_pages.cpp).
QUrl homeSectionPage(int section);

// The destination tables and section pages for QML.
class HomeSections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList primary READ primary CONSTANT)
    Q_PROPERTY(int defaultSection READ defaultSection CONSTANT)
public:
    using QObject::QObject;
    QVariantList primary() const;
    int defaultSection() const { return sectionNumber(BottomNavTabType::gallery); }
    // {section, labelKey, asset} of the secondary destinations allowed by `permissions`.
    Q_INVOKABLE QVariantList secondaryFor(const WorkspacePermissions& permissions) const;
    Q_INVOKABLE QUrl pageFor(int section) const { return homeSectionPage(section); }
};

// The phone layout's drawer scope. The home page always uses the desktop layout, so no drawer is ever
// installed: screens that ask get "not available" and opening does nothing.
class HomeDrawerScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE bool isAvailable(QObject* place = nullptr) const {
        Q_UNUSED(place);
        return false;
    }
    Q_INVOKABLE void open(QObject* place = nullptr) const { Q_UNUSED(place); }
};
