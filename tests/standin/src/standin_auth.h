#pragma once

#include "standin_server.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <list>

struct StandinAccount {
    qint64 id = 0;
    QString username;
    QString email;
    QByteArray salt;
    QByteArray passwordHash;
    qint64 registeredAt = 0; // seconds since the epoch
    QString role = QStringLiteral("user");
    QString language; // empty: the profile has none
    bool aiEnabled = true;
    // "stats" of the profile answer that a test fixes; a key left out is counted from the stores (the
    // personal library without the trash, its people, the account's links).
    QJsonObject stats;
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;
    qint64 activityYear = 0; // 0: the current year
    QList<qint64> monthlyAdded;
};

// The accounts and sessions of the stand-in, in memory. Passwords are kept salted and hashed.
class StandinAuthStore {
public:
    static inline const QStringList kLanguages{
        QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("nl"),
        QStringLiteral("pl"), QStringLiteral("pt"), QStringLiteral("ru")};

    StandinAccount& addAccount(const QString& username, const QString& email, const QString& password);
    StandinAccount* byEmail(const QString& email);
    StandinAccount* byUsername(const QString& username);
    StandinAccount* byId(qint64 id);
    void removeAccount(qint64 id);
    bool checkPassword(const StandinAccount& account, const QString& password) const;
    void setPassword(StandinAccount& account, const QString& password);

    QString issueToken(qint64 accountId);
    void revokeToken(const QString& token);
    // A token the server no longer accepts with 498 (an expired session).
    void expireToken(const QString& token);
    bool isExpired(const QString& token) const { return m_expired.contains(token); }
    StandinAccount* accountForToken(const QString& token);
    QStringList tokensOf(qint64 accountId) const;

    // Every authenticated answer hands out a new token in "X-Auth-Token"; the old one stays valid
    // unless revokeRotated is set.
    bool rotateTokens = false;
    bool revokeRotated = false;

    // Pending social registrations: ticket -> (provider, e-mail, name).
    struct SocialTicket {
        QString provider;
        QString email;
        QString name;
    };
    QHash<QString, SocialTicket> tickets;

private:
    qint64 m_nextId = 1;
    std::list<StandinAccount> m_accounts; // stable addresses: seeds and routes keep references
    QHash<QString, qint64> m_tokens;
    QSet<QString> m_expired;
};

using StandinAuthedHandler = std::function<StandinReply(const StandinRequest&, StandinAccount&)>;

// Wraps a handler of a signed-in route: 401 UNAUTHORIZED without a valid bearer token, 498 for an
// expired one, and the token rotation of the store on the answer. For the routes of every feature.
StandinHandler standinAuthed(StandinServer& server, StandinAuthedHandler handler);
// The signed-in account of a request, or nullptr.
StandinAccount* standinUser(StandinServer& server, const StandinRequest& request);

// The standing of a well-used account: 12.4 GiB used of 100 GiB, role "super", registered in 2019,
// and additions this year that rose by 50 % from last month. Its counts stay those of its library.
void standinFillAccountStanding(StandinAccount& account);
// The same with fixed counts above 1,000 (12,480 items, 1,250 videos, 86 people, …), for an account
// whose library a test leaves empty.
void standinFillProfileFigures(StandinAccount& account);

// "/auth/…" and "/profile/activity".
void registerAuthRoutes(StandinServer& server);
