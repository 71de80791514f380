/*
 * Models the signed-in user's profile as plain values: identity, role, storage figures and, when
 * present, a year of activity. The defaults describe a profile about which nothing is known yet,
 * and profileRoleFromCode turns the server's text into the role.
 */
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Here unknown is a real state, used for a missing or unfamiliar code, so a switch over roles has
// to handle it.
enum class ProfileRole { user, admin, owner, unknown };

struct StowenStatsEntity {
    qint64 totalFiles = 0;
    qint64 totalVideos = 0;
    qint64 favorites = 0;
    qint64 people = 0;
    qint64 shares = 0;
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0; // 0 or less: no limit
    bool operator==(const StowenStatsEntity&) const = default;
};

// One year of additions, January first.
struct StowenActivityEntity {
    int year = 0;
    // The braces set all twelve months to zero. Indexes start at 0, so March is monthlyAdded[2].
    std::array<qint64, 12> monthlyAdded{};
    // Summed on each call rather than stored, so it cannot drift from the months.
    qint64 totalAdded() const {
        qint64 sum = 0;
        for (qint64 n : monthlyAdded)
            sum += n;
        return sum;
    }
    bool operator==(const StowenActivityEntity&) const = default;
};

struct ProfileEntity {
    QString username;
    QString email;
    QString memberSinceYear; // empty when the server gave no registration time
    ProfileRole role = ProfileRole::unknown;
    StowenStatsEntity stats;
    // Absent is different from a year in which every month is zero.
    std::optional<StowenActivityEntity> activity;
    std::optional<QString> language;
    bool aiEnabled = true;

    // "anna" gives "A"; an empty name gives an empty text, with no fallback to the e-mail.
    QString avatarInitial() const { return username.isEmpty() ? QString() : username.left(1).toUpper(); }
    bool operator==(const ProfileEntity&) const = default;
};

struct UpdateProfileParams {
    std::optional<QString> email;
    std::optional<QString> username;
};

// The server's role text, compared exactly: "admin", "super" (owner) and "user"; anything else is unknown.
inline ProfileRole profileRoleFromCode(const std::optional<QString>& code) {
    // Tested first because the comparisons below dereference the optional.
    if (!code)
        return ProfileRole::unknown;
    if (*code == QLatin1String("admin"))
        return ProfileRole::admin;
    if (*code == QLatin1String("super"))
        return ProfileRole::owner;
    if (*code == QLatin1String("user"))
        return ProfileRole::user;
    return ProfileRole::unknown;
}
