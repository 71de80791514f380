/*
 * Moves the create-or-rename sheet along by replacing one state value. Each handler builds a new
 * state, mostly from a copy of the held one, and passes it to emitState, which stores it and
 * signals. A submit runs through handleSubmit, which marks the state as submitting, awaits one of
 * three use cases and records either the saved album or the failure message.
 */
#include "presentation/albums/create_album_bloc.h"

#include "core/di/service_locator.h"

#include <QPointer>

QString CreateAlbumState::statusName() const {
    switch (status) {
    case CreateAlbumStatus::editing:
        return QStringLiteral("editing");
    case CreateAlbumStatus::submitting:
        return QStringLiteral("submitting");
    case CreateAlbumStatus::success:
        return QStringLiteral("success");
    case CreateAlbumStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

CreateAlbumBloc::CreateAlbumBloc(std::shared_ptr<CreateAlbumUsecase> create,
                                 std::shared_ptr<UpdateAlbumUsecase> update,
                                 std::shared_ptr<CreateFamilyAlbumUsecase> createFamily, QObject* parent)
    : QObject(parent)
    , m_create(std::move(create))
    , m_update(std::move(update))
    , m_createFamily(std::move(createFamily)) {}

CreateAlbumBloc::CreateAlbumBloc(QObject* parent)
    : CreateAlbumBloc(sl().get<CreateAlbumUsecase>(), sl().get<UpdateAlbumUsecase>(),
                      sl().get<CreateFamilyAlbumUsecase>(), parent) {}

void CreateAlbumBloc::emitState(CreateAlbumState next) {
    // The comparison covers every field, so setting the same name again while editing sends no
    // signal.
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

// Starts from a fresh state, so an earlier error or saved album is dropped. The id set here turns
// the next submit into a rename.
void CreateAlbumBloc::initWith(const AlbumEntity& album) {
    CreateAlbumState next;
    next.name = album.name;
    next.albumId = album.id;
    emitState(std::move(next));
}

void CreateAlbumBloc::changeName(const QString& name) {
    CreateAlbumState next = m_state;
    next.status = CreateAlbumStatus::editing;
    next.name = name;
    next.errorMessage.clear();
    emitState(std::move(next));
}

void CreateAlbumBloc::submit(std::optional<qint64> familyId) {
    QCoro::connect(handleSubmit(familyId), this, [] {});
}

void CreateAlbumBloc::submitIn(qint64 familyId) {
    submit(familyId > 0 ? std::optional<qint64>(familyId) : std::nullopt);
}

QCoro::Task<void> CreateAlbumBloc::handleSubmit(std::optional<qint64> familyId) {
    // A blank name or a submit still running ends here with the state untouched, so a second press
    // sends no second request.
    if (!m_state.isValid() || m_state.isSubmitting())
        co_return;
    // The sheet can be destroyed during the await; this pointer then reads null and no member is
    // touched.
    QPointer<CreateAlbumBloc> self(this);
    CreateAlbumState submitting = m_state;
    submitting.status = CreateAlbumStatus::submitting;
    submitting.errorMessage.clear();
    emitState(std::move(submitting));

    // Only the request is trimmed: " Trip " is sent as "Trip" while the state keeps the typed
    // text.
    const QString name = m_state.name.trimmed();
    std::optional<Result<AlbumEntity>> result;
    // A rename comes first, so familyId is ignored when an album id is held.
    if (m_state.albumId) {
        // The local copy keeps the use case alive across the await even if the bloc goes away.
        auto update = m_update;
        UpdateAlbumParams params{*m_state.albumId, name};
        result = co_await (*update)(std::move(params));
    } else if (familyId) {
        auto createFamily = m_createFamily;
        CreateFamilyAlbumParams params{*familyId, name};
        result = co_await (*createFamily)(std::move(params));
    } else {
        auto create = m_create;
        CreateAlbumParams params{name};
        result = co_await (*create)(std::move(params));
    }
    if (!self)
        co_return;
    // Copied again after the await, so a change made meanwhile is not overwritten by the older
    // copy.
    CreateAlbumState next = m_state;
    if (result->ok()) {
        next.status = CreateAlbumStatus::success;
        next.savedAlbum = result->value();
    } else {
        next.status = CreateAlbumStatus::failure;
        next.errorMessage = result->failure().message;
    }
    emitState(std::move(next));
}
