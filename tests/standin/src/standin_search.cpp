#include "standin_search.h"

#include "standin_access.h"
#include "standin_auth.h"
#include "standin_media.h"
#include "standin_media_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {
const char* const kPlaces[] = {"Lisbon", "Kyoto", "Oslo", "Cairo", "Lima", "Dublin", "Quebec", "Hobart"};
const char* const kSubjects[] = {"harbour", "sunset", "market", "bridge", "garden", "portrait",
                                 "beach",   "mountain", "street", "festival", "cathedral", "forest"};
constexpr quint32 kPlaceCount = sizeof(kPlaces) / sizeof(kPlaces[0]);
constexpr quint32 kSubjectCount = sizeof(kSubjects) / sizeof(kSubjects[0]);

quint32 mix(quint64 value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    return quint32(value);
}

StandinReply searchAnswer(StandinServer& server, const StandinScope& scope, const StandinRequest& request) {
    const QJsonObject body = request.object();
    const QString text = body.value(QStringLiteral("q")).toString();
    const int page = std::max(1, body.value(QStringLiteral("page")).toInt(1));
    const int perPage = std::clamp(body.value(QStringLiteral("per_page")).toInt(60), 1, 500);
    auto& store = server.state<StandinMediaStore>();
    QList<const StandinMediaRecord*> hits;
    if (!text.trimmed().isEmpty())
        for (const StandinMediaRecord& r : store.space(scope.space)) {
            if (r.trashed() || r.archived || (r.stackId != 0 && r.stackId != r.id))
                continue;
            const StandinMediaExtra* extra = store.extraOf(r.id);
            const QString words = extra && !extra->description.isEmpty()
                                      ? standinSearchCaption(r.id) + u' ' + extra->description
                                      : standinSearchCaption(r.id);
            if (standinSearchMatches(words, text))
                hits.append(&r);
        }
    const QString base = standinBaseOf(request);
    const StandinMediaRights rights = standinRightsOf(server, scope);
    QJsonArray items;
    const qsizetype first = qsizetype(page - 1) * perPage;
    for (qsizetype i = first; i < hits.size() && i < first + perPage; ++i)
        items.append(standinMediaJson(store, *hits.at(i), base, rights));
    return StandinReply::json(QJsonObject{{QStringLiteral("items"), items},
                                          {QStringLiteral("total"), qint64(hits.size())},
                                          {QStringLiteral("page"), page},
                                          {QStringLiteral("per_page"), perPage}});
}
} // namespace

QString standinSearchCaption(qint64 mediaId) {
    const quint32 h = mix(quint64(mediaId));
    const quint32 first = (h / kPlaceCount) % kSubjectCount;
    // The second subject is another one than the first.
    const quint32 second = (first + 1 + (h / (kPlaceCount * kSubjectCount)) % (kSubjectCount - 1)) % kSubjectCount;
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(kPlaces[h % kPlaceCount]), QLatin1String(kSubjects[first]),
             QLatin1String(kSubjects[second]));
}

bool standinSearchMatches(const QString& caption, const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList wanted = text.split(blanks, Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return false;
    const QStringList words = caption.split(blanks, Qt::SkipEmptyParts);
    return std::all_of(wanted.cbegin(), wanted.cend(), [&words](const QString& w) {
        return std::any_of(words.cbegin(), words.cend(),
                           [&w](const QString& word) { return word.contains(w, Qt::CaseInsensitive); });
    });
}

void registerSearchRoutes(StandinServer& server) {
    StandinServer* s = &server;
    const auto handler = [s](const StandinRequest& r, StandinAccount& account) {
        StandinReply refusal;
        const auto scope = standinScope(*s, r, account, &refusal);
        return scope ? searchAnswer(*s, *scope, r) : refusal;
    };
    server.route("POST", QStringLiteral("/search"), standinAuthed(server, handler));
    server.route("POST", QStringLiteral("/families/{family}/search"), standinAuthed(server, handler));
}
