#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QCoroTask>
#include <QLocale>
#include <QObject>
#include <QUrl>

// Shares one server file from the viewer: the create-link sheet for it in the current space, then
// the created link through the system share sheet, or (this desktop has none) the clipboard and
// "Link copied". `context` is the viewer page: nothing is shared once it is gone.
class FileShareFlow {
public:
    static QCoro::Task<void> start(QObject* context, MediaFilePtr file);

    // The link's title: the shot-at day as "d MMM yyyy" in the locale, else `undated`.
    static QString titleFor(const MediaFileEntity& file, const QLocale& locale, const QString& undated);
    // The create-link sheet, for C++ callers (its root is an AppBottomSheet).
    static QUrl sheetUrl() { return QUrl(QStringLiteral("qrc:/Quillane/presentation/shares/CreateShareSheet.qml")); }
};
