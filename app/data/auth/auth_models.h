#pragma once

#include <QJsonObject>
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
