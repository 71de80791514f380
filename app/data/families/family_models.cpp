/*
 * Reads the JSON replies about families into models and writes models and request bodies back as
 * JSON. The small readers at the top set the policy: a missing or null key gives a default or an
 * unset optional, a value of the wrong kind throws DecodeError, and the few required keys throw
 * when absent. Each fromJson is built from these readers, and list replies go through objectList,
 * so one bad element fails the whole reply. SuccessorsResponse is the exception and skips what it
 * cannot read. The toJson methods use the same keys and leave unset optionals out.
 */
#include "data/families/family_models.h"

#include "core/network/http_types.h"

#include <QJsonArray>

#include <cmath>

namespace {

// QJsonObject::value gives Undefined for a missing key, so both tests are needed to treat `"x":
// null` the same as no "x" at all.
bool present(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    return !value.isUndefined() && !value.isNull();
}

// Being noreturn, it can end a guard: the code after the check may rely on the right kind without
// an else branch. The message names the key but not the offending value.
[[noreturn]] void wrongKind(const QString& key) {
    throw DecodeError(QStringLiteral("unexpected value for ") + key);
}

// Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. The value passes through double,
// which is exact for integers up to 2^53.
qint64 truncated(const QJsonValue& value, const QString& key) {
    const double d = value.toDouble();
    // Casting a double outside the qint64 range is undefined, so the bound sits a little below
    // 2^63, which is about 9.223e18. The finite test is what stops NaN, as NaN would fail the
    // comparison and slip through.
    if (!std::isfinite(d) || std::abs(d) >= 9.2e18)
        wrongKind(key);
    return static_cast<qint64>(std::trunc(d));
}

// The base of the integer readers. A number sent as text, such as "5", is the wrong kind and
// throws; it is not converted.
std::optional<qint64> optInt(const QJsonObject& json, const QString& key) {
    if (!present(json, key))
        return std::nullopt;
    const QJsonValue value = json.value(key);
    if (!value.isDouble())
        wrongKind(key);
    return truncated(value, key);
}

// The fallback covers an absent key and nothing else; a wrong kind still throws, so a default
// never hides a malformed value.
qint64 intOr(const QJsonObject& json, const QString& key, qint64 fallback) {
    return optInt(json, key).value_or(fallback);
}

// An explicit null counts as missing too. Used for ids without which the record could not be
// addressed.
qint64 requiredInt(const QJsonObject& json, const QString& key) {
    const auto value = optInt(json, key);
    if (!value)
        throw DecodeError(QStringLiteral("missing ") + key);
    return *value;
}

// An empty string is a present value and is returned as such, not as nullopt.
std::optional<QString> optString(const QJsonObject& json, const QString& key) {
    if (!present(json, key))
        return std::nullopt;
    const QJsonValue value = json.value(key);
    if (!value.isString())
        wrongKind(key);
    return value.toString();
}

QString stringOr(const QJsonObject& json, const QString& key, const QString& fallback) {
    return optString(json, key).value_or(fallback);
}

// Checks presence and kind, not content, so an empty string passes.
QString requiredString(const QJsonObject& json, const QString& key) {
    const auto value = optString(json, key);
    if (!value)
        throw DecodeError(QStringLiteral("missing ") + key);
    return *value;
}

// Accepts just true and false; the numbers 0 and 1 throw.
bool boolOr(const QJsonObject& json, const QString& key, bool fallback) {
    if (!present(json, key))
        return fallback;
    const QJsonValue value = json.value(key);
    if (!value.isBool())
        wrongKind(key);
    return value.toBool();
}

// A missing list and an empty one look the same to callers, which can loop over the result without
// a test.
QJsonArray arrayOr(const QJsonObject& json, const QString& key) {
    if (!present(json, key))
        return {};
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        wrongKind(key);
    return value.toArray();
}

// T needs a static fromJson taking an object. A non-object element is reported under the list's
// key, while an error inside an element names that element's own field. Order and duplicates are
// kept.
template <typename T> QList<T> objectList(const QJsonObject& json, const QString& key) {
    QList<T> list;
    for (const QJsonValue& element : arrayOr(json, key)) {
        if (!element.isObject())
            wrongKind(key);
        list.append(T::fromJson(element.toObject()));
    }
    return list;
}

// The counterpart of objectList; T needs a toJson that returns an object.
template <typename T> QJsonArray toArray(const QList<T>& list) {
    QJsonArray array;
    for (const auto& item : list)
        array.append(item.toJson());
    return array;
}

// Omits the key instead of writing null. Since the readers treat both as absent, an unset optional
// survives a round trip.
void putIf(QJsonObject& json, const QString& key, const std::optional<qint64>& value) {
    if (value)
        json.insert(key, *value);
}

} // namespace

