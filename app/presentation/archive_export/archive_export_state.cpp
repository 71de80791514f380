/*
 * Decides when two screen states count as equal and builds the screen's texts for file names, part
 * sizes and expiry dates. The comparison goes field by field, with helpers for scopes because
 * their labels must match too.
 */
#include "presentation/archive_export/archive_export_state.h"

#include "core/design/form_validators.h"

#include <QDateTime>

namespace {
bool sameScopes(const QList<ExportScope>& a, const QList<ExportScope>& b) {
    if (a.size() != b.size())
        return false;
    // Order counts: the same scopes in another order are a different list.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!a.at(i).sameAs(b.at(i)) || a.at(i).label != b.at(i).label)
            return false;
    return true;
}
bool sameSelection(const std::optional<ExportScope>& a, const std::optional<ExportScope>& b) {
    if (a.has_value() != b.has_value())
        return false;
    // Both are present or both absent here, so testing one is enough before both are dereferenced.
    return !a || (a->sameAs(*b) && a->label == b->label);
}
} // namespace

bool ArchiveExportState::operator==(const ArchiveExportState& o) const {
    return status == o.status && sameScopes(scopes, o.scopes) && sameSelection(selectedScope, o.selectedScope) &&
           chunkChoices == o.chunkChoices && selectedChunk == o.selectedChunk && exportJob == o.exportJob &&
           packageLoading == o.packageLoading && requesting == o.requesting &&
           choosingPlace == o.choosingPlace && download == o.download &&
           errorMessage == o.errorMessage && downloadFailure == o.downloadFailure && errorTick == o.errorTick &&
           savedTick == o.savedTick;
}

// Without a scope the word is "export", so part 3 becomes "archive_export_part_3.zip".
QString archiveExportPartFileName(const std::optional<ExportScope>& scope, qint64 partNumber) {
    const QString word = scope ? scope->wireKind() : QStringLiteral("export");
    return QStringLiteral("archive_%1_part_%2.zip").arg(word).arg(partNumber);
}

QString archiveExportChunkText(qint64 bytes) {
    return ByteFormat::gb(bytes);
}

// The input is in seconds, not milliseconds.
QString archiveExportExpiryText(qint64 secondsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}
