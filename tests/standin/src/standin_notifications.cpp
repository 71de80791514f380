/*
 * Answers the push settings and device registration routes from state kept per account. Each
 * handler is wrapped in standinAuthed(), takes the shared StandinNotificationsStore from the
 * server and reaches the account's entry through of(), which creates it on first use. Both
 * settings changes answer with the full settings afterwards, built by the same answer() that
 * serves the read, so the test switches affect those replies too.
 */
#include "standin_notifications.h"

#include "standin_auth.h"

#include <QJsonArray>

#include <algorithm>

// The order here is the order in which the answers list them. The last category starts switched
// off, so a new account shows both states.
QList<StandinPushCategory> StandinNotificationsStore::seededCategories() {
    return {{QStringLiteral("family_uploads"), QStringLiteral("New uploads in my families"), true},
            {QStringLiteral("memories"), QStringLiteral("Memories ready"), true},
            {QStringLiteral("family_invites"), QStringLiteral("Family invitations"), true},
            {QStringLiteral("family_lifecycle"), QStringLiteral("Family changes and deadlines"), false}};
}

// Gives the account's entry, seeding its categories the first time. The reference points into the
// hash, so it must not be kept across a call for another account, which may insert and move the
// entries.
StandinNotificationsStore::Account& StandinNotificationsStore::of(qint64 accountId) {
    auto it = m_accounts.find(accountId);
    if (it == m_accounts.end()) {
        Account account;
        account.categories = seededCategories();
        it = m_accounts.insert(accountId, account);
    }
    return *it;
}

// Going through of() puts the seeded categories in first, so the added one follows them. Keys are
// not compared, so adding the same key twice lists it twice.
void StandinNotificationsStore::addCategory(qint64 accountId, const QString& key, const QString& label, bool enabled) {
    of(accountId).categories.append({key, label, enabled});
}

QJsonObject StandinNotificationsStore::answer(qint64 accountId) {
    const Account& account = of(accountId);
    QJsonArray items;
    if (!answerEmptyItems) {
        // A copy is reversed, so the stored order survives and switching the flag off restores the
        // usual answer.
        QList<StandinPushCategory> list = account.categories;
        if (answerReversed)
            std::reverse(list.begin(), list.end());
        for (const auto& c : list)
            items.append(QJsonObject{{QStringLiteral("key"), c.key},
                                     {QStringLiteral("label"), c.label},
                                     {QStringLiteral("enabled"), c.enabled}});
        // Added after the reversal, so the item without a key comes last in either order. With
        // `answerEmptyItems` set it is left out as well.
        if (answerItemWithoutKey)
            items.append(QJsonObject{{QStringLiteral("label"), QStringLiteral("Nameless")}});
    }
    return {{QStringLiteral("all_muted"), account.allMuted}, {QStringLiteral("items"), items}};
}

void registerNotificationsRoutes(StandinServer& server) {
    StandinServer* s = &server;
    server.route("GET", QStringLiteral("/notifications/push-settings"),
                 standinAuthed(server, [s](const StandinRequest&, StandinAccount& account) {
                     return StandinReply::json(s->state<StandinNotificationsStore>().answer(account.id));
                 }));
    server.route("PUT", QStringLiteral("/notifications/push-settings"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinNotificationsStore>();
                     const QJsonValue settings = request.object().value(QStringLiteral("settings"));
                     // An empty object passes: it changes nothing and gets the current settings
                     // back.
                     if (!settings.isObject())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("\"settings\" is required"));
                     const QJsonObject map = settings.toObject();
                     // Walks the account's categories and not the keys sent, so unknown keys are
                     // ignored. A missing key or a value that is not a boolean leaves its category
                     // alone: {"memories": false, "other": true} switches off "memories" and
                     // nothing else.
                     for (auto& c : store.of(account.id).categories)
                         if (map.value(c.key).isBool())
                             c.enabled = map.value(c.key).toBool();
                     return StandinReply::json(store.answer(account.id));
                 }));
    server.route("PUT", QStringLiteral("/notifications/mute"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinNotificationsStore>();
                     const QJsonValue muted = request.object().value(QStringLiteral("muted"));
                     if (!muted.isBool())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("\"muted\" is required"));
                     // The categories keep their own switches while everything is muted, so
                     // unmuting brings back the earlier choice.
                     store.of(account.id).allMuted = muted.toBool();
                     return StandinReply::json(store.answer(account.id));
                 }));
}

void registerDevicesRoutes(StandinServer& server) {
    StandinServer* s = &server;
    // A missing token and one that is not a string both read as empty, which the two routes turn
    // into 422. The handlers capture this helper by value because they outlive the function.
    const auto token = [](const StandinRequest& request) {
        return request.object().value(QStringLiteral("token")).toString();
    };
    server.route("POST", QStringLiteral("/devices/register"),
                 standinAuthed(server, [s, token](const StandinRequest& request, StandinAccount& account) {
                     const QString t = token(request);
                     if (t.isEmpty())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("\"token\" is required"));
                     auto& entry = s->state<StandinNotificationsStore>().of(account.id);
                     // A set, so registering the same token again adds no second entry.
                     entry.tokens.insert(t);
                     // There is one platform per account, not per token: the latest registration
                     // replaces it, and one without "platform" leaves it empty.
                     entry.platform = request.object().value(QStringLiteral("platform")).toString();
                     return StandinReply::json(QJsonObject{{QStringLiteral("ok"), true}});
                 }));
    server.route("POST", QStringLiteral("/devices/unregister"),
                 standinAuthed(server, [s, token](const StandinRequest& request, StandinAccount& account) {
                     const QString t = token(request);
                     if (t.isEmpty())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("\"token\" is required"));
                     // Removing a token that was never registered is not an error, so the call can
                     // be repeated with the same answer.
                     s->state<StandinNotificationsStore>().of(account.id).tokens.remove(t);
                     return StandinReply::json(QJsonObject{{QStringLiteral("ok"), true}});
                 }));
}