// Positional: used bytes first, quota second. A storage object without one of the keys reads that
// amount as 0.
FamilyStorageModel FamilyStorageModel::fromJson(const QJsonObject& json) {
    return {intOr(json, QStringLiteral("used_bytes"), 0), intOr(json, QStringLiteral("quota_bytes"), 0)};
}

QJsonObject FamilyStorageModel::toJson() const {
    return {{QStringLiteral("used_bytes"), usedBytes}, {QStringLiteral("quota_bytes"), quotaBytes}};
}

// Just id and name are required, so a short reply still gives a usable family.
FamilyModel FamilyModel::fromJson(const QJsonObject& json) {
    FamilyModel m;
    m.id = requiredInt(json, QStringLiteral("id"));
    m.name = requiredString(json, QStringLiteral("name"));
    // The defaults describe an ordinary family: active, with the reader as a viewing member and
    // not the owner. A missing role or owner flag therefore grants no extra rights.
    m.status = stringOr(json, QStringLiteral("status"), QStringLiteral("active"));
    m.isOwner = boolOr(json, QStringLiteral("is_owner"), false);
    m.role = stringOr(json, QStringLiteral("role"), QStringLiteral("member_view"));
    m.memberCount = intOr(json, QStringLiteral("member_count"), 0);
    // The 10 applies when the key is missing or null; a 0 sent by the server is kept as 0.
    m.maxMembers = intOr(json, QStringLiteral("max_members"), 10);
    m.premium = boolOr(json, QStringLiteral("premium"), false);
    // Three cases: null or no key leaves storage unset, an empty object sets it with both amounts
    // 0, and anything that is not an object throws.
    if (present(json, QStringLiteral("storage"))) {
        const QJsonValue storage = json.value(QStringLiteral("storage"));
        if (!storage.isObject())
            wrongKind(QStringLiteral("storage"));
        m.storage = FamilyStorageModel::fromJson(storage.toObject());
    }
    // The two AI flags default in opposite directions: a reply that mentions neither gives AI
    // switched on but not manageable by this user.
    m.aiEnabled = boolOr(json, QStringLiteral("ai_enabled"), true);
    m.canManageAi = boolOr(json, QStringLiteral("can_manage_ai"), false);
    m.createdAt = intOr(json, QStringLiteral("created_at"), 0);
    // These three stay optional because their absence has meaning: no transfer or liquidation data
    // was given. The creation time above falls back to 0 instead.
    m.pendingOwnerId = optInt(json, QStringLiteral("pending_owner_id"));
    m.transferDeadline = optInt(json, QStringLiteral("transfer_deadline"));
    m.liquidationEndsAt = optInt(json, QStringLiteral("liquidation_ends_at"));
    return m;
}

