#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The sign-in token as request headers for a player's source; none without a token. The players
// and the relay send them only to the server's origin.
inline QList<QPair<QByteArray, QByteArray>> bearerHeaders(const std::optional<QString>& token) {
    if (!token || token->isEmpty())
        return {};
    return {{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8()}};
}
