/*
 * Answers searches over the media of one space. A request is resolved to a scope, each visible
 * medium gets a string of words built from its caption, description, people and place, and
 * standinSearchMatches tests the query against that string and the year. Captions are not stored:
 * they are computed from the id, so the same medium has the same caption on each call. The hits
 * are collected in full first, because the answer carries their total next to one page of them.
 */
#include "standin_search.h"

#include "standin_access.h"
#include "standin_auth.h"
#include "standin_media.h"
#include "standin_media_store.h"
#include "standin_people.h"
#include "standin_places.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {
// Captions pick from both tables by index, so reordering or resizing either one changes the
// captions of existing ids.
const char* const kPlaces[] = {"Lisbon", "Kyoto", "Oslo", "Cairo", "Lima", "Dublin", "Quebec", "Hobart"};
const char* const kSubjects[] = {"harbour", "sunset", "market", "bridge", "garden", "portrait",
                                 "beach",   "mountain", "street", "festival", "cathedral", "forest"};
constexpr quint32 kPlaceCount = sizeof(kPlaces) / sizeof(kPlaces[0]);
constexpr quint32 kSubjectCount = sizeof(kSubjects) / sizeof(kSubjects[0]);

// Spreads neighbouring ids over the whole 32-bit range, so that media added one after another get
// unlike captions. 0 stays 0.
quint32 mix(quint64 value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    return quint32(value);
}

// The names of a space's people by id (every name a person goes by).
QHash<qint64, QString> peopleNames(StandinServer& server, qint64 space) {
    QHash<qint64, QString> names;
    // People of other spaces are left out, so their names cannot lead to a hit here.
    for (const StandinPerson& p : server.state<StandinPeopleStore>().people) {
        if (p.space != space)
            continue;
        QStringList all{p.name};
        if (p.nameRu)
            all << *p.nameRu;
        if (p.nameEn)
            all << *p.nameEn;
        names.insert(p.id, all.join(u' ').trimmed());
    }
    return names;
}

// The words a medium is found by: its caption, its description, the names of the people on it and
// of the place it was taken at.
QString searchWords(const StandinMediaStore& store, const QHash<qint64, QString>& people,
                    const StandinMediaRecord& r) {
    QStringList words{standinSearchCaption(r.id)};
    if (const StandinMediaExtra* extra = store.extraOf(r.id)) {
        if (!extra->description.isEmpty())
            words << extra->description;
        // A person missing from the map adds an empty string, which the split in
        // standinSearchMatches drops.
        for (const qint64 person : extra->people)
            words << people.value(person);
    }
    if (r.hasLocation())
        if (const StandinPlace* place = standinPlaceNear(r.latitude, r.longitude))
            words << QString::fromUtf8(place->name) << QString::fromUtf8(place->state)
                  << QString::fromUtf8(place->country);
    return words.join(u' ');
}

StandinReply searchAnswer(StandinServer& server, const StandinScope& scope, const StandinRequest& request) {
    const QJsonObject body = request.object();
    const QString text = body.value(QStringLiteral("q")).toString();
    // A missing page, or one that is no number, becomes 1, as do 0 and negative pages. per_page is
    // held to 1..500, so 0 gives 1 and 9000 gives 500.
    const int page = std::max(1, body.value(QStringLiteral("page")).toInt(1));
    const int perPage = std::clamp(body.value(QStringLiteral("per_page")).toInt(60), 1, 500);
    auto& store = server.state<StandinMediaStore>();
    const QHash<qint64, QString> people = peopleNames(server, scope.space);
    // Points into the store's own records, so nothing may add or remove media before the answer is
    // built.
    QList<const StandinMediaRecord*> hits;
    if (!text.trimmed().isEmpty())
        for (const StandinMediaRecord& r : store.space(scope.space)) {
            // stackId 0 means no stack, and a stack's primary carries its own id there; the other
            // members are skipped.
            if (r.trashed() || r.archived || (r.stackId != 0 && r.stackId != r.id))
                continue;
            const int year = r.shotAtSecs != 0 ? r.date().year() : 0;
            if (standinSearchMatches(searchWords(store, people, r), text, year))
                hits.append(&r);
        }
    const QString base = standinBaseOf(request);
    const StandinMediaRights rights = standinRightsOf(server, scope);
    QJsonArray items;
    // Page 3 with 60 per page starts at index 120 and ends before 180. Widening before the
    // multiplication keeps a huge page number from overflowing int; a page past the end has no
    // items but still the full total.
    const qsizetype first = qsizetype(page - 1) * perPage;
    for (qsizetype i = first; i < hits.size() && i < first + perPage; ++i)
        items.append(standinMediaJson(store, *hits.at(i), base, rights));
    return StandinReply::json(QJsonObject{{QStringLiteral("items"), items},
                                          {QStringLiteral("total"), qint64(hits.size())},
                                          {QStringLiteral("page"), page},
                                          {QStringLiteral("per_page"), perPage}});
}
} // namespace

// Splits one hash into three choices. For h = 100: 100 % 8 = 4 is "Lima", 100 / 8 = 12 and 12 % 12
// = 0 is "harbour", 100 / 96 = 1 moves on by 1 + 1 to "market". The step from the first subject is
// 1 to 11 out of 12, so it cannot come back to the same word.
QString standinSearchCaption(qint64 mediaId) {
    const quint32 h = mix(quint64(mediaId));
    const quint32 first = (h / kPlaceCount) % kSubjectCount;
    // The second subject is another one than the first.
    const quint32 second = (first + 1 + (h / (kPlaceCount * kSubjectCount)) % (kSubjectCount - 1)) % kSubjectCount;
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(kPlaces[h % kPlaceCount]), QLatin1String(kSubjects[first]),
             QLatin1String(kSubjects[second]));
}

bool standinSearchMatches(const QString& words, const QString& text, int year) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList wanted = text.split(blanks, Qt::SkipEmptyParts);
    // Needed because all_of is true for an empty list, which would make a blank text find
    // everything.
    if (wanted.isEmpty())
        return false;
    const QStringList known = words.split(blanks, Qt::SkipEmptyParts);
    return std::all_of(wanted.cbegin(), wanted.cend(), [&known, year](const QString& w) {
        bool number = false;
        const int asked = w.toInt(&number);
        // A number that is not the year is still tried as part of a word below.
        if (number && year != 0 && asked == year)
            return true;
        // The known word has to contain the asked one: "harb" finds "harbour", but "harbours" does
        // not.
        return std::any_of(known.cbegin(), known.cend(),
                           [&w](const QString& word) { return word.contains(w, Qt::CaseInsensitive); });
    });
}

void registerSearchRoutes(StandinServer& server) {
    StandinServer* s = &server;
    // One handler serves both addresses: standinScope works out the space from the request, or
    // fills in the refusal to send instead.
    const auto handler = [s](const StandinRequest& r, StandinAccount& account) {
        StandinReply refusal;
        const auto scope = standinScope(*s, r, account, &refusal);
        return scope ? searchAnswer(*s, *scope, r) : refusal;
    };
    server.route("POST", QStringLiteral("/search"), standinAuthed(server, handler));
    server.route("POST", QStringLiteral("/families/{family}/search"), standinAuthed(server, handler));
}
