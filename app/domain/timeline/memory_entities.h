#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One memory of a space: a collection of media shown as a short slideshow with music, composed by the
// server (on this day, a period, a trip) or by the user.
struct MemoryEntity {
    Q_GADGET
    QML_VALUE_TYPE(memoryEntity)
    Q_PROPERTY(double id READ idNumber CONSTANT)
    Q_PROPERTY(QString type READ typeText CONSTANT)
    Q_PROPERTY(QString title READ titleText CONSTANT)
    Q_PROPERTY(bool isOnThisDay READ isOnThisDay CONSTANT)
    Q_PROPERTY(bool isDateBased READ isDateBased CONSTANT)
    Q_PROPERTY(bool isCustom READ isCustom CONSTANT)
    Q_PROPERTY(bool hasAudio READ hasAudio CONSTANT)
    Q_PROPERTY(bool isUserCreated MEMBER isUserCreated CONSTANT)
    Q_PROPERTY(bool canEdit MEMBER canEdit CONSTANT)
    Q_PROPERTY(int yearsAgo READ yearsAgoNumber CONSTANT)
    Q_PROPERTY(int fileCount READ fileCount CONSTANT)
    Q_PROPERTY(QString coverThumbUrl READ coverThumbUrl CONSTANT)
public:
    qint64 id = 0;
    std::optional<QString> type; // "on_this_day", "period", "trip", "custom", …
    std::optional<QString> title;
    MediaFilePtr cover; // null: none
    std::optional<QString> musicUrl;
    std::optional<bool> dateBased; // absent when the server did not say
    bool isUserCreated = false;
    bool canEdit = false;
    qint64 yearsAgo = 0;
    MediaFileList files; // in server order

    bool isOnThisDay() const { return type == QStringLiteral("on_this_day"); }
    // The server's flag when it sent one, else whether the kind is one of the dated kinds.
    bool isDateBased() const;
    bool isCustom() const { return isUserCreated || type == QStringLiteral("custom"); }
    bool hasAudio() const { return musicUrl && !musicUrl->isEmpty(); }

    // What the card shows: the cover file, else the first file, else nothing.
    MediaFilePtr coverFile() const;
    QString coverThumbUrl() const;

    // The card's caption: the title, the on-this-day pair, or nothing.
    enum class Caption { none, title, onThisDay };
    Caption caption() const;

    double idNumber() const { return double(id); }
    QString typeText() const { return type.value_or(QString()); }
    QString titleText() const { return title.value_or(QString()); }
    int yearsAgoNumber() const { return int(yearsAgo); }
    int fileCount() const { return int(files.size()); }
};

// The memories of one space and the version of that set (it changes when the server rebuilds it).
struct MemoriesFeedEntity {
    QList<MemoryEntity> memories;
    qint64 generationVersion = 0;
};

// What the memory editor starts from.
struct MemoryDetailEntity {
    std::optional<QString> title;
    std::optional<qint64> musicTrackId;
    MediaFileList files;
};

// The state of the server-rendered video of a memory.
enum class MemoryVideoStatus { none, pending, processing, done, failed };
// "pending", "processing", "done" and "failed" are their members; every other text is none.
MemoryVideoStatus memoryVideoStatusFromText(const QString& text);
QString memoryVideoStatusText(MemoryVideoStatus status);

struct MemoryVideoStatusEntity {
    MemoryVideoStatus status = MemoryVideoStatus::none;
    bool ready = false;
    std::optional<QString> downloadUrl;

    bool isDownloadable() const { return ready && downloadUrl && !downloadUrl->isEmpty(); }
    bool operator==(const MemoryVideoStatusEntity&) const = default;
};

enum class TimelineGranularity { day };

// The number of media of one calendar day ("yyyy-MM-dd").
struct TimelineBucketEntity {
    QString date;
    qint64 count = 0;
    bool operator==(const TimelineBucketEntity&) const = default;
};
