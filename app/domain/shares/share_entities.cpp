/*
 * Turns share kinds into their wire texts and back, and builds the targets that the create-link
 * sheet starts from. Each factory sets the kind together with the matching id, because the id
 * alone does not tell an album from a file or a memory.
 */
#include "domain/shares/share_entities.h"

QString shareTargetTypeText(ShareTargetType type) {
    switch (type) {
    case ShareTargetType::file:
        return QStringLiteral("file");
    case ShareTargetType::memory:
        return QStringLiteral("memory");
    case ShareTargetType::album:
        // Album shares the final return, which keeps the function returning a text for a value
        // outside the enum.
        break;
    }
    return QStringLiteral("album");
}

ShareTargetType shareTargetTypeFromText(const QString& text) {
    if (text == u"file")
        return ShareTargetType::file;
    if (text == u"memory")
        return ShareTargetType::memory;
    return ShareTargetType::album;
}

QString ShareEntity::expiryDate() const {
    // Converts to local time before formatting, as the day can differ: 23:30 UTC on 5 March 2031
    // reads "06.03.31" one hour east of UTC.
    return expiresAt ? expiresAt->toLocalTime().toString(QStringLiteral("dd.MM.yy")) : QString();
}

ShareTarget ShareTarget::album(const AlbumEntity& album) {
    ShareTarget t;
    t.kind = ShareTargetType::album;
    t.targetId = album.id;
    t.title = album.name;
    if (!album.coverThumbUrls.isEmpty())
        t.coverThumbUrl = album.coverThumbUrls.constFirst();
    t.itemCount = album.itemCount;
    return t;
}

// Leaves the item count absent, so hasItemCount() is false for a file.
ShareTarget ShareTarget::file(const MediaFileEntity& file, const QString& title, std::optional<qint64> familyId) {
    ShareTarget t;
    t.kind = ShareTargetType::file;
    t.targetId = file.id;
    t.title = title;
    // An empty address leaves the cover absent instead of storing an empty text.
    if (const QString thumb = file.thumbUrl.text(); !thumb.isEmpty())
        t.coverThumbUrl = thumb;
    t.familyId = familyId;
    return t;
}

ShareTarget ShareTarget::memory(const MemoryEntity& memory, const QString& title) {
    ShareTarget t;
    t.kind = ShareTargetType::memory;
    t.targetId = memory.id;
    t.title = title;
    if (const QString cover = memory.coverThumbUrl(); !cover.isEmpty())
        t.coverThumbUrl = cover;
    t.itemCount = memory.files.size();
    return t;
}
