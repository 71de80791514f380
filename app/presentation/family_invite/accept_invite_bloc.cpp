/*
 * Takes an invite token through a preview to its acceptance. handlePreview normalizes the entered
 * text, stores it as the token and asks for a preview, which ends as loaded or invalid.
 * handleAccept then sends the stored token and ends as accepted, or returns to the preview with an
 * error message. Both coroutines publish a waiting status first and, after the answer, build on
 * the state as it then is. The two public starters tie them to this object's lifetime.
 */
#include "presentation/family_invite/accept_invite_bloc.h"

#include "core/di/service_locator.h"

#include <QPointer>

QString AcceptInviteState::statusName() const {
    switch (status) {
    case AcceptInviteStatus::manualEntry:
        return QStringLiteral("manualEntry");
    case AcceptInviteStatus::loadingPreview:
        return QStringLiteral("loadingPreview");
    case AcceptInviteStatus::previewLoaded:
        return QStringLiteral("previewLoaded");
    case AcceptInviteStatus::previewInvalid:
        return QStringLiteral("previewInvalid");
    case AcceptInviteStatus::accepting:
        return QStringLiteral("accepting");
    case AcceptInviteStatus::accepted:
        return QStringLiteral("accepted");
    }
    // Reached only by a value outside the enum.
    return {};
}

AcceptInviteBloc::AcceptInviteBloc(std::shared_ptr<PreviewInviteUsecase> preview,
                                   std::shared_ptr<AcceptInviteUsecase> accept, QObject* parent)
    : QObject(parent)
    , m_preview(std::move(preview))
    , m_accept(std::move(accept)) {}

AcceptInviteBloc::AcceptInviteBloc(QObject* parent)
    : AcceptInviteBloc(sl().get<PreviewInviteUsecase>(), sl().get<AcceptInviteUsecase>(), parent) {}

// There is no comparison with the old state, so stateChanged goes out even when nothing differs.
void AcceptInviteBloc::emitState(AcceptInviteState next) {
    m_state = std::move(next);
    emit stateChanged();
}

// Stores the text as typed and leaves the status alone; normalizing waits until a preview is
// requested.
void AcceptInviteBloc::changeToken(const QString& text) {
    AcceptInviteState next = m_state;
    next.token = text;
    emitState(std::move(next));
}

void AcceptInviteBloc::requestPreview(const QString& text) {
    QCoro::connect(handlePreview(text), this, [] {});
}

void AcceptInviteBloc::accept() {
    QCoro::connect(handleAccept(), this, [] {});
}

void AcceptInviteBloc::reset() {
    // A default state drops the token, preview, accepted result and error together.
    emitState(AcceptInviteState());
}

// The text is taken by value: a coroutine outlives the call that started it, and a reference could
// dangle after the wait.
QCoro::Task<void> AcceptInviteBloc::handlePreview(QString text) {
    const QString token = InviteFormat::normalizeToken(text);
    // Text with nothing left after normalizing ends here without a state change, so the page stays
    // as it was.
    if (token.isEmpty())
        co_return;
    QPointer<AcceptInviteBloc> self(this);
    auto preview = m_preview;
    {
        AcceptInviteState loading = m_state;
        // The normalized form replaces what was typed, so a later accept sends the same token that
        // was previewed.
        loading.token = token;
        loading.status = AcceptInviteStatus::loadingPreview;
        loading.errorMessage.clear();
        emitState(std::move(loading));
    }
    auto request = (*preview)(token);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    AcceptInviteState next = self->m_state;
    // Two different ways to be invalid. A failed request has no preview to store and gets the
    // generic kind with its message. An answer that says the invite is not valid keeps its preview
    // and derives the kind from the reason; errorMessage stays empty, having been cleared above.
    if (!result.ok()) {
        next.status = AcceptInviteStatus::previewInvalid;
        next.errorKind = InviteErrorKind::generic;
        next.errorMessage = result.failure().message;
    } else if (result.value().valid) {
        next.status = AcceptInviteStatus::previewLoaded;
        next.preview = result.value();
    } else {
        next.status = AcceptInviteStatus::previewInvalid;
        next.preview = result.value();
        next.errorKind = InviteFormat::errorKindFromReason(result.value().reason);
    }
    self->emitState(std::move(next));
}

QCoro::Task<void> AcceptInviteBloc::handleAccept() {
    // A second call during the wait would send the same token twice, so it is ignored.
    if (m_state.status == AcceptInviteStatus::accepting)
        co_return;
    QPointer<AcceptInviteBloc> self(this);
    auto accept = m_accept;
    // Copied before the wait, so later typing does not alter the token being accepted.
    const QString token = m_state.token;
    {
        AcceptInviteState accepting = m_state;
        accepting.status = AcceptInviteStatus::accepting;
        accepting.errorMessage.clear();
        emitState(std::move(accepting));
    }
    auto request = (*accept)(token);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    AcceptInviteState next = self->m_state;
    if (result.ok()) {
        next.status = AcceptInviteStatus::accepted;
        next.acceptedResult = result.value();
    } else {
        // A failed accept goes back to the preview rather than to previewInvalid, so the user sees
        // the invite with the message and can try again. The preview itself was not touched.
        next.status = AcceptInviteStatus::previewLoaded;
        next.errorMessage = result.failure().message;
    }
    self->emitState(std::move(next));
}
