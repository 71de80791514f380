/*
 * Loads the lists of partners shared with and received from, and deletes partners from the sharing
 * side. Loads are numbered so that the latest one decides the lists, while a delete edits the
 * current list directly once the server agrees, without reloading. Load failures go into status
 * and errorMessage; delete outcomes go into the toast fields and leave the status alone. QML reads
 * the lists as plain maps built by partnerRow.
 */
#include "presentation/partners/partners_bloc.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"

#include <QPointer>

PartnersBlocDeps PartnersBlocDeps::fromLocator() {
    auto& s = sl();
    return PartnersBlocDeps{s.get<GetPartnersUsecase>(), s.get<DeletePartnerUsecase>(), s.get<ISnackbarService>()};
}

void PartnersBloc::showNotice(const QString& text) {
    // A missing snackbar service or an empty text shows nothing.
    if (m_deps.snackbar && !text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

PartnersBloc::PartnersBloc(PartnersBlocDeps deps, QObject* parent) : QObject(parent), m_deps(std::move(deps)) {}

QString PartnersBloc::statusName() const {
    switch (m_state.status) {
    case PartnersStatus::initial:
        return QStringLiteral("initial");
    case PartnersStatus::loading:
        return QStringLiteral("loading");
    case PartnersStatus::loaded:
        return QStringLiteral("loaded");
    case PartnersStatus::failure:
        return QStringLiteral("failure");
    }
    return QString();
}

// Flattens a partner into values QML can read by key. The id and counts become double, the number
// type of JavaScript, and sharedLine is a fixed word rather than display text.
QVariantMap PartnersBloc::partnerRow(const PartnerEntity& partner) {
    QString line;
    switch (partner.sharedLine()) {
    case PartnerEntity::SharedLine::albums:
        line = QStringLiteral("albums");
        break;
    case PartnerEntity::SharedLine::photos:
        line = QStringLiteral("photos");
        break;
    case PartnerEntity::SharedLine::nothing:
        line = QStringLiteral("nothing");
        break;
    }
    return {{QStringLiteral("id"), double(partner.id)},
            {QStringLiteral("userName"), partner.userName},
            {QStringLiteral("email"), partner.email},
            {QStringLiteral("name"), partner.displayName()},
            {QStringLiteral("avatarLetter"), partner.avatarLetter()},
            {QStringLiteral("nameInitial"), partnerInitialOf(partner.displayName())},
            {QStringLiteral("albumsCount"), double(partner.albumsCount)},
            {QStringLiteral("photosCount"), double(partner.photosCount)},
            {QStringLiteral("sharedLine"), line}};
}

namespace {
QVariantList rowsOf(const QList<PartnerEntity>& partners) {
    QVariantList rows;
    for (const PartnerEntity& partner : partners)
        rows.append(PartnersBloc::partnerRow(partner));
    return rows;
}
} // namespace

QVariantList PartnersBloc::sharingRows() const {
    return rowsOf(m_state.sharing);
}

QVariantList PartnersBloc::receivingRows() const {
    return rowsOf(m_state.receiving);
}

void PartnersBloc::emitState(PartnersState next) {
    m_state = std::move(next);
    emit stateChanged();
}

QCoro::Task<void> PartnersBloc::handleLoad() {
    QPointer<PartnersBloc> self(this);
    auto getPartners = m_deps.getPartners;
    // Raised before the request, so an earlier load still waiting finds a different number when it
    // resumes and drops its answer.
    const quint64 seq = ++m_loadSeq;
    // Starting from the current state keeps the old lists readable during a reload.
    PartnersState loading = m_state;
    loading.status = PartnersStatus::loading;
    emitState(std::move(loading));
    auto reading = (*getPartners)();
    const Result<PartnersOverviewEntity> answer = co_await std::move(reading);
    // A later load is under way or done: its answer is the newer list.
    if (!self || seq != m_loadSeq)
        co_return;
    PartnersState next = m_state;
    if (answer.ok()) {
        next.status = PartnersStatus::loaded;
        next.sharing = answer.value().sharing;
        next.receiving = answer.value().receiving;
        next.errorMessage.clear();
    } else {
        // The lists are left as they were, so a failed reload still has the earlier partners to
        // show.
        next.status = PartnersStatus::failure;
        next.errorMessage = answer.failure().message;
    }
    emitState(std::move(next));
}

QCoro::Task<void> PartnersBloc::handleDelete(qint64 partnerId, QString successText, QString errorText) {
    QPointer<PartnersBloc> self(this);
    auto deletePartner = m_deps.deletePartner;
    auto deleting = (*deletePartner)(partnerId);
    const Result<void> answer = co_await std::move(deleting);
    if (!self)
        co_return;
    // Read after the wait: if two deletes overlap, the second to finish starts from the list the
    // first has already shortened.
    PartnersState next = m_state;
    if (answer.ok()) {
        // Filters by id, so nothing happens if a reload has already dropped the partner. The
        // receiving list is untouched.
        next.sharing.removeIf([partnerId](const PartnerEntity& p) { return p.id == partnerId; });
        next.toastMessage = successText;
    } else {
        next.toastMessage = errorText;
    }
    // Raised on success and failure alike, so deleting two partners in a row gives two distinct
    // notices even with identical text.
    next.toastCounter += 1;
    emitState(std::move(next));
}
