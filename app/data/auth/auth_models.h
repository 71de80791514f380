/*
 * Plain data carriers between the JSON wire format and the repository: requests write themselves
 * with toJson, replies are read with fromJson. An optional field keeps "absent or null" apart from
 * "sent but empty", so both cases need a test before use.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Wire records of the "/auth" endpoints. Readers throw DecodeError for a missing required key or a
// value of another JSON kind.
struct UserModel {
    QString email;
    QString username;
    static UserModel fromJson(const QJsonObject& json);
};

struct SigninRequest {
    QString email;
    QString password;
    QJsonObject toJson() const;
};

struct SigninResponse {
    bool success = false;
    std::optional<QString> token;
    std::optional<QString> error;
    std::optional<UserModel> user;
    static SigninResponse fromJson(const QJsonObject& json);
};

// The repository fills this by position. All three fields are QString, so reordering them would
// compile and send the values under the wrong keys.
struct SignupRequest {
    QString username;
    QString email;
    QString password;
    QJsonObject toJson() const;
};

struct SignupResponse {
    bool success = false;
    std::optional<QString> token;
    std::optional<QString> error;
    static SignupResponse fromJson(const QJsonObject& json);
};

struct SocialProviderModel {
    QString code;
    QString name;
    QString clientId; // "" when absent
    static SocialProviderModel fromJson(const QJsonObject& json);
};

struct SocialProvidersResponse {
    QList<SocialProviderModel> providers; // absent or null: empty
    static SocialProvidersResponse fromJson(const QJsonObject& json);
};

struct SocialNativeRequest {
    QString provider;
    QString idToken;
    QString mode;
    std::optional<QString> nonce; // Apple's raw nonce
    std::optional<QString> name;
    QJsonObject toJson() const;
};

// Has two outcomes: with registrationRequired the ticket goes on into
// SocialRegisterCompleteRequest, otherwise the token opens the session.
struct SocialNativeResponse {
    std::optional<bool> success;
    std::optional<QString> token;
    std::optional<UserModel> user;
    bool registrationRequired = false;
    std::optional<QString> ticket;
    std::optional<QString> error;
    static SocialNativeResponse fromJson(const QJsonObject& json);
};

struct SocialRegisterCompleteRequest {
    QString ticket;
    QString password;
    QJsonObject toJson() const;
};
