/*
 * Declares plain value structs that mirror the JSON of the profile endpoints, each with a
 * fromJson() reader and a toJson() writer. ProfileMeResponse nests the user, stats and storage
 * records, and the profile repository maps them on to domain entities.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Wire records of the profile endpoints. A key present with another JSON kind makes the reply
// unreadable (DecodeError); numbers are truncated to whole numbers.
struct ProfileUserModel {
    qint64 id = 0;
    QString username;
    QString email;
    qint64 registeredAt = 0; // seconds since the epoch
    // Unset when the key is missing or null, whereas a missing username or email becomes an empty
    // text.
    std::optional<QString> role;
    std::optional<QString> language;
    bool aiEnabled = true;
    static ProfileUserModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct ProfileStatsModel {
    qint64 totalFiles = 0;
    qint64 totalPhotos = 0;
    qint64 totalVideos = 0;
    qint64 totalYears = 0;
    qint64 favoritesCount = 0;
    qint64 peopleCount = 0;
    qint64 sharesCount = 0;
    static ProfileStatsModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct ProfileStorageModel {
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;
    static ProfileStorageModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct ProfileMeResponse {
    bool success = false;
    ProfileUserModel user;
    ProfileStatsModel stats;
    ProfileStorageModel storage;
    static ProfileMeResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct ProfileActivityModel {
    // Stays 0 when the reply names no year; the repository then puts in the current one.
    qint64 year = 0;
    // One count per month in list order, with length and sign as sent.
    QList<qint64> monthlyAdded;
    static ProfileActivityModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct SetUserAiResponse {
    bool success = false;
    bool aiEnabled = true;
    static SetUserAiResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
