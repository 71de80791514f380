/*
 * Fetches a shared link and turns the answer into the page's state. load() and submitPassword()
 * both run fetch(), which shows the request as started, waits, and then ends in the loaded, gate
 * or error status. Each change goes through emitState(), while the grid's files live in a model of
 * their own that openItem() reads.
 */
#include "presentation/public_share/public_share_cubit.h"

#include "core/cache/visitor_addresses.h"
#include "core/di/service_locator.h"
#include "domain/public_share/public_share_usecases.h"
#include "presentation/media_viewer/media_viewer_opener.h"

#include <QPointer>

// An empty argument means "keep", so this cannot clear the share or the status code; fetch() sets
// the code directly where it has to become empty.
PublicShareState PublicShareState::copyWith(std::optional<PublicShareStatus> status_,
                                            std::optional<PublicShareEntity> share_,
                                            std::optional<bool> wrongPassword_,
                                            std::optional<bool> checkingPassword_,
                                            std::optional<int> errorStatusCode_) const {
    PublicShareState next = *this;
    if (status_)
        next.status = *status_;
    if (share_)
        next.share = std::move(share_);
    if (wrongPassword_)
        next.wrongPassword = *wrongPassword_;
    if (checkingPassword_)
        next.checkingPassword = *checkingPassword_;
    if (errorStatusCode_)
        next.errorStatusCode = errorStatusCode_;
    return next;
}

PublicShareCubitDeps PublicShareCubitDeps::fromLocator() {
    PublicShareCubitDeps d;
    d.getShare = sl().get<GetPublicShareUsecase>();
    d.openViewer = [](MediaFileList files, int index) {
        MediaViewerOpener::create(nullptr, nullptr)->openReadOnly(std::move(files), index);
    };
    return d;
}

// The model is a child of the cubit and goes with it, so the pointer given to QML stays the same
// for the cubit's whole life.
PublicShareCubit::PublicShareCubit(PublicShareCubitDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_files(new AlbumMediaModel(this)) {}

PublicShareCubit::~PublicShareCubit() = default;

QString PublicShareCubit::statusName() const {
    switch (m_state.status) {
    case PublicShareStatus::loading:
        return QStringLiteral("loading");
    case PublicShareStatus::gate:
        return QStringLiteral("gate");
    case PublicShareStatus::loaded:
        return QStringLiteral("loaded");
    case PublicShareStatus::error:
        return QStringLiteral("error");
    }
    return {};
}

// An equal state is dropped, so QML bindings are not run again for nothing.
void PublicShareCubit::emitState(PublicShareState next) {
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

void PublicShareCubit::load(const QString& publicId) {
    m_publicId = publicId;
    QCoro::connect(fetch(std::nullopt), this, [] {});
}

bool PublicShareCubit::submitPassword(const QString& password) {
    // fetch() sets checkingPassword before its first wait, so a second submit is already stopped
    // here.
    if (password.isEmpty() || m_state.checkingPassword)
        return false;
    QCoro::connect(fetch(password), this, [] {});
    return true;
}

void PublicShareCubit::openItem(int index) {
    const MediaFileList& files = m_files->files();
    // The index comes from QML and may be out of range; the viewer callback may also be unset.
    if (index < 0 || index >= files.size() || !m_deps.openViewer)
        return;
    m_deps.openViewer(files, index);
}

// The password is taken by value, since the coroutine outlives the caller's string.
QCoro::Task<void> PublicShareCubit::fetch(std::optional<QString> password) {
    // The page may close during the wait. After it, no member may be touched until this pointer
    // has been checked.
    QPointer<PublicShareCubit> self(this);
    const bool withPassword = password.has_value();
    PublicShareState started = m_state;
    started.checkingPassword = withPassword;
    started.wrongPassword = false;
    // A password check leaves the status alone, so the gate stays on screen while it runs.
    if (!withPassword)
        started.status = PublicShareStatus::loading;
    emitState(started);

    // This copy keeps the use case alive through the wait even if the cubit is destroyed.
    auto getShare = m_deps.getShare;
    const GetPublicShareParams params{m_publicId, std::move(password)};
    auto answer = (*getShare)(params);
    const Result<PublicShareEntity> result = co_await std::move(answer);
    if (!self)
        co_return;
    if (result.ok()) {
        // The grid's records, made once: the link is final once loaded.
        MediaFileList files;
        files.reserve(result.value().items.size());
        QList<QUrl> addresses;
        for (const PublicShareItemEntity& item : result.value().items) {
            files.append(item.toMediaFileEntity());
            addresses << QUrl(item.thumbUrl) << QUrl(item.originalUrl.value_or(QString()));
        }
        // Seen as a visitor sees them, here and in the viewer: fetched without the session's token.
        m_visitorAddresses = VisitorAddresses::hold(addresses);
        // The addresses are held before the grid learns of its files and can ask for them.
        m_files->sync(files);
        emitState(m_state.copyWith(PublicShareStatus::loaded, result.value(), std::nullopt, false, std::nullopt));
        co_return;
    }
    const std::optional<int> status = result.failure().statusCode;
    if (status == 401) {
        // A 401 to the first fetch only opens the gate; a 401 to a fetch with a password also
        // marks that password as wrong.
        emitState(m_state.copyWith(PublicShareStatus::gate, std::nullopt, withPassword, false, std::nullopt));
        co_return;
    }
    PublicShareState failed = m_state.copyWith(PublicShareStatus::error, std::nullopt, std::nullopt, false, std::nullopt);
    // No status is a value of its own here: a failure without one must not keep an older one.
    failed.errorStatusCode = status;
    emitState(failed);
}
