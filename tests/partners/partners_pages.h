#pragma once

// Gallery pages as the server writes them, for the partner suites: days of numbered files grouped by
// year and month in the order given.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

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

// "data" and "pagination" of one page; totals are the loaded counts.
inline QJsonObject page(const QList<Day>& days, int current, int pages) {
    QJsonArray data;
    QJsonObject year, month;
    QJsonArray months, dayList;
    int curYear = -1, curMonth = -1;
    qint64 yearTotal = 0, monthTotal = 0;
    const auto closeMonth = [&] {
        if (curMonth < 0)
            return;
        months.append(QJsonObject{{"month", curMonth}, {"total_files", monthTotal}, {"days", dayList}});
        dayList = {};
        monthTotal = 0;
        curMonth = -1;
    };
    const auto closeYear = [&] {
        closeMonth();
        if (curYear < 0)
            return;
        data.append(QJsonObject{{"year", curYear}, {"total_files", yearTotal}, {"months", months}});
        months = {};
        yearTotal = 0;
        curYear = -1;
    };
    for (const Day& d : days) {
        if (d.year != curYear) {
            closeYear();
            curYear = d.year;
        }
        if (d.month != curMonth) {
            closeMonth();
            curMonth = d.month;
        }
        QJsonArray files;
        for (int i = 0; i < d.count; ++i)
            files.append(mediaJson(d.firstId + i));
        dayList.append(QJsonObject{{"day", d.day}, {"day_of_week", "2"}, {"total_files", d.count}, {"files", files}});
        monthTotal += d.count;
        yearTotal += d.count;
    }
    closeYear();
    return {{"data", data}, {"pagination", QJsonObject{{"total", 0}, {"pages", pages}, {"current", current}, {"size", 100}}}};
}

} // namespace PartnersPages
