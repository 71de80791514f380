#pragma once

#include "standin_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>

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
    StandinFamily& addFamily(const QString& name, qint64 ownerId);
    void addMember(StandinFamily& family, qint64 accountId, const QString& roleCode);
    // The families the account belongs to, in creation order.
    QList<const StandinFamily*> familiesOf(qint64 accountId) const;
    StandinFamily* byId(qint64 id);
    // Three families of different roles for one account: owner, editor and viewer.
    void seedFor(qint64 accountId);

    QJsonObject familyJson(const StandinFamily& family, qint64 accountId) const;

private:
    qint64 m_nextId = 1;
    QList<StandinFamily> m_families;
};

// "/families" (the caller's families) and "/families/{id}".
void registerFamiliesRoutes(StandinServer& server);
