/*
 * Maps a section number to the QML page shown for it. The number is first checked by
 * sectionFromNumber and then looked up in a table built once, with the gallery as the fallback.
 */
#include "presentation/home/home_destinations.h"

#include <QMap>

namespace {
// The path is relative to the presentation folder in the Qt resources.
QUrl page(const char* path) {
    return QUrl(QStringLiteral("qrc:/Quillane/presentation/") + QLatin1String(path));
}

// The desktop content of each section. A section's screen replaces its row when it lands, e.g.
// {BottomNavTabType::trash, page("trash/TrashPage.qml")}. Sections without a row show the gallery.
const QMap<BottomNavTabType, QUrl>& sectionPages() {
    static const QMap<BottomNavTabType, QUrl> table{
        {BottomNavTabType::gallery, page("global_gallery/GallerySection.qml")},
        {BottomNavTabType::local, page("local_gallery/LocalGallerySection.qml")},
        {BottomNavTabType::families, page("families_entry/FamiliesSection.qml")},
        {BottomNavTabType::profile, page("profile/ProfileSection.qml")},
        {BottomNavTabType::settings, page("settings/SettingsPage.qml")},
        {BottomNavTabType::people, page("people/PeopleSection.qml")},
        {BottomNavTabType::geoMap, page("geo_map/GeoMapPage.qml")},
        {BottomNavTabType::archived, page("global_gallery/ArchivedGalleryPage.qml")},
        {BottomNavTabType::shares, page("shares/SharesPage.qml")},
        {BottomNavTabType::trash, page("trash/TrashPage.qml")},
        {BottomNavTabType::cleanup, page("cleanup/CleanupPage.qml")},
    };
    return table;
}
} // namespace

// For example, 7 gives the archived gallery page, while 11 is no section and gives the gallery.
QUrl homeSectionPage(int section) {
    const auto tab = sectionFromNumber(section);
    const auto& table = sectionPages();
    if (tab && table.contains(*tab))
        return table.value(*tab);
    // The gallery row must stay in the table: without it this returns an empty QUrl.
    return table.value(BottomNavTabType::gallery);
}
