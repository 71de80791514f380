/*
 * Holds the plain values that the family repository operations return, compared field by field
 * through defaulted equality. The types marked Q_GADGET can also be read from QML, where status
 * and role appear as their wire codes. Optional fields keep an absent value apart from zero or an
 * empty text. The enum defaults equal the fallbacks that family_codes uses for unknown codes, so
 * an unset field and an unreadable one look alike.
 */
#pragma once

#include "domain/families/family_codes.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cmath>
#include <optional>

// Storage of a family in bytes.
struct FamilyStorageEntity {
    // Q_GADGET ends in a private section, so the public: below is needed to keep the fields
    // reachable.
    Q_GADGET
    QML_VALUE_TYPE(familyStorage)
    Q_PROPERTY(qint64 usedBytes MEMBER usedBytes CONSTANT)
    Q_PROPERTY(qint64 quotaBytes MEMBER quotaBytes CONSTANT)
    Q_PROPERTY(qint64 usedGb READ usedGb CONSTANT)
public:
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;

    // Divides in floating point by 1024 cubed and rounds to the nearest whole number, with halves
    // going up for positive sizes. 1610612736 bytes is 1.5, which gives 2; 500000000 bytes is
    // about 0.47, which gives 0 although space is in use.
    qint64 usedGb() const {
        return std::llround(static_cast<double>(usedBytes) / (1024.0 * 1024.0 * 1024.0));
    }
    bool operator==(const FamilyStorageEntity&) const = default;
};

// A family as the calling user sees it.
struct FamilyEntity {
    // CONSTANT properties have no change signal, so QML sees new values only when it is handed a
    // fresh entity.
    Q_GADGET
    QML_VALUE_TYPE(familyEntity)
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString statusCode READ statusCode CONSTANT)
    Q_PROPERTY(QString roleCode READ roleCode CONSTANT)
    Q_PROPERTY(bool isOwner MEMBER isOwner CONSTANT)
    Q_PROPERTY(qint64 memberCount MEMBER memberCount CONSTANT)
    Q_PROPERTY(qint64 maxMembers MEMBER maxMembers CONSTANT)
    Q_PROPERTY(bool premium MEMBER premium CONSTANT)
    Q_PROPERTY(FamilyStorageEntity storage MEMBER storage CONSTANT)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(bool aiEnabled MEMBER aiEnabled CONSTANT)
    Q_PROPERTY(bool canManageAi MEMBER canManageAi CONSTANT)
    Q_PROPERTY(bool isActive READ isActive CONSTANT)
public:
    qint64 id = 0;
    QString name;
    FamilyStatus status = FamilyStatus::active;
    FamilyRole role = FamilyRole::memberView;
    bool isOwner = false;
    qint64 memberCount = 0;
    qint64 maxMembers = 10;
    bool premium = false;
    FamilyStorageEntity storage;
    QDateTime createdAt;
    bool aiEnabled = true;
    bool canManageAi = false;

    // The enum itself is not a property; QML gets a text such as "liquidating" instead.
    QString statusCode() const { return codeOf(status); }
    QString roleCode() const { return codeOf(role); }
    // False in every other state, so also while an ownership transfer is pending.
    bool isActive() const { return status == FamilyStatus::active; }

    // Replaces aiEnabled alone. The source stays as it was, and the copy compares equal to it when
    // the flag already had the new value.
    FamilyEntity copyWith(bool newAiEnabled) const {
        FamilyEntity copy = *this;
        copy.aiEnabled = newAiEnabled;
        return copy;
    }
    bool operator==(const FamilyEntity&) const = default;
};

// Adds what is known of a handover or a liquidation. Each optional can be empty independently of
// the others, so test each one before reading it.
struct FamilyDetailEntity {
    FamilyEntity family;
    std::optional<qint64> pendingOwnerId; // the member ownership is being handed to
    std::optional<QDateTime> transferDeadline;
    std::optional<QDateTime> liquidationEndsAt;
    bool operator==(const FamilyDetailEntity&) const = default;
};

struct FamilyMemberEntity {
    Q_GADGET
    QML_VALUE_TYPE(familyMember)
    Q_PROPERTY(qint64 userId MEMBER userId CONSTANT)
    Q_PROPERTY(QString username MEMBER username CONSTANT)
    Q_PROPERTY(QString roleCode READ roleCode CONSTANT)
    Q_PROPERTY(QString roleName MEMBER roleName CONSTANT)
    Q_PROPERTY(bool isOwner MEMBER isOwner CONSTANT)
    Q_PROPERTY(bool isMe MEMBER isMe CONSTANT)
    Q_PROPERTY(qint64 usedBytes MEMBER usedBytes CONSTANT)
public:
    qint64 userId = 0;
    QString username;
    FamilyRole role = FamilyRole::memberView;
    QString roleName; // the server's display name of the role
    bool isOwner = false;
    bool isMe = false;
    qint64 usedBytes = 0;

    QString roleCode() const { return codeOf(role); }
    bool operator==(const FamilyMemberEntity&) const = default;
};

// The success value of deleting a family and of cancelling its liquidation; callers only test success.
struct OwnershipStateEntity {
    // With no fields, any two values are equal; the outcome lies in the surrounding Result alone.
    bool operator==(const OwnershipStateEntity&) const = default;
};

// An absent size means unknown, not zero, and then offers no expected length for checking the
// chunk's download.
struct ExportChunkEntity {
    qint64 index = 0;
    std::optional<qint64> itemCount;
    std::optional<qint64> bytes; // the archive's size the server announces
    bool operator==(const ExportChunkEntity&) const = default;
};

struct ExportPlanEntity {
    std::optional<qint64> totalBytes;
    std::optional<qint64> chunkBytes;
    QList<ExportChunkEntity> chunks;
    bool operator==(const ExportPlanEntity&) const = default;
};

struct EvacuationItemResultEntity {
    std::optional<qint64> mediaFileId;
    // Plain text rather than an enum, so an unfamiliar word can be held as it is.
    std::optional<QString> status;
    bool operator==(const EvacuationItemResultEntity&) const = default;
};

struct EvacuationResultEntity {
    QList<EvacuationItemResultEntity> items;
    bool operator==(const EvacuationResultEntity&) const = default;
};

// One invitation link of a family. Times are local date-times.
struct FamilyInviteEntity {
    qint64 id = 0;
    QString token;
    QString inviteUrl;
    qint64 roleId = 0;
    FamilyInviteStatus status = FamilyInviteStatus::pending;
    QDateTime expiresAt;
    QDateTime createdAt;
    bool operator==(const FamilyInviteEntity&) const = default;
};

// What an invitation token would join, in the server's words.
struct InvitePreviewEntity {
    std::optional<QString> familyName;
    std::optional<QString> roleName;
    // False by default, so a preview that was never filled in does not count as valid.
    bool valid = false;
    std::optional<QString> reason;
    bool operator==(const InvitePreviewEntity&) const = default;
};

struct AcceptInviteResultEntity {
    qint64 familyId = 0;
    bool operator==(const AcceptInviteResultEntity&) const = default;
};
