/*
 * Converts the picker's arguments to and from the route's map, builds the first state, finds
 * tracks by id and formats clock texts.
 */
#include "presentation/music_picker/music_picker_state.h"

#include "presentation/workspace/family_id_value.h"

#include <algorithm>

MusicPickerArgs MusicPickerArgs::fromVariant(const QVariant& argument) {
    const QVariantMap map = argument.toMap();
    MusicPickerArgs args;
    args.familyId = familyIdFromValue(map.value(QStringLiteral("familyId")));
    const QVariant selected = map.value(QStringLiteral("selectedTrackId"));
    bool ok = false;
    // ok stays false for an absent or null value and turns false for one that is no number; in
    // these cases no track is selected.
    const qint64 id = selected.isValid() && !selected.isNull() ? selected.toLongLong(&ok) : 0;
    if (ok)
        args.selectedTrackId = id;
    return args;
}

QVariantMap MusicPickerArgs::toVariant() const {
    QVariantMap map;
    // The personal space is written as 0, while an absent track is left out of the map.
    map.insert(QStringLiteral("familyId"), familyId ? double(*familyId) : 0.0);
    if (selectedTrackId)
        map.insert(QStringLiteral("selectedTrackId"), double(*selectedTrackId));
    return map;
}

MusicPickerState MusicPickerState::initial(const MusicPickerArgs& args) {
    MusicPickerState state;
    state.familyId = args.familyId;
    state.selectedId = args.selectedTrackId;
    return state;
}

// The pointer leads into tracks, so it holds only until that list changes.
const MemoryAudioTrackEntity* MusicPickerState::trackWith(std::optional<qint64> id) const {
    if (!id)
        return nullptr;
    for (const MemoryAudioTrackEntity& track : tracks)
        if (track.id == *id)
            return &track;
    return nullptr;
}

// 3725000 ms is 3725 s: h is 1, m is 62 - 60 = 2 and s is 3725 - 3720 = 5, giving "1:02:05". Part
// seconds are cut off and a negative span shows "0:00".
QString formatTrackClock(std::chrono::milliseconds span) {
    const qint64 seconds = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(span).count());
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 - 60 * h;
    const qint64 s = seconds - 60 * (seconds / 60);
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h == 0)
        return QString::number(m) + QLatin1Char(':') + ss;
    return QString::number(h) + QLatin1Char(':') + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) +
           QLatin1Char(':') + ss;
}
