#include "standin_families.h"

#include "standin_auth.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QStringList>

namespace {
// The LL makes each product with this constant 64-bit; 21 * kGiB would already overflow a 32-bit
// int.
constexpr qint64 kGiB = 1024LL * 1024 * 1024;
} // namespace

// Returns a reference into m_families, so it must not be used after the next addFamily, whose
// append may move the list; keep the id and call byId again instead. An explicit id is not checked
// against the existing ones, and byId finds the first match, so the caller has to pass one that is
// free.
StandinFamily& StandinFamiliesStore::addFamily(const QString& name, qint64 ownerId, qint64 id) {
    StandinFamily family;
    family.id = id > 0 ? id : m_nextId;
    // Keeps the counter above any explicit id: with m_nextId at 1, adding id 7 makes the next
    // automatic id 8, while adding id 3 after that leaves it at 8.
    m_nextId = std::max(m_nextId, family.id + 1);
    family.name = name;
    family.ownerId = ownerId;
    // The owner goes into roles, memberIds and members alike, since these three must hold the same
    // accounts. memberCount needs no update here because its default of 1 already counts the
    // owner.
    family.roles.insert(ownerId, QStringLiteral("owner"));
    family.memberIds.append(ownerId);
    family.createdAt = QDateTime::currentSecsSinceEpoch();
    family.members.insert(ownerId, {QString(), 0, family.createdAt});
    family.quotaBytes = 100 * kGiB;
    m_families.append(family);
    return m_families.last();
}

// Also serves to change a member: a second call for the same account replaces the role and the
// info but keeps the place in memberIds. Neither maxMembers nor ownerId is looked at, so limits
// and ownership are up to the caller.
void StandinFamiliesStore::addMember(StandinFamily& family, qint64 accountId, const QString& roleCode,
                                     const StandinMemberInfo& info) {
    // Has to come before the insert into roles, after which the account would count as known and
    // its id would be missing from memberIds.
    if (!family.roles.contains(accountId))
        family.memberIds.append(accountId);
    family.roles.insert(accountId, roleCode);
    StandinMemberInfo joined = info;
    // A joinedAt of 0 stands for "now", so callers without a date can pass the default info. That
    // includes a repeated call for a member, whose earlier joining time is then lost.
    if (joined.joinedAt == 0)
        joined.joinedAt = QDateTime::currentSecsSinceEpoch();
    family.members.insert(accountId, joined);
    // Recounted from roles instead of incremented, so adding a member twice still counts one.
    family.memberCount = family.roles.size();
}

