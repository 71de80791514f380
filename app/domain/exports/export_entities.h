#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class ExportScopeType { personal, family };

// What one export packs: the personal space, or one family's space. Two scopes are the same scope
// when kind and family id agree; the label is only what the screen shows.
struct ExportScope {
    ExportScopeType kind = ExportScopeType::personal;
    std::optional<qint64> familyId; // absent for the personal space
    QString label;

    static ExportScope personal(QString label) { return {ExportScopeType::personal, std::nullopt, std::move(label)}; }
    static ExportScope family(qint64 id, QString label) { return {ExportScopeType::family, id, std::move(label)}; }
    bool sameAs(const ExportScope& other) const { return kind == other.kind && familyId == other.familyId; }
    // Equal as scopes; the label plays no part.
    bool operator==(const ExportScope& other) const { return sameAs(other); }
    // "personal" or "family": the scope on the wire and in the names of saved parts.
    QString wireKind() const;
};

// Read from the wire: "processing", "done" and "failed" as they are, anything else pending.
enum class ExportStatus { pending, processing, done, failed };
ExportStatus exportStatusFromWire(const std::optional<QString>& text);
QString exportStatusName(ExportStatus status);

// One ZIP part of an export.
struct ExportPartEntity {
    qint64 partNumber = 0;
    ExportStatus status = ExportStatus::pending;
    qint64 sizeBytes = 0;
    qint64 fileCount = 0;
    qint64 downloadsLeft = 0;
    qint64 downloadLimit = 0;
    std::optional<QString> downloadUrl;

    // Ready, with an address, and downloads left.
    bool isDownloadable() const {
        return status == ExportStatus::done && downloadUrl && !downloadUrl->isEmpty() && downloadsLeft > 0;
    }
    bool operator==(const ExportPartEntity&) const = default;
};

// One export job of a scope.
struct ExportEntity {
    ExportStatus status = ExportStatus::pending;
    std::optional<qint64> expiresAt; // seconds since the epoch
    QList<ExportPartEntity> parts;   // in the server's order

    bool isInProgress() const { return status == ExportStatus::pending || status == ExportStatus::processing; }
    bool operator==(const ExportEntity&) const = default;
};

// The current export of a scope (if any) and the part sizes the server offers, in its order.
struct ExportPackage {
    std::optional<ExportEntity> exportJob;
    QList<qint64> chunkChoices;
    bool operator==(const ExportPackage&) const = default;
};

struct RequestExportParams {
    ExportScope scope;
    qint64 chunkBytes = 0;
};

// Why a part was not saved; `cancelled` is the dismissed save dialog, not an error for the user;
// `fileExists`: a file is at the chosen place and the dialog did not ask to replace it.
enum class ArchiveExportDownloadFailure { notReady, limitReached, expired, failed, cancelled, fileExists };
QString archiveExportDownloadFailureName(ArchiveExportDownloadFailure failure);

// The one failure the part download reports.
struct ArchiveExportDownloadException {
    ArchiveExportDownloadFailure reason = ArchiveExportDownloadFailure::failed;
};
