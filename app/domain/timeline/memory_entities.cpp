/*
 * Decides what a memory's card shows and translates video states to and from their texts. The
 * caption builds on the custom and dated checks, and the cover address on the choice of cover
 * file.
 */
#include "domain/timeline/memory_entities.h"

bool MemoryEntity::isDateBased() const {
    // A flag that is present wins even when false: a "trip" sent with false is not dated.
    if (dateBased)
        return *dateBased;
    // An absent type equals none of these texts, so the memory is not dated.
    return type == QStringLiteral("on_this_day") || type == QStringLiteral("period") ||
           type == QStringLiteral("trip");
}

MediaFilePtr MemoryEntity::coverFile() const {
    if (cover)
        return cover;
    return files.isEmpty() ? nullptr : files.first();
}

QString MemoryEntity::coverThumbUrl() const {
    const MediaFilePtr file = coverFile();
    return file ? file->thumbUrl.text() : QString();
}

MemoryEntity::Caption MemoryEntity::caption() const {
    // Custom memories skip this pair: one made by the user with type "on_this_day" and title
    // "Rome" gets its title as caption.
    if (!isCustom() && isDateBased() && isOnThisDay())
        return Caption::onThisDay;
    // Such a memory shows no caption even when it has a title.
    if (!isCustom() && !isDateBased())
        return Caption::none;
    return title ? Caption::title : Caption::none;
}

MemoryVideoStatus memoryVideoStatusFromText(const QString& text) {
    if (text == QLatin1String("pending"))
        return MemoryVideoStatus::pending;
    if (text == QLatin1String("processing"))
        return MemoryVideoStatus::processing;
    if (text == QLatin1String("done"))
        return MemoryVideoStatus::done;
    if (text == QLatin1String("failed"))
        return MemoryVideoStatus::failed;
    return MemoryVideoStatus::none;
}

QString memoryVideoStatusText(MemoryVideoStatus status) {
    switch (status) {
    case MemoryVideoStatus::none:
        break;
    case MemoryVideoStatus::pending:
        return QStringLiteral("pending");
    case MemoryVideoStatus::processing:
        return QStringLiteral("processing");
    case MemoryVideoStatus::done:
        return QStringLiteral("done");
    case MemoryVideoStatus::failed:
        return QStringLiteral("failed");
    }
    // Also the text for a value outside the enum; memoryVideoStatusFromText() reads it back as
    // none through its fallback.
    return QStringLiteral("none");
}
