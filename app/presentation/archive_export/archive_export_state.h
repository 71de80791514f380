#pragma once

#include "domain/exports/export_entities.h"

#include <QList>
#include <QString>

#include <optional>

enum class ArchiveExportStatus { loading, ready };

// The one download under way: its part and how far it got (absent until a report with a known total).
struct ArchiveExportDownloadProgress {
    qint64 partNumber = 0;
    std::optional<double> fraction;
    bool operator==(const ArchiveExportDownloadProgress&) const = default;
};

// What the archive export screen shows. An equal state is never published; scopes count as equal
// only with their labels.
struct ArchiveExportState {
    ArchiveExportStatus status = ArchiveExportStatus::loading;
    QList<ExportScope> scopes;
    std::optional<ExportScope> selectedScope;
    QList<qint64> chunkChoices;
    std::optional<qint64> selectedChunk;
    std::optional<ExportEntity> exportJob;
    bool packageLoading = false;
    bool requesting = false;
    // The save dialog of a download is open; the part shows as downloading only once a place is chosen.
    bool choosingPlace = false;
    std::optional<ArchiveExportDownloadProgress> download;
    QString errorMessage;
    std::optional<ArchiveExportDownloadFailure> downloadFailure;
    int errorTick = 0;
    int savedTick = 0;

    bool operator==(const ArchiveExportState& other) const;
};

// "archive_" + "personal", "family" (by the selected scope's kind) or "export" (none) + "_part_" + n + ".zip".
QString archiveExportPartFileName(const std::optional<ExportScope>& scope, qint64 partNumber);
// The part size of a chip in gigabytes: whole from 100 up or without a fraction, else one decimal.
QString archiveExportChunkText(qint64 bytes);
// The expiry as day.month.year in local time, day and month with two digits.
QString archiveExportExpiryText(qint64 secondsSinceEpoch);
