#pragma once

#include "standin_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

struct StandinPushCategory {
    QString key;
    QString label;
    bool enabled = true;
};

// Per account: the push settings ("/notifications/…") and the registered push tokens ("/devices/…").
struct StandinNotificationsStore {
    struct Account {
        bool allMuted = false;
        QList<StandinPushCategory> categories;
        QSet<QString> tokens;
        QString platform;
    };
    Account& of(qint64 accountId);
    static QList<StandinPushCategory> seededCategories();

    // Test knobs for the next answers: the categories in reverse order, an empty "items", one item
    // without "key", or a category the client does not know yet appended to the account's list.
    bool answerReversed = false;
    bool answerEmptyItems = false;
    bool answerItemWithoutKey = false;
    void addCategory(qint64 accountId, const QString& key, const QString& label, bool enabled = true);

    QJsonObject answer(qint64 accountId);

private:
    QHash<qint64, Account> m_accounts;
};

// GET/PUT "/notifications/push-settings" and PUT "/notifications/mute", kept per account.
void registerNotificationsRoutes(StandinServer& server);
// POST "/devices/register" ({"token", "platform"}; 422 without "token") and "/devices/unregister".
void registerDevicesRoutes(StandinServer& server);
