#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One medium of the public link endpoint's answer. Strict: a value of another JSON kind than the
// reader expects fails the whole answer (DecodeError).
struct PublicShareItem {
    qint64 id = 0;
    QString fileType = QStringLiteral("image");
    qint64 width = 0;
    qint64 height = 0;
    double durationSec = 0; // as sent, unrounded
    std::optional<QString> shotAt;
    std::optional<QString> thumbUrl;
    std::optional<QString> originalUrl;

    static PublicShareItem fromJson(const QJsonObject& json);
};

// The body of GET "/public/share/{publicId}"; "public_id", "target_type" and "has_password" are
// checked for their kind and not kept.
struct PublicShareResponse {
    bool allowDownload = false;
    QList<PublicShareItem> items;

    static PublicShareResponse fromJson(const QJsonObject& json);
};
