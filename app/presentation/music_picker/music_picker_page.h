#pragma once

#include "presentation/music_picker/music_picker_state.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class INavigationService;

// The music picker as a full page of its own. From QML: Navigation.open(MusicPickerPage route,
// {familyId, selectedTrackId}, done), where done receives a MusicPickerResult or undefined.
namespace MusicPickerPage {
inline const QString kRoute = QStringLiteral("/music-picker");

// Opens the picker above the current page for a space (absent: the personal space) and the track
// chosen so far. Completes with the result it closed with: the chosen track, an empty result when
// none is chosen, or nothing when the picker was left without one (the caller keeps its music).
QCoro::Task<std::optional<MusicPickerResult>> open(std::shared_ptr<INavigationService> navigation,
                                                   std::optional<qint64> familyId,
                                                   std::optional<qint64> selectedTrackId);
} // namespace MusicPickerPage
