/*
 * Fills the demo account's library when the server's seeds run. Media is generated for the
 * personal space and for up to three family spaces, then sorted into albums by filters over what
 * was generated, so a space's media has to exist before its albums are filled. An account that is
 * missing or already has a family is left alone. The two library sizes come from the environment,
 * and a summary line goes to standard output at the end.
 */
#include "standin_demo.h"

#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_store.h"

#include <QTextStream>

#include <cmath>

namespace {

// The LL suffix makes every product 64-bit; 7 GiB would not fit a 32-bit int.
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// A value that is unset, not a number or under the minimum gives the fallback and is not clamped:
// QUILLANE_STANDIN_YEARS=0 means 20 years, not 1, while QUILLANE_STANDIN_MEDIA=0 is accepted as 0.
int envCount(const char* name, int fallback, int minimum) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= minimum ? value : fallback;
}

// An album of the media of a space that pass `pick`, up to `limit`, taken newest first.
template <typename Pick>
void fillAlbum(StandinMediaStore& media, StandinAlbum& album, qint64 space, int limit, Pick pick) {
    const QVector<StandinMediaRecord>& list = media.space(space);
    int taken = 0;
    // Added oldest first, so the newest addition is the newest medium.
    QList<qint64> ids;
    // Relies on the space's list being ordered newest first. The limit is tested after an item is
    // taken, so it has to be at least 1.
    for (const StandinMediaRecord& r : list) {
        if (r.trashed() || r.archived || !pick(r))
            continue;
        ids.append(r.id);
        if (++taken >= limit)
            break;
    }
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        media.addToAlbum(album.id, *it);
}

// A box in degrees, not a distance: 38.72 matches latitudes between 38.52 and 38.92. Media without
// a location is ruled out first, so unset coordinates can't match.
bool near(const StandinMediaRecord& r, float lat, float lon) {
    return r.hasLocation() && std::fabs(r.latitude - lat) < 0.2f && std::fabs(r.longitude - lon) < 0.2f;
}

// 0 stands for an unknown capture time and equals no year the albums ask for.
int yearOf(const StandinMediaRecord& r) {
    return r.shotAtSecs ? r.date().year() : 0;
}

} // namespace

void registerDemoSeed(StandinServer& server) {
    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        auto& families = seeded.state<StandinFamiliesStore>();
        auto& media = seeded.state<StandinMediaStore>();
        auto& albums = seeded.state<StandinAlbumsStore>();
        // Must come before seedFor, after which this test could no longer tell a fresh account
        // from a seeded one.
        if (!demo || !families.familiesOf(demo->id).isEmpty())
            return;
        const int count = envCount("QUILLANE_STANDIN_MEDIA", 100000, 0);
        const int years = envCount("QUILLANE_STANDIN_YEARS", 20, 1);
        const QDate today = QDate::currentDate();

        families.seedFor(demo->id);
        // A fixed figure of 7 1/3 GiB (7874106709 bytes), not a sum over the generated media.
        demo->usedBytes = 7LL * kGiB + kGiB / 3;

        // The personal library.
        const qint64 personal = media.personalSpace(demo->id);
        media.generate(personal, count, today, years, 1, true);
        const int newestYear = today.year();
        // The returned reference is used up by one fillAlbum call before the next album is added.
        const auto personalAlbum = [&](const QString& name) -> StandinAlbum& {
            return albums.addPersonal(demo->id, name);
        };
        albums.addPersonal(demo->id, QStringLiteral("My Archive"), true);
        fillAlbum(media, personalAlbum(QStringLiteral("Lisbon weekends")), personal, 120,
                  [](const StandinMediaRecord& r) { return near(r, 38.72f, -9.14f); });
        fillAlbum(media, personalAlbum(QStringLiteral("Kyoto")), personal, 150,
                  [](const StandinMediaRecord& r) { return near(r, 35.01f, 135.77f); });
        fillAlbum(media, personalAlbum(QStringLiteral("Iceland road trip")), personal, 90,
                  [](const StandinMediaRecord& r) { return near(r, 64.15f, -21.94f); });
        // Last year's summer, June to August: a run in 2025 names it "Summer 2024". The year is
        // compared first, so date() is not asked for media without a capture time.
        fillAlbum(media, personalAlbum(QStringLiteral("Summer %1").arg(newestYear - 1)), personal, 200,
                  [newestYear](const StandinMediaRecord& r) {
                      return yearOf(r) == newestYear - 1 && r.date().month() >= 6 && r.date().month() <= 8;
                  });
        fillAlbum(media, personalAlbum(QStringLiteral("Favourites")), personal, 300,
                  [](const StandinMediaRecord& r) { return r.favorite; });
        fillAlbum(media, personalAlbum(QStringLiteral("Clips")), personal, 80,
                  [](const StandinMediaRecord& r) { return r.video; });
        personalAlbum(QStringLiteral("Birthdays")); // empty on purpose

        // The families: own (owner), editing and viewing, each with media and albums.
        const auto mine = families.familiesOf(demo->id);
        const int sizes[] = {4000, 2500, 1500};
        // The cap of 3 keeps `i` inside `sizes`, and the third generate argument shrinks with it:
        // 6, 5, 4.
        for (qsizetype i = 0; i < mine.size() && i < 3; ++i) {
            const qint64 familyId = mine.at(i)->id;
            const qint64 space = StandinMediaStore::familySpace(familyId);
            media.generate(space, sizes[i], today, 6 - int(i), quint32(100 + familyId), true);
            StandinAlbum& general = albums.addFamily(familyId, QStringLiteral("General"), true);
            // The family the account owns shows its default album with pictures.
            if (mine.at(i)->roles.value(demo->id) == u"owner")
                fillAlbum(media, general, space, 24, [](const StandinMediaRecord&) { return true; });
            fillAlbum(media, albums.addFamily(familyId, QStringLiteral("Holidays")), space, 80,
                      [](const StandinMediaRecord& r) { return r.hasLocation(); });
            // The opposite location test to "Holidays", so the two albums share no media.
            fillAlbum(media, albums.addFamily(familyId, QStringLiteral("Everyday")), space, 60,
                      [](const StandinMediaRecord& r) { return !r.hasLocation() && !r.video; });
        }

        // Runs after `mine` was read, so families added here get none of the albums above and are
        // not in the printed line.
        seedEvacuationFamilies(seeded, demo->id);

        QTextStream out(stdout);
        out << "demo library: " << count << " media over " << years
            << " years for demo@quillane.test; families:";
        for (const StandinFamily* family : mine)
            out << " " << family->name << " (" << family->roles.value(demo->id) << ")";
        out << "\n";
        out.flush();
    });
}
