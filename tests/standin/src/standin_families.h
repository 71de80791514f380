#pragma once

#include "standin_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>

#include <optional>

struct StandinFamily {
    qint64 id = 0;
    QString name;
    QString status = QStringLiteral("active");
    qint64 memberCount = 1;
    qint64 maxMembers = 10;
    bool premium = false;
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;
    bool aiEnabled = true;
    qint64 createdAt = 0;
    // Account id -> role code of the members; the owner's role is "owner".
    QHash<qint64, QString> roles;
    qint64 ownerId = 0;
};

// The families of the stand-in, in memory, in creation order.
class StandinFamiliesStore {
public:
    // `id` 0: the next free id.
    StandinFamily& addFamily(const QString& name, qint64 ownerId, qint64 id = 0);
    void addMember(StandinFamily& family, qint64 accountId, const QString& roleCode);
    // The families the account belongs to, in creation order.
    QList<const StandinFamily*> familiesOf(qint64 accountId) const;
    StandinFamily* byId(qint64 id);
    // Three families of different roles for one account: owner, editor and viewer.
    void seedFor(qint64 accountId);

    QJsonObject familyJson(const StandinFamily& family, qint64 accountId) const;

    // The role of an account in a family; nullopt when it is not a member (or there is no such family).
    std::optional<QString> roleOf(qint64 familyId, qint64 accountId) const;
    // Whether the catalogue's role holds the function ("upload_photo", "edit_media", …).
    bool roleAllows(const QString& roleCode, const QString& functionCode) const;

    // The "/families/roles" answer: every function and role with English names. Tests may replace it.
    QJsonObject rolesCatalogue = defaultRolesCatalogue();
    // Off: "/families/roles" answers 503, so the client's built-in catalogue keeps answering.
    bool serveRoles = true;
    static QJsonObject defaultRolesCatalogue();

private:
    qint64 m_nextId = 1;
    QList<StandinFamily> m_families;
};

// "/families" (the caller's families), "/families/{id}" and "/families/roles".
void registerFamiliesRoutes(StandinServer& server);
