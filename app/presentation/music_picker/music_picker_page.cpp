/*
 * Opens the picker's route and turns the untyped value it closes with into a typed result.
 */
#include "presentation/music_picker/music_picker_page.h"

#include "presentation/navigation/navigation_service.h"

QCoro::Task<std::optional<MusicPickerResult>> MusicPickerPage::open(std::shared_ptr<INavigationService> navigation,
                                                                    std::optional<qint64> familyId,
                                                                    std::optional<qint64> selectedTrackId) {
    const MusicPickerArgs args{familyId, selectedTrackId};
    auto opening = navigation->openOnTop(kRoute, args.toVariant());
    const QVariant closedWith = co_await std::move(opening);
    // An undefined value becomes nullopt, while an empty MusicPickerResult passes through, so the
    // caller can tell "no answer" from "no track".
    if (!closedWith.canConvert<MusicPickerResult>())
        co_return std::nullopt;
    co_return closedWith.value<MusicPickerResult>();
}