// Plain fields are always written, even when they hold defaults, so reading the result back gives
// the same values.
QJsonObject FamilyModel::toJson() const {
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("status"), status},
        {QStringLiteral("is_owner"), isOwner},
        {QStringLiteral("role"), role},
        {QStringLiteral("member_count"), memberCount},
        {QStringLiteral("max_members"), maxMembers},
        {QStringLiteral("premium"), premium},
        {QStringLiteral("ai_enabled"), aiEnabled},
        {QStringLiteral("can_manage_ai"), canManageAi},
        {QStringLiteral("created_at"), createdAt},
    };
    // Written just when set; an object with zeros would read back as a reported storage of zero
    // bytes.
    if (storage)
        json.insert(QStringLiteral("storage"), storage->toJson());
    putIf(json, QStringLiteral("pending_owner_id"), pendingOwnerId);
    putIf(json, QStringLiteral("transfer_deadline"), transferDeadline);
    putIf(json, QStringLiteral("liquidation_ends_at"), liquidationEndsAt);
    return json;
}

// A reply without "families" is an empty list, not an error.
FamilyListResponse FamilyListResponse::fromJson(const QJsonObject& json) {
    return {objectList<FamilyModel>(json, QStringLiteral("families"))};
}

QJsonObject FamilyListResponse::toJson() const {
    return {{QStringLiteral("families"), toArray(families)}};
}

// The user id is the one required field: it is the key by which the repository matches successors
// to members.
FamilyMemberModel FamilyMemberModel::fromJson(const QJsonObject& json) {
    FamilyMemberModel m;
    m.userId = requiredInt(json, QStringLiteral("user_id"));
    m.username = stringOr(json, QStringLiteral("username"), {});
    m.role = stringOr(json, QStringLiteral("role"), QStringLiteral("member_view"));
    m.roleName = stringOr(json, QStringLiteral("role_name"), {});
    m.isOwner = boolOr(json, QStringLiteral("is_owner"), false);
    m.isMe = boolOr(json, QStringLiteral("is_me"), false);
    m.usedBytes = intOr(json, QStringLiteral("used_bytes"), 0);
    m.joinedAt = intOr(json, QStringLiteral("joined_at"), 0);
    return m;
}

QJsonObject FamilyMemberModel::toJson() const {
    return {
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("username"), username},
        {QStringLiteral("role"), role},
        {QStringLiteral("role_name"), roleName},
        {QStringLiteral("is_owner"), isOwner},
        {QStringLiteral("is_me"), isMe},
        {QStringLiteral("used_bytes"), usedBytes},
        {QStringLiteral("joined_at"), joinedAt},
    };
}

FamilyMembersResponse FamilyMembersResponse::fromJson(const QJsonObject& json) {
    return {objectList<FamilyMemberModel>(json, QStringLiteral("members"))};
}

QJsonObject FamilyMembersResponse::toJson() const {
    return {{QStringLiteral("members"), toArray(members)}};
}

// Nothing is required here, so a catalog row with missing texts is kept with empty ones and does
// not fail the catalog.
FamilyFunctionModel FamilyFunctionModel::fromJson(const QJsonObject& json) {
    return {stringOr(json, QStringLiteral("code"), {}), stringOr(json, QStringLiteral("name"), {}),
            intOr(json, QStringLiteral("sort"), 0)};
}

QJsonObject FamilyFunctionModel::toJson() const {
    return {{QStringLiteral("code"), code}, {QStringLiteral("name"), name}, {QStringLiteral("sort"), sort}};
}

// Unlike a family or an invite, a role may lack an id and then gets 0.
FamilyRoleModel FamilyRoleModel::fromJson(const QJsonObject& json) {
    FamilyRoleModel m;
    m.id = intOr(json, QStringLiteral("id"), 0);
    m.code = stringOr(json, QStringLiteral("code"), {});
    m.name = stringOr(json, QStringLiteral("name"), {});
    m.isOwner = boolOr(json, QStringLiteral("is_owner"), false);
    m.isSystem = boolOr(json, QStringLiteral("is_system"), false);
    m.sort = intOr(json, QStringLiteral("sort"), 0);
    // Read by hand because the elements are plain strings and objectList accepts just objects. A
    // non-string element throws.
    for (const QJsonValue& element : arrayOr(json, QStringLiteral("functions"))) {
        if (!element.isString())
            wrongKind(QStringLiteral("functions"));
        m.functions.append(element.toString());
    }
    return m;
}

