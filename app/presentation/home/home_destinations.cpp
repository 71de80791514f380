/*
 * Holds the two fixed tables behind the home page's navigation and the functions that query them.
 * Each secondary row carries a predicate over the permissions, and visibleSecondarySections,
 * isSectionReachable and secondaryFor all ask that same predicate, so what is listed and what may
 * stay selected agree. HomeSections copies the rows into maps for QML, where a section travels as
 * its number.
 */
#include "presentation/home/home_destinations.h"

#include <QVariantMap>

// The range check relies on the enum being contiguous from gallery (0) to cleanup (10): 9 gives
// trash, while -1 and 11 give nullopt. A section numbered above cleanup is rejected until the
// upper bound is moved.
std::optional<BottomNavTabType> sectionFromNumber(int number) {
    if (number < sectionNumber(BottomNavTabType::gallery) ||
        number > sectionNumber(BottomNavTabType::cleanup))
        return std::nullopt;
    return static_cast<BottomNavTabType>(number);
}

// The order of the rows is the order primary() hands out, and it differs from the enum's: families
// (2) stands before local (1). A row fills either the icon pair or vectorAsset and leaves the
// other empty.
const QList<HomeNavDestination>& homeNavDestinations() {
    static const QList<HomeNavDestination> list{
        // One glyph per destination, outlined when not selected and filled when selected; the icon font
        // has no outlined grid or gear, so those two are vector assets.
        {BottomNavTabType::gallery,
         QStringLiteral("gallery"),
         QStringLiteral("assets/vectors/icons/grid_outline.svg"),
         QStringLiteral("assets/vectors/icons/grid_filled.svg"),
         {}},
        {BottomNavTabType::families,
         QStringLiteral("homeFamiliesLabel"),
         {},
         {},
         QStringLiteral("assets/vectors/icons/ic_family.svg")},
        {BottomNavTabType::local,
         QStringLiteral("local"),
         {},
         {},
         QStringLiteral("assets/vectors/icons/cloud_upload.svg")},
        {BottomNavTabType::profile,
         QStringLiteral("profile"),
         QStringLiteral("person_outline"),
         QStringLiteral("person_outline"),
         {}},
        {BottomNavTabType::settings,
         QStringLiteral("settings"),
         QStringLiteral("assets/vectors/icons/gear_outline.svg"),
         QStringLiteral("assets/vectors/icons/gear_filled.svg"),
         {}},
    };
    return list;
}

const QList<HomeSecondaryDestination>& homeSecondaryDestinations() {
    // Built once, on the first call, so the returned reference stays valid. The predicates capture
    // nothing and are run again for each query, so no answer from an earlier space is kept.
    static const QList<HomeSecondaryDestination> list{
        {BottomNavTabType::people, QStringLiteral("assets/vectors/icons/face.svg"),
         QStringLiteral("peopleTitle"), [](const WorkspacePermissions& p) { return p.aiEnabled(); }},
        {BottomNavTabType::geoMap, QStringLiteral("assets/vectors/icons/map_pin.svg"),
         QStringLiteral("geoMapTitle"), [](const WorkspacePermissions&) { return true; }},
        {BottomNavTabType::archived, QStringLiteral("assets/vectors/icons/folder.svg"),
         QStringLiteral("galleryArchivedTitle"),
         [](const WorkspacePermissions& p) { return p.canArchive(); }},
        {BottomNavTabType::shares, QStringLiteral("assets/vectors/icons/share.svg"),
         QStringLiteral("sharesTitle"), [](const WorkspacePermissions& p) { return p.canShare(); }},
        {BottomNavTabType::cleanup, QStringLiteral("assets/vectors/icons/sparkle.svg"),
         QStringLiteral("cleanupTitle"),
         [](const WorkspacePermissions& p) { return p.canCleanupMedia() && p.aiEnabled(); }},
        {BottomNavTabType::trash, QStringLiteral("assets/vectors/icons/trash.svg"),
         QStringLiteral("trashTitle"), [](const WorkspacePermissions& p) { return p.canDeleteClan(); }},
    };
    return list;
}

QList<BottomNavTabType> visibleSecondarySections(const WorkspacePermissions& permissions) {
    QList<BottomNavTabType> sections;
    for (const auto& destination : homeSecondaryDestinations())
        if (destination.isVisible(permissions))
            sections.append(destination.section);
    return sections;
}

// Only the secondary table is searched. A primary section, and also a number that names no
// section, such as 42, falls through to true.
bool isSectionReachable(int section, const WorkspacePermissions& permissions) {
    for (const auto& destination : homeSecondaryDestinations())
        if (sectionNumber(destination.section) == section)
            return destination.isVisible(permissions);
    return true;
}

QVariantList HomeSections::primary() const {
    QVariantList list;
    // The map keys are what QML reads by name, so renaming one breaks its readers without a
    // compile error.
    for (const auto& d : homeNavDestinations())
        list.append(QVariantMap{{QStringLiteral("section"), sectionNumber(d.section)},
                                {QStringLiteral("labelKey"), d.labelKey},
                                {QStringLiteral("icon"), d.icon},
                                {QStringLiteral("activeIcon"), d.activeIcon},
                                {QStringLiteral("asset"), d.vectorAsset}});
    return list;
}

// Returns a snapshot with no change signal of its own, so it has to be called again when the
// permissions change.
QVariantList HomeSections::secondaryFor(const WorkspacePermissions& permissions) const {
    QVariantList list;
    for (const auto& d : homeSecondaryDestinations())
        if (d.isVisible(permissions))
            list.append(QVariantMap{{QStringLiteral("section"), sectionNumber(d.section)},
                                    {QStringLiteral("labelKey"), d.labelKey},
                                    {QStringLiteral("asset"), d.vectorAsset}});
    return list;
}
