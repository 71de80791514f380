/*
 * Translates between the export enums and their text names. Reading is lenient, since unknown text
 * becomes a valid status, while writing gives one fixed word per enumerator.
 */
#include "domain/exports/export_entities.h"

QString ExportScope::wireKind() const {
    return kind == ExportScopeType::family ? QStringLiteral("family") : QStringLiteral("personal");
}

ExportStatus exportStatusFromWire(const std::optional<QString>& text) {
    if (!text)
        return ExportStatus::pending;
    // The match is exact and case-sensitive: "done" gives done, but "Done" matches nothing and
    // ends as pending.
    if (*text == QLatin1String("processing"))
        return ExportStatus::processing;
    if (*text == QLatin1String("done"))
        return ExportStatus::done;
    if (*text == QLatin1String("failed"))
        return ExportStatus::failed;
    // An unknown word such as "queued" makes an export count as in progress and a part as not
    // downloadable.
    return ExportStatus::pending;
}

QString exportStatusName(ExportStatus status) {
    // There is no default label, so compilers that check enum switches can warn when a status is
    // added without a name.
    switch (status) {
    case ExportStatus::pending:
        return QStringLiteral("pending");
    case ExportStatus::processing:
        return QStringLiteral("processing");
    case ExportStatus::done:
        return QStringLiteral("done");
    case ExportStatus::failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString archiveExportDownloadFailureName(ArchiveExportDownloadFailure failure) {
    switch (failure) {
    case ArchiveExportDownloadFailure::notReady:
        return QStringLiteral("notReady");
    case ArchiveExportDownloadFailure::limitReached:
        return QStringLiteral("limitReached");
    case ArchiveExportDownloadFailure::expired:
        return QStringLiteral("expired");
    case ArchiveExportDownloadFailure::failed:
        return QStringLiteral("failed");
    case ArchiveExportDownloadFailure::cancelled:
        return QStringLiteral("cancelled");
    case ArchiveExportDownloadFailure::fileExists:
        return QStringLiteral("fileExists");
    }
    // Reached just for a value outside the enumerators; the name is then a null string.
    return {};
}