QJsonObject FamilyRoleModel::toJson() const {
    QJsonArray fns;
    for (const auto& f : functions)
        fns.append(f);
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("code"), code},
        {QStringLiteral("name"), name},
        {QStringLiteral("is_owner"), isOwner},
        {QStringLiteral("is_system"), isSystem},
        {QStringLiteral("sort"), sort},
        {QStringLiteral("functions"), fns},
    };
}

// The key "functions" has two shapes: here a list of objects describing functions, inside a role a
// list of their codes.
FamilyRolesResponse FamilyRolesResponse::fromJson(const QJsonObject& json) {
    return {objectList<FamilyFunctionModel>(json, QStringLiteral("functions")),
            objectList<FamilyRoleModel>(json, QStringLiteral("roles"))};
}

QJsonObject FamilyRolesResponse::toJson() const {
    return {{QStringLiteral("functions"), toArray(functions)}, {QStringLiteral("roles"), toArray(roles)}};
}

// Without a status the reply reads as "liquidating". The two times stay unset when not sent, which
// lets a caller tell which of them applies.
DeleteFamilyResponse DeleteFamilyResponse::fromJson(const QJsonObject& json) {
    return {stringOr(json, QStringLiteral("status"), QStringLiteral("liquidating")),
            optInt(json, QStringLiteral("transfer_deadline")),
            optInt(json, QStringLiteral("liquidation_ends_at"))};
}

QJsonObject DeleteFamilyResponse::toJson() const {
    QJsonObject json{{QStringLiteral("status"), status}};
    putIf(json, QStringLiteral("transfer_deadline"), transferDeadline);
    putIf(json, QStringLiteral("liquidation_ends_at"), liquidationEndsAt);
    return json;
}

// The family id is required, while a missing owner reads as 0 and a missing pending owner stays
// unset.
OwnershipStateModel OwnershipStateModel::fromJson(const QJsonObject& json) {
    OwnershipStateModel m;
    m.id = requiredInt(json, QStringLiteral("id"));
    m.status = stringOr(json, QStringLiteral("status"), QStringLiteral("active"));
    m.ownerUserId = intOr(json, QStringLiteral("owner_user_id"), 0);
    m.pendingOwnerId = optInt(json, QStringLiteral("pending_owner_id"));
    m.transferDeadline = optInt(json, QStringLiteral("transfer_deadline"));
    m.liquidationEndsAt = optInt(json, QStringLiteral("liquidation_ends_at"));
    return m;
}

QJsonObject OwnershipStateModel::toJson() const {
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("status"), status},
                     {QStringLiteral("owner_user_id"), ownerUserId}};
    putIf(json, QStringLiteral("pending_owner_id"), pendingOwnerId);
    putIf(json, QStringLiteral("transfer_deadline"), transferDeadline);
    putIf(json, QStringLiteral("liquidation_ends_at"), liquidationEndsAt);
    return json;
}

// An empty id list still writes the key, with an empty array.
QJsonObject EvacuateToPersonalRequest::toJson() const {
    QJsonArray ids;
    for (qint64 id : mediaFileIds)
        ids.append(id);
    return {{QStringLiteral("media_file_ids"), ids}};
}

// Neither field is required, so an incomplete entry is kept and does not spoil the results of the
// other files.
EvacuationItemResultModel EvacuationItemResultModel::fromJson(const QJsonObject& json) {
    return {optInt(json, QStringLiteral("media_file_id")), optString(json, QStringLiteral("status"))};
}

