#pragma once

#include <QString>
#include <optional>

// The one error value of the client. The message is already in the user's language.
struct Failure {
    QString message;
    std::optional<int> statusCode;
    std::optional<QString> errorCode;
    std::optional<QString> cause;
    QString stackTrace;
    // Set only by profile updates the server refused: the name of the refused field.
    std::optional<QString> profileField;

    static Failure withMessage(const QString& message) { return Failure{message, {}, {}, {}, {}, {}}; }
    bool operator==(const Failure&) const = default;
};