// Clears the account from all three containers so that they stay in step; an account that is not a
// member changes nothing. ownerId is left as it is, so a caller must keep the owner out, as the
// leave route does with its 409.
void StandinFamiliesStore::removeMember(StandinFamily& family, qint64 accountId) {
    family.roles.remove(accountId);
    family.members.remove(accountId);
    family.memberIds.removeAll(accountId);
    family.memberCount = family.roles.size();
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Ids and codes have to agree with the roles in defaultRolesCatalogue; the names differ
// there, for example "Creator" here and "Owner" in the catalogue.
const QList<StandinRoleDef>& standinRoleDefs() {
    static const QList<StandinRoleDef> defs{
        {1, QStringLiteral("owner"), QStringLiteral("Creator")},
        {2, QStringLiteral("admin"), QStringLiteral("Administrator")},
        {3, QStringLiteral("member_full"), QStringLiteral("Member")},
        {4, QStringLiteral("editor"), QStringLiteral("Editor")},
        {5, QStringLiteral("member_view"), QStringLiteral("Viewer")},
    };
    return defs;
}

// Answers from fixed rules and does not read rolesCatalogue, so a test that replaces the catalogue
// changes roleAllows but not this. The rules mirror the default catalogue and have to be edited
// together with it.
bool standinRoleHas(const QString& roleCode, const QString& functionCode) {
    if (roleCode == QStringLiteral("owner") || roleCode == QStringLiteral("admin"))
        return true;
    // Full members and editors are described by what they lack, so a function code not listed here
    // is granted: "edit_media" gives true, "add_member" false.
    if (roleCode == QStringLiteral("member_full") || roleCode == QStringLiteral("editor")) {
        static const QStringList withheld{
            QStringLiteral("delete_media_clan"), QStringLiteral("add_member"),
            QStringLiteral("remove_member"),     QStringLiteral("manage_roles"),
            QStringLiteral("move_clan_to_personal"), QStringLiteral("receive_ownership")};
        return !withheld.contains(functionCode);
    }
    // Viewers, and with them any unknown role code, are described by what they have, so an
    // unlisted function is refused.
    static const QStringList viewer{QStringLiteral("view_media"), QStringLiteral("delete_media_self"),
                                    QStringLiteral("favorite_media"), QStringLiteral("download_media")};
    return viewer.contains(functionCode);
}

// The pointers lead into m_families and hold only until a family is added; use them up at once, as
// the "/families" handler does.
QList<const StandinFamily*> StandinFamiliesStore::familiesOf(qint64 accountId) const {
    QList<const StandinFamily*> list;
    for (const auto& family : m_families)
        if (family.roles.contains(accountId))
            list.append(&family);
    return list;
}

// The pointer allows changes in place and holds until the next addFamily. An unknown id gives
// nullptr.
StandinFamily* StandinFamiliesStore::byId(qint64 id) {
    for (auto& family : m_families)
        if (family.id == id)
            return &family;
    return nullptr;
}

// Fills each family completely before adding the next, because addFamily may move the earlier
// ones. addFamily stamps the present time on the family and its owner, so both are overwritten
// here to give them a past.
void StandinFamiliesStore::seedFor(qint64 accountId) {
    // Other members are made-up account ids far from the stand-in's own.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    constexpr qint64 kDay = 24 * 3600;
    StandinFamily& own = addFamily(QStringLiteral("Harbour House"), accountId);
    const qint64 ownId = own.id; // `own` moves once more families are added
    own.createdAt = now - 120 * kDay;
    // Replaces only the owner's info; the role set by addFamily stays. The empty username makes
    // the account's own name count.
    own.members[accountId] = {QString(), 21 * kGiB, own.createdAt};
    addMember(own, 900001, QStringLiteral("member_full"), {QStringLiteral("Marta"), 9 * kGiB, now - 90 * kDay});
    addMember(own, 900002, QStringLiteral("member_view"), {QStringLiteral("Jonas"), 0, now - 30 * kDay});
    addMember(own, 900006, QStringLiteral("admin"), {QStringLiteral("Noor"), 7 * kGiB + kGiB / 2, now - 60 * kDay});
    // addMember does not add up storage, so the total is set by hand to match the members: 21 + 9
    // + 0 + 7.5 = 37.5 GiB. The other two families follow the same rule with 10 + 2 = 12 and 3 + 0
    // + 1 = 4.
    own.usedBytes = 37 * kGiB + kGiB / 2;

    StandinFamily& editing = addFamily(QStringLiteral("Alder Street"), 900003);
    editing.createdAt = now - 5 * 3600;
    editing.members[900003] = {QStringLiteral("Elena"), 10 * kGiB, editing.createdAt};
    addMember(editing, accountId, QStringLiteral("editor"), {QString(), 2 * kGiB, now - 4 * 3600});
    editing.usedBytes = 12 * kGiB;
    editing.quotaBytes = 50 * kGiB;

    StandinFamily& viewing = addFamily(QStringLiteral("Grandma's Albums"), 900004);
    viewing.createdAt = now - 400 * kDay;
    viewing.members[900004] = {QStringLiteral("Grandma Ilse"), 3 * kGiB, viewing.createdAt};
    addMember(viewing, accountId, QStringLiteral("member_view"), {QString(), 0, now - 300 * kDay});
    addMember(viewing, 900005, QStringLiteral("admin"), {QStringLiteral("Paul"), kGiB, now - 350 * kDay});
    viewing.usedBytes = 4 * kGiB;
    viewing.quotaBytes = 20 * kGiB;
    viewing.aiEnabled = false;

    // Looked up again by id, since the two families added in between may have moved the first one.
    seedFamilyInvites(*this, *byId(ownId));
    seedCrownTransfer(*this, accountId);
}

// Stops at the first family with this id, so nullopt covers both an unknown family and an account
// outside it; callers cannot tell the two apart.
std::optional<QString> StandinFamiliesStore::roleOf(qint64 familyId, qint64 accountId) const {
    for (const auto& family : m_families)
        if (family.id == familyId)
            return family.roles.contains(accountId) ? std::optional<QString>(family.roles.value(accountId))
                                                    : std::nullopt;
    return std::nullopt;
}

// Reads the current rolesCatalogue on each call, so a catalogue replaced by a test takes effect at
// once. The first role with the code decides; an unknown role, or a catalogue without a "roles"
// array, gives false.
bool StandinFamiliesStore::roleAllows(const QString& roleCode, const QString& functionCode) const {
    for (const QJsonValue& role : rolesCatalogue.value(QStringLiteral("roles")).toArray()) {
        const QJsonObject r = role.toObject();
        if (r.value(QStringLiteral("code")).toString() == roleCode)
            return r.value(QStringLiteral("functions")).toArray().contains(functionCode);
    }
    return false;
}

// Static because it also initialises the rolesCatalogue member. The role lists are derived from
// the one function table: owner and admin get all 22 codes, full members and editors the 16 left
// after six are withheld, viewers a list of four. A function added to the table therefore reaches
// the first four roles by itself, but not the viewers.
QJsonObject StandinFamiliesStore::defaultRolesCatalogue() {
    const struct {
        const char* code;
        const char* name;
        int sort;
    } functions[] = {
        {"create_album", "Create albums", 10},
        {"upload_photo", "Upload photos", 20},
        {"upload_video", "Upload videos", 30},
        {"view_media", "View media", 40},
        {"delete_media_self", "Hide or delete for myself", 50},
        {"delete_media_clan", "Delete from the family's albums", 60},
        {"add_member", "Add members", 70},
        {"remove_member", "Remove members", 80},
        {"manage_roles", "Change members' roles", 90},
        {"move_clan_to_personal", "Move files back to a personal space", 100},
        {"move_media_between_albums", "Move media between albums", 105},
        {"receive_ownership", "Can become the owner", 110},
        {"edit_media", "Edit media", 120},
        {"stack_media", "Stack and unstack media", 130},
        {"archive_media", "Archive and restore media", 140},
        {"hide_media", "Hide and show family media", 150},
        {"favorite_media", "Mark family media as favourite", 160},
        {"download_media", "Download originals", 170},
        {"share_media", "Create public links", 180},
        {"edit_people", "Edit people", 200},
        {"manage_memories", "Create and edit memories", 210},
        {"cleanup_media", "Clean up the gallery", 220},
    };
    QJsonArray functionList;
    QJsonArray all;
    for (const auto& f : functions) {
        functionList.append(QJsonObject{{QStringLiteral("code"), QString::fromLatin1(f.code)},
                                        {QStringLiteral("name"), QString::fromLatin1(f.name)},
                                        {QStringLiteral("sort"), f.sort}});
        all.append(QString::fromLatin1(f.code));
    }
    // The same six codes as `withheld` in standinRoleHas; a change to one list needs the other.
    const QStringList notForMembers{
        QStringLiteral("delete_media_clan"),     QStringLiteral("add_member"),
        QStringLiteral("remove_member"),         QStringLiteral("manage_roles"),
        QStringLiteral("move_clan_to_personal"), QStringLiteral("receive_ownership")};
    QJsonArray full;
    for (const QJsonValue& code : all)
        if (!notForMembers.contains(code.toString()))
            full.append(code);
    const QJsonArray view{QStringLiteral("view_media"), QStringLiteral("delete_media_self"),
                          QStringLiteral("favorite_media"), QStringLiteral("download_media")};
    const auto role = [](int id, const char* code, const char* name, bool owner, int sort,
                         const QJsonArray& fns) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("code"), QString::fromLatin1(code)},
                           {QStringLiteral("name"), QString::fromLatin1(name)},
                           {QStringLiteral("is_owner"), owner},
                           {QStringLiteral("is_system"), true},
                           {QStringLiteral("sort"), sort},
                           {QStringLiteral("functions"), fns}};
    };
    const QJsonArray roles{role(1, "owner", "Owner", true, 10, all),
                           role(2, "admin", "Administrator", false, 20, all),
                           role(3, "member_full", "Member (full)", false, 30, full),
                           role(4, "editor", "Editor", false, 40, full),
                           role(5, "member_view", "Member (view only)", false, 50, view)};
    return QJsonObject{{QStringLiteral("functions"), functionList}, {QStringLiteral("roles"), roles}};
}