QJsonObject EvacuationItemResultModel::toJson() const {
    QJsonObject json;
    putIf(json, QStringLiteral("media_file_id"), mediaFileId);
    if (status)
        json.insert(QStringLiteral("status"), *status);
    return json;
}

EvacuateToPersonalResponse EvacuateToPersonalResponse::fromJson(const QJsonObject& json) {
    return {objectList<EvacuationItemResultModel>(json, QStringLiteral("results"))};
}

QJsonObject EvacuateToPersonalResponse::toJson() const {
    return {{QStringLiteral("results"), toArray(results)}};
}

// The order is index, bytes, item count. The last two have the same type, so the compiler would
// not catch an exchange.
ExportChunkPlanModel ExportChunkPlanModel::fromJson(const QJsonObject& json) {
    return {intOr(json, QStringLiteral("index"), 0), optInt(json, QStringLiteral("bytes")),
            optInt(json, QStringLiteral("item_count"))};
}

QJsonObject ExportChunkPlanModel::toJson() const {
    QJsonObject json{{QStringLiteral("index"), index}};
    putIf(json, QStringLiteral("bytes"), bytes);
    putIf(json, QStringLiteral("item_count"), itemCount);
    return json;
}

// Both sizes are optional: a plan can list its chunks without saying how large they are.
ExportPlanResponse ExportPlanResponse::fromJson(const QJsonObject& json) {
    return {optInt(json, QStringLiteral("total_bytes")), optInt(json, QStringLiteral("chunk_bytes")),
            objectList<ExportChunkPlanModel>(json, QStringLiteral("chunks"))};
}

QJsonObject ExportPlanResponse::toJson() const {
    QJsonObject json{{QStringLiteral("chunks"), toArray(chunks)}};
    putIf(json, QStringLiteral("total_bytes"), totalBytes);
    putIf(json, QStringLiteral("chunk_bytes"), chunkBytes);
    return json;
}

QJsonObject AcceptInviteRequest::toJson() const {
    return {{QStringLiteral("token"), token}};
}

// The type is the fixed string "single". Email and phone are independent, so the body may carry
// both, one or neither.
QJsonObject CreateInviteRequest::toJson() const {
    QJsonObject json{{QStringLiteral("role_id"), roleId}, {QStringLiteral("type"), QStringLiteral("single")}};
    if (email)
        json.insert(QStringLiteral("email"), *email);
    if (phone)
        json.insert(QStringLiteral("phone"), *phone);
    return json;
}

QJsonObject UpdateMemberRoleRequest::toJson() const {
    return {{QStringLiteral("role"), role}};
}

// Serves two requests, naming a successor and declining in favour of the next one; renaming the
// key would change both.
QJsonObject TransferOwnershipRequest::toJson() const {
    return {{QStringLiteral("successor_user_id"), successorUserId}};
}

// Just the id is required. With the usage keys missing, the invite reads as pending, unused and
// good for one use.
FamilyInviteModel FamilyInviteModel::fromJson(const QJsonObject& json) {
    FamilyInviteModel m;
    m.id = requiredInt(json, QStringLiteral("id"));
    m.token = stringOr(json, QStringLiteral("token"), {});
    m.inviteUrl = stringOr(json, QStringLiteral("invite_url"), {});
    m.qrUrl = stringOr(json, QStringLiteral("qr_url"), {});
    m.roleId = intOr(json, QStringLiteral("role_id"), 0);
    m.maxUses = intOr(json, QStringLiteral("max_uses"), 1);
    m.usesCount = intOr(json, QStringLiteral("uses_count"), 0);
    m.status = stringOr(json, QStringLiteral("status"), QStringLiteral("pending"));
    m.expiresAt = intOr(json, QStringLiteral("expires_at"), 0);
    m.createdAt = intOr(json, QStringLiteral("created_at"), 0);
    return m;
}

