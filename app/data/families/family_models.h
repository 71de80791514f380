/*
 * Plain value types that carry family data between JSON and the rest of the program. Answer types
 * have both a static fromJson and a toJson, while request types can only be written. List answers
 * wrap a QList of the matching item record and add nothing of their own. Members held in
 * std::optional can show that a value was absent; the others keep their initializer until
 * something is assigned. No type checks one member against another, so rules that span several
 * members are left to the code that uses them.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Wire records of the families endpoints. Readers are strict about shape: a required key missing, or any
// key of another JSON kind, throws DecodeError so that the whole answer fails (a null counts as missing).
// Numbers of any JSON kind are truncated to whole numbers; times stay seconds since the epoch here.

struct FamilyStorageModel {
    // Byte counts need 64 bits: a signed 32-bit number ends at 2,147,483,647, just under 2 GiB,
    // while a 10 GiB quota is 10,737,418,240.
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;
    static FamilyStorageModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct FamilyModel {
    qint64 id = 0;
    QString name;
    QString status = QStringLiteral("active");
    bool isOwner = false;
    QString role = QStringLiteral("member_view");
    qint64 memberCount = 0;
    qint64 maxMembers = 10;
    bool premium = false;
    // An empty optional differs from a present block with zero used and zero quota, so test it
    // before reading the byte counts.
    std::optional<FamilyStorageModel> storage;
    bool aiEnabled = true;
    bool canManageAi = false;
    qint64 createdAt = 0;
    // This and the next two are separate optionals, and nothing ties a pending owner to a
    // deadline, so test each one by itself. The two times count seconds: a value of 86400 is 2
    // January 1970 UTC, and an API that takes milliseconds needs it multiplied by 1000.
    std::optional<qint64> pendingOwnerId;
    std::optional<qint64> transferDeadline;
    std::optional<qint64> liquidationEndsAt;
    static FamilyModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct FamilyListResponse {
    QList<FamilyModel> families;
    static FamilyListResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct FamilyMemberModel {
    qint64 userId = 0;
    QString username;
    // Starts with the same text as FamilyModel::role. Ownership is held apart in isOwner, so
    // changing one of the two leaves the other as it was.
    QString role = QStringLiteral("member_view");
    QString roleName;
    bool isOwner = false;
    bool isMe = false;
    qint64 usedBytes = 0;
    qint64 joinedAt = 0;
    static FamilyMemberModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct FamilyMembersResponse {
    QList<FamilyMemberModel> members;
    static FamilyMembersResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct FamilyFunctionModel {
    QString code;
    QString name;
    qint64 sort = 0;
    static FamilyFunctionModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct FamilyRoleModel {
    qint64 id = 0;
    QString code;
    QString name;
    bool isOwner = false;
    bool isSystem = false;
    qint64 sort = 0;
    // These are bare texts, while FamilyRolesResponse::functions holds full records. The types
    // don't link the two lists, so a lookup from one to the other must cope with finding nothing.
    QList<QString> functions;
    static FamilyRoleModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct FamilyRolesResponse {
    QList<FamilyFunctionModel> functions;
    QList<FamilyRoleModel> roles;
    static FamilyRolesResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct DeleteFamilyRequest {
    // The braces build an empty object, which serializes as {} and is still a JSON body.
    QJsonObject toJson() const { return {}; }
};

struct DeleteFamilyResponse {
    // A default-built record already reads as liquidating, unlike FamilyModel and
    // OwnershipStateModel, which start as active.
    QString status = QStringLiteral("liquidating");
    std::optional<qint64> transferDeadline;
    std::optional<qint64> liquidationEndsAt;
    static DeleteFamilyResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct OwnershipStateModel {
    qint64 id = 0;
    QString status = QStringLiteral("active");
    qint64 ownerUserId = 0;
    // Having no pending owner is an empty optional and not 0, whereas ownerUserId above has only
    // its 0 to show that nothing was assigned.
    std::optional<qint64> pendingOwnerId;
    std::optional<qint64> transferDeadline;
    std::optional<qint64> liquidationEndsAt;
    static OwnershipStateModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct EvacuateToPersonalRequest {
    QList<qint64> mediaFileIds;
    QJsonObject toJson() const;
};

struct EvacuationItemResultModel {
    // A result may come without its file id, so check this before matching it to an entry of
    // EvacuateToPersonalRequest::mediaFileIds.
    std::optional<qint64> mediaFileId;
    std::optional<QString> status;
    static EvacuationItemResultModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct EvacuateToPersonalResponse {
    QList<EvacuationItemResultModel> results;
    static EvacuateToPersonalResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct ExportChunkPlanModel {
    qint64 index = 0;
    // Unset is not the same as 0 bytes. For chunks of 100, unset and 50, adding value_or(0) gives
    // 150, which is a lower bound and not the full size.
    std::optional<qint64> bytes;
    std::optional<qint64> itemCount;
    static ExportChunkPlanModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct ExportPlanResponse {
    std::optional<qint64> totalBytes;
    std::optional<qint64> chunkBytes;
    QList<ExportChunkPlanModel> chunks;
    static ExportPlanResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// Invitations, members, ownership and creation.

struct AcceptInviteRequest {
    QString token;
    QJsonObject toJson() const;
};

// "type" is always "single"; "email" and "phone" go only when given.
struct CreateInviteRequest {
    qint64 roleId = 0;
    // The type accepts both contacts, one or neither.
    std::optional<QString> email;
    std::optional<QString> phone;
    QJsonObject toJson() const;
};

struct UpdateMemberRoleRequest {
    QString role;
    QJsonObject toJson() const;
};

// Serves both handing over and declining (the next successor).
struct TransferOwnershipRequest {
    qint64 successorUserId = 0;
    QJsonObject toJson() const;
};

struct FamilyInviteModel {
    qint64 id = 0;
    QString token;
    QString inviteUrl;
    QString qrUrl;
    qint64 roleId = 0;
    // A default record stands for one use with none spent, so 1 - 0 = 1 is left. Nothing here
    // keeps usesCount at or below maxUses, so a difference of the two can turn negative.
    qint64 maxUses = 1;
    qint64 usesCount = 0;
    QString status = QStringLiteral("pending");
    qint64 expiresAt = 0;
    qint64 createdAt = 0;
    static FamilyInviteModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct FamilyInvitesResponse {
    QList<FamilyInviteModel> invites;
    static FamilyInvitesResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct InvitePreviewResponse {
    std::optional<qint64> familyId;
    std::optional<QString> name;
    std::optional<qint64> roleId;
    std::optional<QString> roleName;
    // Starts false, so a record that was never filled does not pass for a usable invitation. Even
    // when it is true, the optionals around it must be tested before they are read.
    bool valid = false;
    std::optional<QString> reason;
    static InvitePreviewResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct AcceptInviteResponse {
    qint64 familyId = 0;
    QString name;
    QString status = QStringLiteral("joined");
    static AcceptInviteResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// Items are user ids or objects with a numeric "user_id"; anything else is skipped.
struct SuccessorsResponse {
    // Both item shapes end as a bare id: 7 and {"user_id": 7} each give 7. Skipped items leave no
    // trace, so this list can be shorter than the array it was read from.
    QList<qint64> successors;
    static SuccessorsResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
