#pragma once

#include "standin_server.h"

#include <QJsonArray>
#include <QSet>

#include <optional>

// The stand-in's own sign-in provider for the browser road ("/oauth/authorize", "/oauth/token"),
// with the knobs tests turn: what the "user" does in the browser, and which providers the server
// lists.
struct StandinOAuthStore {
    static inline const QString kClientId = QStringLiteral("standin-google-client");

    // What the user does on the authorisation page; without a choice the page asks (for real browsers).
    struct Choice {
        bool deny = false;
        QString email;
        QString name;
    };
    std::optional<Choice> choice;

    // The provider list: unset gives Google and Apple; failProviders answers 500.
    std::optional<QJsonArray> providers;
    bool failProviders = false;
    // A social sign-in answer without its "user" record: the client asks "/auth/me" instead.
    bool omitUser = false;

    struct Grant {
        QString redirectUri;
        QString challenge;
        QString email;
        QString name;
    };
    QHash<QString, Grant> codes;  // one-time codes
    QSet<QString> issuedIdTokens; // what "/auth/social/native" accepts for "google"

    // A token of the test Apple kit: it carries the hash of the nonce the kit was given.
    static QString appleKitToken(const QString& email, const QString& nonceHash);
};

// An identity token of three base64url parts whose payload holds "email" and "name"; nothing when
// the text is none.
std::optional<QPair<QString, QString>> standinIdTokenClaims(const QString& idToken);

void registerOAuthRoutes(StandinServer& server);
