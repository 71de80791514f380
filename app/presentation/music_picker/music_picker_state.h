#pragma once

#include "domain/memory_audio/memory_audio_entities.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

// What the picker is opened with: the space of every request and the track chosen so far.
struct MusicPickerArgs {
    std::optional<qint64> familyId; // absent: the personal space
    std::optional<qint64> selectedTrackId;

    // The route's argument: {familyId (0 or absent: the personal space), selectedTrackId (absent: none)}.
    static MusicPickerArgs fromVariant(const QVariant& argument);
    QVariantMap toVariant() const;
    bool operator==(const MusicPickerArgs&) const = default;
};

// What the picker closes with: the chosen track, or neither value when no track is chosen.
struct MusicPickerResult {
    Q_GADGET
    QML_VALUE_TYPE(musicPickerResult)
    Q_PROPERTY(bool hasTrack READ hasTrack CONSTANT)
    Q_PROPERTY(QVariant trackId READ trackIdValue CONSTANT)
    Q_PROPERTY(QVariant title READ titleValue CONSTANT)
public:
    std::optional<qint64> trackId;
    std::optional<QString> title;

    bool hasTrack() const { return trackId.has_value(); }
    QVariant trackIdValue() const { return trackId ? QVariant(double(*trackId)) : QVariant::fromValue(nullptr); }
    QVariant titleValue() const { return title ? QVariant(*title) : QVariant::fromValue(nullptr); }
    bool operator==(const MusicPickerResult&) const = default;
};
Q_DECLARE_METATYPE(MusicPickerResult)

// The last one-shot notice of the picker.
enum class MusicPickerSignal { none, uploadFailed, deleteFailed };

// The picker as its screen shows it; an immutable value compared field by field. A change is a copy
// with some fields replaced, absent ones included.
struct MusicPickerState {
    std::optional<qint64> familyId;
    bool loading = true;
    std::optional<QString> error; // of the last failed fetch
    QList<MemoryAudioTrackEntity> tracks; // in the server's order
    std::optional<qint64> selectedId;
    bool uploading = false; // an upload and the list's refresh after it
    std::optional<qint64> deletingId;
    std::optional<qint64> playingId; // the track in the preview player
    bool isPlaying = false;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    MusicPickerSignal signal = MusicPickerSignal::none;
    qint64 signalNonce = 0; // grows with each notice

    static MusicPickerState initial(const MusicPickerArgs& args);

    // The first listed track with the selected id; null when none is.
    const MemoryAudioTrackEntity* selectedTrack() const { return trackWith(selectedId); }
    // The same for the track in the player.
    const MemoryAudioTrackEntity* playingTrack() const { return trackWith(playingId); }
    // Only a listed track a user uploaded can be deleted.
    bool canDelete() const {
        const MemoryAudioTrackEntity* t = selectedTrack();
        return t && t->isUserUploaded;
    }
    const MemoryAudioTrackEntity* trackWith(std::optional<qint64> id) const;

    bool operator==(const MusicPickerState&) const = default;
};

// The clock text of a time span in whole seconds: "3:05" under an hour, "1:02:03" from an hour on.
QString formatTrackClock(std::chrono::milliseconds span);