// Changes only the name and functions of "member_view"; its code, id and sort stay, as do the
// other roles and the function list.
QJsonObject StandinFamiliesStore::shareOnlyViewersCatalogue() {
    QJsonObject catalogue = defaultRolesCatalogue();
    QJsonArray roles = catalogue.value(QStringLiteral("roles")).toArray();
    for (qsizetype i = 0; i < roles.size(); ++i) {
        QJsonObject role = roles.at(i).toObject();
        if (role.value(QStringLiteral("code")).toString() != u"member_view")
            continue;
        role.insert(QStringLiteral("name"), QStringLiteral("Member (may share)"));
        role.insert(QStringLiteral("functions"), QJsonArray{QStringLiteral("view_media"), QStringLiteral("share_media")});
        // Qt's JSON values are copies, so the edited role has to be put back into the array, and
        // the array back into the catalogue below, or the change would be lost.
        roles.replace(i, role);
    }
    catalogue.insert(QStringLiteral("roles"), roles);
    return catalogue;
}

// Describes the family as this one account sees it: "role", "is_owner" and "can_manage_ai" depend
// on accountId. An account without a role is shown as a viewer, so callers check membership first
// where it matters.
QJsonObject StandinFamiliesStore::familyJson(const StandinFamily& family, qint64 accountId) const {
    const QString role = family.roles.value(accountId, QStringLiteral("member_view"));
    QJsonObject json{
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
        {QStringLiteral("can_manage_ai"),
         family.canManageAi.value_or(role == QStringLiteral("owner") || role == QStringLiteral("admin"))},
        {QStringLiteral("created_at"), family.createdAt},
    };
    // The three optional fields are left out when unset instead of being sent as null or 0, so a
    // client has to test for the key.
    if (family.pendingOwnerId)
        json.insert(QStringLiteral("pending_owner_id"), *family.pendingOwnerId);
    if (family.transferDeadline)
        json.insert(QStringLiteral("transfer_deadline"), *family.transferDeadline);
    if (family.liquidationEndsAt)
        json.insert(QStringLiteral("liquidation_ends_at"), *family.liquidationEndsAt);
    return json;
}

