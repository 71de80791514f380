/*
 * Loads a family's media across its albums, tracks which items are picked and moves them to the
 * personal space. load() and submit() start coroutines that copy the current state, change the
 * copy and hand it to emitState, which updates the model, signals the change and raises notices. A
 * load counter lets a newer load retire an older one, while submitGeneration marks each answer to
 * a move. After a partly successful move handleSubmit calls load() again, so the list is refreshed
 * while the leftover picks stay in the state.
 */
#include "presentation/family_evacuation/evacuation_move_bloc.h"

#include "core/di/service_locator.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>

EvacuationMoveBloc::EvacuationMoveBloc(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

EvacuationMoveBloc::EvacuationMoveBloc(QObject* parent)
    : EvacuationMoveBloc(Deps{sl().get<FetchFamilyAlbumsUsecase>(), sl().get<FetchFamilyAlbumMediaUsecase>(),
                              sl().get<EvacuateToPersonalUsecase>()},
                         parent) {}

// Only stores and announces the id. open() follows it with load(), whose new generation makes a
// load still running for the previous family drop its answer.
void EvacuationMoveBloc::setFamilyId(qint64 familyId) {
    if (familyId == m_familyId)
        return;
    m_familyId = familyId;
    emit familyIdChanged();
}

QString EvacuationMoveBloc::statusName() const {
    switch (m_state.status) {
    case EvacuationMoveStatus::loading:
        return QStringLiteral("loading");
    case EvacuationMoveStatus::loaded:
        // "empty" is no status of its own: it is a finished load that found no media, so code that
        // tests m_state.status sees loaded in both cases.
        return m_state.media.isEmpty() ? QStringLiteral("empty") : QStringLiteral("loaded");
    case EvacuationMoveStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

// A missing status compares unequal to both strings, so an item without one counts as not moved.
// The match is exact, including case.
bool EvacuationMoveBloc::isMovedStatus(const std::optional<QString>& status) {
    return status == QStringLiteral("moved") || status == QStringLiteral("relinked");
}

void EvacuationMoveBloc::emitState(EvacuationMoveState next) {
    if (next == m_state)
        return;
    // The old state is kept to compare generations after m_state has been replaced.
    const EvacuationMoveState previous = m_state;
    m_state = std::move(next);
    // The model gets its media and selection before stateChanged goes out, so a handler reading
    // both finds them in step.
    m_model.sync(m_state.media);
    m_model.setSelected(QSet<qint64>(m_state.selectedIds.begin(), m_state.selectedIds.end()));
    emit stateChanged();
    // Notices belong to answers of a move. Toggles, loads and the step to moving leave the
    // generation alone and end here; without this check, a toggle after a partial move would show
    // the old notice again.
    if (previous.submitGeneration == m_state.submitGeneration)
        return;
    // A handler of noticeRequested may destroy this object, so the pointer is tested before the
    // second signal.
    QPointer<EvacuationMoveBloc> self(this);
    const auto l10n = currentLocalizationsOrEnglish();
    switch (m_state.submitStatus) {
    case EvacuationMoveSubmitStatus::done:
        emit noticeRequested(l10n->evacuationMoveSuccess(m_state.movedCount));
        if (self)
            emit closeRequested();
        break;
    case EvacuationMoveSubmitStatus::partial:
        // A partial outcome may also mean that nothing moved. A count of 0 gives the generic error
        // rather than a success message for zero items.
        emit noticeRequested(m_state.movedCount > 0 ? l10n->evacuationMoveSuccess(m_state.movedCount)
                                                    : l10n->errorGeneric());
        break;
    case EvacuationMoveSubmitStatus::quotaFull:
        emit noticeRequested(l10n->evacuationMoveQuotaFull());
        break;
    case EvacuationMoveSubmitStatus::failure:
        if (!m_state.errorMessage.isEmpty())
            emit noticeRequested(m_state.errorMessage);
        break;
    case EvacuationMoveSubmitStatus::idle:
    case EvacuationMoveSubmitStatus::moving:
        break;
    }
}

void EvacuationMoveBloc::toggle(qint64 mediaId) {
    EvacuationMoveState next = m_state;
    // removeOne reports whether it found the id, so one call both tests and removes. An id is
    // never held twice, and picking again puts it last: toggling 4, 7, 4, 4 gives [4], [4, 7],
    // [7], [7, 4].
    if (!next.selectedIds.removeOne(mediaId))
        next.selectedIds.append(mediaId);
    emitState(std::move(next));
}

QCoro::Task<void> EvacuationMoveBloc::handleLoad() {
    QPointer<EvacuationMoveBloc> self(this);
    // Each load takes the next number and compares it after every wait. If load 2 starts while
    // load 1 is waiting, load 1 finds 2 in m_loadGeneration and leaves without touching the state.
    const quint64 generation = ++m_loadGeneration;
    const qint64 familyId = m_familyId;
    // Copies of the shared pointers live in the coroutine, so the use cases outlast the waits even
    // if this object is destroyed meanwhile.
    auto fetchAlbums = m_deps.fetchAlbums;
    auto fetchAlbumMedia = m_deps.fetchAlbumMedia;
    EvacuationMoveState loading = m_state;
    loading.status = EvacuationMoveStatus::loading;
    loading.errorMessage.clear();
    emitState(std::move(loading));

    const std::optional<qint64> family = familyId;
    const auto albums = co_await (*fetchAlbums)(family);
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (!albums.ok()) {
        // Built from the present state, not from the copy made at the start, so picks made during
        // the wait survive. The media of an earlier load is kept as well.
        EvacuationMoveState failed = self->m_state;
        failed.status = EvacuationMoveStatus::failure;
        failed.errorMessage = albums.failure().message;
        self->emitState(std::move(failed));
        co_return;
    }

    // First place of each id; a later sighting of the same item keeps that place, takes its record.
    MediaFileList collected;
    // Maps a media id to its index in collected. If album A yields 7 and 9 and album B yields 7
    // again, the list stays 7, 9 with B's record in the first place. Indexes stay valid because
    // collected only grows until the sort.
    QHash<qint64, qsizetype> placeOf;
    for (const AlbumEntity& album : albums.value()) {
        // Every page, one after another; a page without items ends the album whatever "has_more" says.
        for (qint64 page = 1;; ++page) {
            // Pages count from 1. With kPageSize at 200, an album of 450 items takes three
            // requests: 200, 200 and 50.
            FetchFamilyAlbumMediaParams params{familyId, album.id, page, kPageSize};
            auto request = (*fetchAlbumMedia)(params);
            const auto answer = co_await std::move(request);
            if (!self || generation != self->m_loadGeneration)
                co_return;
            if (!answer.ok())
                break; // that album's remaining items are left out, silently
            for (const MediaFilePtr& file : answer.value().files) {
                if (!file)
                    continue;
                const auto seen = placeOf.constFind(file->id);
                if (seen != placeOf.constEnd()) {
                    collected[*seen] = file;
                } else {
                    placeOf.insert(file->id, collected.size());
                    collected.append(file);
                }
            }
            if (!answer.value().hasMore || answer.value().files.isEmpty())
                break;
        }
    }
    // Dated items come before undated ones. Two undated items, or two with equal times, compare
    // false both ways, and the stable sort then leaves them in the order they were collected.
    std::stable_sort(collected.begin(), collected.end(), [](const MediaFilePtr& a, const MediaFilePtr& b) {
        if (a->shotAt && b->shotAt)
            return *a->shotAt > *b->shotAt;
        return a->shotAt.has_value() && !b->shotAt.has_value();
    });
    EvacuationMoveState loaded = self->m_state;
    loaded.status = EvacuationMoveStatus::loaded;
    loaded.media = collected;
    self->emitState(std::move(loaded));
}

QCoro::Task<void> EvacuationMoveBloc::handleSubmit() {
    // Nothing picked, or a move still waiting for its answer: the call ends without a state
    // change. The moving status set below is what turns a second call away.
    if (m_state.selectedIds.isEmpty() || isMoving())
        co_return;
    QPointer<EvacuationMoveBloc> self(this);
    auto evacuate = m_deps.evacuate;
    const QList<qint64> selected = m_state.selectedIds;
    EvacuationMoveState moving = m_state;
    moving.submitStatus = EvacuationMoveSubmitStatus::moving;
    moving.errorMessage.clear();
    emitState(std::move(moving));

    EvacuateToPersonalParams params{m_familyId, selected};
    auto request = (*evacuate)(params);
    const auto result = co_await std::move(request);
    if (!self)
        co_return;
    // Starts from the state as it is now, since the user may have toggled items while the move was
    // running.
    EvacuationMoveState next = self->m_state;
    ++next.submitGeneration;
    if (!result.ok()) {
        // Status 413 is reported as a full quota with its own text. Other failures show the
        // failure's message, and an empty message shows nothing. The selection is untouched in
        // both cases.
        next.submitStatus = result.failure().statusCode == 413 ? EvacuationMoveSubmitStatus::quotaFull
                                                               : EvacuationMoveSubmitStatus::failure;
        next.errorMessage = result.failure().message;
        self->emitState(std::move(next));
        co_return;
    }
    // A set, so an id listed twice in the answer counts once. With 5, 8 and 9 picked and the
    // answer 5 "moved", 8 "relinked" and 9 something else, movedCount is 2, the selection becomes
    // [9] and the outcome is partial.
    QSet<qint64> moved;
    for (const auto& item : result.value().items)
        if (item.mediaFileId && isMovedStatus(item.status))
            moved.insert(*item.mediaFileId);
    next.movedCount = int(moved.size());
    next.selectedIds.removeIf([&moved](qint64 id) { return moved.contains(id); });
    // Set before emitState because the anythingMoved property is announced through stateChanged.
    // It is not taken back by later moves that fail.
    if (!moved.isEmpty())
        self->m_anythingMoved = true;
    next.submitStatus = next.selectedIds.isEmpty() ? EvacuationMoveSubmitStatus::done
                                                   : EvacuationMoveSubmitStatus::partial;
    // Worked out before next is moved away. A reload is worthwhile only if something left the
    // family's list; with nothing moved the list is still right.
    const bool reload = next.submitStatus == EvacuationMoveSubmitStatus::partial && !moved.isEmpty();
    self->emitState(std::move(next));
    if (self && reload)
        self->load(); // the moved items leave the list; the rest stays selected
}