QJsonObject FamilyInviteModel::toJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("token"), token},
            {QStringLiteral("invite_url"), inviteUrl},
            {QStringLiteral("qr_url"), qrUrl},
            {QStringLiteral("role_id"), roleId},
            {QStringLiteral("max_uses"), maxUses},
            {QStringLiteral("uses_count"), usesCount},
            {QStringLiteral("status"), status},
            {QStringLiteral("expires_at"), expiresAt},
            {QStringLiteral("created_at"), createdAt}};
}

FamilyInvitesResponse FamilyInvitesResponse::fromJson(const QJsonObject& json) {
    return {objectList<FamilyInviteModel>(json, QStringLiteral("invites"))};
}

QJsonObject FamilyInvitesResponse::toJson() const {
    return {{QStringLiteral("invites"), toArray(invites)}};
}

// The preview is unusable unless the server says otherwise: a missing "valid" reads as false. The
// descriptive fields stay unset when not sent.
InvitePreviewResponse InvitePreviewResponse::fromJson(const QJsonObject& json) {
    InvitePreviewResponse m;
    m.familyId = optInt(json, QStringLiteral("family_id"));
    m.name = optString(json, QStringLiteral("name"));
    m.roleId = optInt(json, QStringLiteral("role_id"));
    m.roleName = optString(json, QStringLiteral("role_name"));
    m.valid = boolOr(json, QStringLiteral("valid"), false);
    m.reason = optString(json, QStringLiteral("reason"));
    return m;
}

QJsonObject InvitePreviewResponse::toJson() const {
    QJsonObject json;
    putIf(json, QStringLiteral("family_id"), familyId);
    if (name)
        json.insert(QStringLiteral("name"), *name);
    putIf(json, QStringLiteral("role_id"), roleId);
    if (roleName)
        json.insert(QStringLiteral("role_name"), *roleName);
    // Written in every case, as false is an answer here and not a missing value.
    json.insert(QStringLiteral("valid"), valid);
    if (reason)
        json.insert(QStringLiteral("reason"), *reason);
    return json;
}

// The family id is required because it is the one value the repository hands on after joining.
AcceptInviteResponse AcceptInviteResponse::fromJson(const QJsonObject& json) {
    AcceptInviteResponse m;
    m.familyId = requiredInt(json, QStringLiteral("family_id"));
    m.name = stringOr(json, QStringLiteral("name"), {});
    m.status = stringOr(json, QStringLiteral("status"), QStringLiteral("joined"));
    return m;
}

QJsonObject AcceptInviteResponse::toJson() const {
    return {{QStringLiteral("family_id"), familyId},
            {QStringLiteral("name"), name},
            {QStringLiteral("status"), status}};
}

// Lenient where the other readers are strict: a missing or non-array "successors" gives an empty
// list, and unreadable elements are skipped. An element may be a bare id or an object holding one,
// so [7, {"user_id": 9}, "x", null] gives 7 and 9.
SuccessorsResponse SuccessorsResponse::fromJson(const QJsonObject& json) {
    SuccessorsResponse m;
    const QJsonValue list = json.value(QStringLiteral("successors"));
    if (!list.isArray())
        return m;
    for (const QJsonValue& item : list.toArray()) {
        QJsonValue id = item;
        if (item.isObject())
            id = item.toObject().value(QStringLiteral("user_id"));
        // Same range and truncation as truncated(), but an unfit number is passed over instead of
        // failing the reply. An object without user_id ends here as well, since its value is
        // Undefined and not a number.
        if (id.isDouble() && std::isfinite(id.toDouble()) && std::abs(id.toDouble()) < 9.2e18)
            m.successors.append(static_cast<qint64>(std::trunc(id.toDouble())));
    }
    return m;
}

// Writes bare ids whichever of the two shapes was read, so object elements are not restored.
QJsonObject SuccessorsResponse::toJson() const {
    QJsonArray ids;
    for (qint64 id : successors)
        ids.append(id);
    return {{QStringLiteral("successors"), ids}};
}