void registerFamiliesRoutes(StandinServer& server) {
    // The handlers keep this pointer and run long after this function has returned, so the server
    // must outlive them.
    StandinServer* s = &server;

    server.route("GET", QStringLiteral("/families"),
                 standinAuthed(server, [s](const StandinRequest&, StandinAccount& account) {
                     const auto& store = s->state<StandinFamiliesStore>();
                     QJsonArray families;
                     for (const StandinFamily* family : store.familiesOf(account.id))
                         families.append(store.familyJson(*family, account.id));
                     return StandinReply::json(QJsonObject{{QStringLiteral("families"), families}});
                 }));

    // The word "roles" would also fit the pattern "/families/{id}", where it fails to parse as a
    // number and would give 404.
    server.route("GET", QStringLiteral("/families/roles"),
                 standinAuthed(server, [s](const StandinRequest&, StandinAccount&) {
                     const auto& store = s->state<StandinFamiliesStore>();
                     if (!store.serveRoles)
                         return StandinReply::error(503, QStringLiteral("SERVICE_UNAVAILABLE"),
                                                    QStringLiteral("Roles are not available"));
                     return StandinReply::json(store.rolesCatalogue);
                 }));

    server.route("GET", QStringLiteral("/families/{id}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinFamiliesStore>();
                     bool ok = false;
                     // Text that is not a whole number clears `ok` and ends in the same 404 as an
                     // unknown id.
                     const qint64 id = request.params.value(QStringLiteral("id")).toLongLong(&ok);
                     StandinFamily* family = ok ? store.byId(id) : nullptr;
                     // A family the caller is not in reads as missing.
                     if (!family || !family->roles.contains(account.id))
                         return StandinReply::error(404, QStringLiteral("FAMILY_NOT_FOUND"),
                                                    QStringLiteral("Family not found"));
                     return StandinReply::json(store.familyJson(*family, account.id));
                 }));

    server.route("POST", QStringLiteral("/families"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     // A missing name, a number such as 42 and a string of blanks all give 422;
                     // the type is tested separately because toString turns other types into an
                     // empty string.
                     const QJsonValue name = request.object().value(QStringLiteral("name"));
                     const QString trimmed = name.toString().trimmed();
                     if (!name.isString() || trimmed.isEmpty())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("Name is required"));
                     auto& store = s->state<StandinFamiliesStore>();
                     // The trimmed name is stored, and names need not be unique, so repeating the
                     // request creates another family. The reference is used only for this reply,
                     // before anything else can be added.
                     const StandinFamily& family = store.addFamily(trimmed, account.id);
                     return StandinReply::json(store.familyJson(family, account.id), 201);
                 }));

    registerFamilyMembershipRoutes(server);
    registerFamilyEvacuationRoutes(server);
    registerFamilyDetailRoutes(server);

    // A second demo account without a family, for the welcome screens (the demo seed gives the demo
    // account its families).
    server.addSeed([](StandinServer& seeded) {
        auto& auth = seeded.state<StandinAuthStore>();
        // Running the seed again while the account exists leaves it alone and prints nothing.
        if (!auth.byEmail(QStringLiteral("newcomer@quillane.test"))) {
            QString password = qEnvironmentVariable("QUILLANE_STANDIN_PASSWORD");
            if (password.isEmpty()) {
                // Without a password from the environment a random nine-digit one is made and
                // logged, as nobody could sign in otherwise. One given by the environment is not
                // printed.
                password = QString::number(QRandomGenerator::system()->bounded(100000000, 999999999));
                qInfo().noquote() << "stand-in demo account without a family: newcomer@quillane.test, password"
                                  << password;
            }
            StandinAccount& newcomer =
                auth.addAccount(QStringLiteral("newcomer"), QStringLiteral("newcomer@quillane.test"), password);
            newcomer.language = QStringLiteral("en");
            newcomer.quotaBytes = 10LL * kGiB;
            // Only prints the tokens; the invitations themselves are added by seedFamilyInvites,
            // which seedFor calls.
            qInfo().noquote() << "stand-in invitation links: join" << StandinSeedInvites::kJoinFamily << "with"
                              << StandinSeedInvites::kJoin << "- expired" << StandinSeedInvites::kExpired
                              << "- revoked" << StandinSeedInvites::kRevoked << "- full family"
                              << StandinSeedInvites::kFull;
        }
    });
}
