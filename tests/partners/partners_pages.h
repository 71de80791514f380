#pragma once

// Gallery pages as the server writes them, for the partner suites: days of numbered files in the
// order given.
#include "standin_gallery.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <algorithm>
#include <vector>

namespace PartnersPages {

struct Day {
    int year = 2024;
    int month = 1;
    int day = 1;
    qint64 firstId = 1;
    int count = 1;
};

inline QJsonObject mediaJson(qint64 id) {
    const QString n = QString::number(id);
    return {{"id", id},
            {"file_hash", QStringLiteral("%1").arg(id, 64, 16, QLatin1Char('0'))},
            {"file_type", "image"},
            {"width", 800},
            {"height", 600},
            {"duration_sec", 0},
            {"shot_at", "2024-03-05T10:00:00Z"},
            {"thumb_url", "https://cdn.example/gallery/thumb/" + n},
            {"file_url", "https://cdn.example/media/" + n + "/original"},
            {"hls_url", QJsonValue::Null},
            {"clip_url", QJsonValue::Null},
            {"photo_url", "https://cdn.example/media/" + n + "/photo"},
            {"is_favorite", false},
            {"is_hidden", false}};
}

// "data" and "pagination" of one page, grouped as the stand-in groups a gallery page; totals are the
// loaded counts.
inline QJsonObject page(const QList<Day>& days, int current, int pages) {
    std::vector<StandinMediaRecord> records;
    for (const Day& d : days)
        for (int i = 0; i < d.count; ++i) {
            StandinMediaRecord r;
            r.id = d.firstId + i;
            r.shotAtSecs = QDateTime(QDate(d.year, d.month, d.day), QTime(12, 0), Qt::UTC).toSecsSinceEpoch() - i;
            records.push_back(r);
        }
    QJsonObject json = standinGalleryPage(
        qsizetype(records.size()), [&](qsizetype k) -> const StandinMediaRecord& { return records.at(size_t(k)); }, 1,
        std::max(1, int(records.size())), [](const StandinMediaRecord& r) { return mediaJson(r.id); });
    json.insert("pagination", QJsonObject{{"total", 0}, {"pages", pages}, {"current", current}, {"size", 100}});
    return json;
}

} // namespace PartnersPages
