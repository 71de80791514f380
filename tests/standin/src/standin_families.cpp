#include "standin_families.h"

#include "standin_auth.h"

#include <QJsonArray>

namespace {
constexpr qint64 kGiB = 1024LL * 1024 * 1024;
} // namespace

StandinFamily& StandinFamiliesStore::addFamily(const QString& name, qint64 ownerId) {
    StandinFamily family;
    family.id = m_nextId++;
    family.name = name;
    family.ownerId = ownerId;
    family.roles.insert(ownerId, QStringLiteral("owner"));
    family.quotaBytes = 100 * kGiB;
    m_families.append(family);
    return m_families.last();
}

void StandinFamiliesStore::addMember(StandinFamily& family, qint64 accountId, const QString& roleCode) {
    family.roles.insert(accountId, roleCode);
    family.memberCount = family.roles.size();
}

QList<const StandinFamily*> StandinFamiliesStore::familiesOf(qint64 accountId) const {
    QList<const StandinFamily*> list;
    for (const auto& family : m_families)
        if (family.roles.contains(accountId))
            list.append(&family);
    return list;
}

StandinFamily* StandinFamiliesStore::byId(qint64 id) {
    for (auto& family : m_families)
        if (family.id == id)
            return &family;
    return nullptr;
}

void StandinFamiliesStore::seedFor(qint64 accountId) {
    // Other members are made-up account ids far from the stand-in's own.
    StandinFamily& own = addFamily(QStringLiteral("Harbour House"), accountId);
    addMember(own, 900001, QStringLiteral("member_full"));
    addMember(own, 900002, QStringLiteral("member_view"));
    own.usedBytes = 37 * kGiB + kGiB / 2;

    StandinFamily& editing = addFamily(QStringLiteral("Alder Street"), 900003);
    addMember(editing, accountId, QStringLiteral("editor"));
    editing.usedBytes = 12 * kGiB;
    editing.quotaBytes = 50 * kGiB;

    StandinFamily& viewing = addFamily(QStringLiteral("Grandma's Albums"), 900004);
    addMember(viewing, accountId, QStringLiteral("member_view"));
    addMember(viewing, 900005, QStringLiteral("admin"));
    viewing.usedBytes = 4 * kGiB;
    viewing.quotaBytes = 20 * kGiB;
    viewing.aiEnabled = false;
}

QJsonObject StandinFamiliesStore::familyJson(const StandinFamily& family, qint64 accountId) const {
    const QString role = family.roles.value(accountId, QStringLiteral("member_view"));
    return QJsonObject{
        {QStringLiteral("id"), family.id},
        {QStringLiteral("name"), family.name},
        {QStringLiteral("status"), family.status},
        {QStringLiteral("is_owner"), family.ownerId == accountId},
        {QStringLiteral("role"), role},
        {QStringLiteral("member_count"), family.memberCount},
        {QStringLiteral("max_members"), family.maxMembers},
        {QStringLiteral("premium"), family.premium},
        {QStringLiteral("storage"), QJsonObject{{QStringLiteral("used_bytes"), family.usedBytes},
                                                {QStringLiteral("quota_bytes"), family.quotaBytes}}},
        {QStringLiteral("ai_enabled"), family.aiEnabled},
        {QStringLiteral("can_manage_ai"), role == QStringLiteral("owner") || role == QStringLiteral("admin")},
        {QStringLiteral("created_at"), family.createdAt},
    };
}

void registerFamiliesRoutes(StandinServer& server) {
    StandinServer* s = &server;

    server.route("GET", QStringLiteral("/families"),
                 standinAuthed(server, [s](const StandinRequest&, StandinAccount& account) {
                     const auto& store = s->state<StandinFamiliesStore>();
                     QJsonArray families;
                     for (const StandinFamily* family : store.familiesOf(account.id))
                         families.append(store.familyJson(*family, account.id));
                     return StandinReply::json(QJsonObject{{QStringLiteral("families"), families}});
                 }));

    server.route("GET", QStringLiteral("/families/{id}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinFamiliesStore>();
                     bool ok = false;
                     const qint64 id = request.params.value(QStringLiteral("id")).toLongLong(&ok);
                     StandinFamily* family = ok ? store.byId(id) : nullptr;
                     // A family the caller is not in reads as missing.
                     if (!family || !family->roles.contains(account.id))
                         return StandinReply::error(404, QStringLiteral("FAMILY_NOT_FOUND"),
                                                    QStringLiteral("Family not found"));
                     return StandinReply::json(store.familyJson(*family, account.id));
                 }));

    // Demo families for the demo account of the auth seed (which runs first).
    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        auto& store = seeded.state<StandinFamiliesStore>();
        if (demo && store.familiesOf(demo->id).isEmpty()) {
            store.seedFor(demo->id);
            demo->usedBytes = 7LL * kGiB + kGiB / 3;
        }
    });
}
