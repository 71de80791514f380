#pragma once

#include <QSet>
#include <QString>

// How the video routes answer, as a test sets it (a state of the server: server.state<...>()).
struct StandinVideoScript {
    // "hd_status" of the video information.
    QString hdStatus = QStringLiteral("none");
    // The "status" that POST "/video/{id}/request-quality" answers ("ready", "processing",
    // "not_needed" or any other text), or an error when qualityErrorStatus is set.
    QString qualityAnswer = QStringLiteral("processing");
    int qualityErrorStatus = 0;
    // Videos with a Full HD request that answered "processing": their information then says so.
    QSet<qint64> processingHd;
};
