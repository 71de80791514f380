/*
 * Holds the choice of where albums go: the personal space or one family. start() loads the role
 * catalog and the families side by side, and both results feed eligibleFamilies(), which is worked
 * out anew on each call. The choose methods change the selection, and confirm() turns it into a
 * target after checking it against what is eligible now. The current family must be set before
 * open(), since start() derives the first choice from it once.
 */
#include "presentation/albums/albums_transfer_sheet_cubit.h"

#include "core/di/service_locator.h"
#include "domain/families/family_roles_cache.h"

#include <QPointer>

AlbumsTransferSheetCubit::AlbumsTransferSheetCubit(QObject* parent)
    : AlbumsTransferSheetCubit(sl().get<FamilyRolesCache>(), parent) {}

AlbumsTransferSheetCubit::AlbumsTransferSheetCubit(std::shared_ptr<FamilyRolesCache> roles, QObject* parent)
    : QObject(parent)
    , m_roles(std::move(roles)) {
    // A new catalog can change which families are eligible, so it is passed on as a change of this
    // object.
    if (m_roles)
        connect(m_roles.get(), &FamilyRolesCache::catalogChanged, this, &AlbumsTransferSheetCubit::changed);
}

AlbumsTransferSheetCubit::~AlbumsTransferSheetCubit() = default;

void AlbumsTransferSheetCubit::setCurrentFamilyId(qint64 id) {
    const std::optional<qint64> value = id > 0 ? std::optional<qint64>(id) : std::nullopt;
    if (m_currentFamilyId == value)
        return;
    m_currentFamilyId = value;
    // Both signals are sent because the current family is an input and also decides which families
    // are eligible.
    emit inputsChanged();
    emit changed();
}

void AlbumsTransferSheetCubit::setCopy(bool copy) {
    if (m_copy == copy)
        return;
    m_copy = copy;
    emit inputsChanged();
}

void AlbumsTransferSheetCubit::setAlbumCount(qint64 count) {
    if (m_albumCount == count)
        return;
    m_albumCount = count;
    emit inputsChanged();
}

bool AlbumsTransferSheetCubit::canTransferTo(const FamilyEntity& family) const {
    // Rules out the family the albums are in and any that is not active. With no current family
    // the first test never matches.
    if (m_currentFamilyId == family.id || family.status != FamilyStatus::active)
        return false;
    // Without a cache the default catalog decides. The role needs both functions below; one alone
    // is not enough.
    const FamilyRolesCatalogEntity& catalog =
        m_roles ? m_roles->effectiveCatalog() : defaultFamilyRolesCatalog();
    const QString role = family.roleCode();
    return catalog.hasFunction(role, QStringLiteral("move_media_between_albums")) &&
           catalog.hasFunction(role, QStringLiteral("create_album"));
}

QList<FamilyEntity> AlbumsTransferSheetCubit::eligibleFamilies() const {
    QList<FamilyEntity> list;
    for (const auto& family : m_families)
        if (canTransferTo(family))
            list.append(family);
    return list;
}

QVariantList AlbumsTransferSheetCubit::eligibleFamiliesList() const {
    QVariantList list;
    for (const auto& family : eligibleFamilies())
        list.append(QVariant::fromValue(family));
    return list;
}

bool AlbumsTransferSheetCubit::canConfirm() const {
    // The personal space is a valid target only when the albums come from a family.
    if (!m_familyContext)
        return sourceIsFamily();
    // Only a family still offered counts (the catalog may have changed since it was chosen).
    for (const auto& family : eligibleFamilies())
        if (family.id == m_selectedFamilyId)
            return true;
    return false;
}

void AlbumsTransferSheetCubit::open() {
    QCoro::connect(start(), this, [] {});
}

QCoro::Task<void> AlbumsTransferSheetCubit::start() {
    if (m_started)
        co_return;
    m_started = true;
    // Albums from the personal space start on the family choice, those from a family on the
    // personal one.
    m_familyContext = !m_currentFamilyId;
    emit changed();
    // QCoro tasks start when called, so both requests run at the same time and the waits below
    // only collect them.
    auto roles = loadRoles();
    auto families = loadFamilies();
    co_await roles;
    co_await families;
}

QCoro::Task<void> AlbumsTransferSheetCubit::loadRoles() {
    auto cache = m_roles;
    // A catalog already in the cache needs no request and no extra signal.
    if (!cache || cache->catalog())
        co_return;
    QPointer<AlbumsTransferSheetCubit> self(this);
    co_await cache->ensureLoaded();
    if (!self)
        co_return;
    // Repeated here because the families may have arrived first, and the loaded roles can change
    // how many are eligible.
    self->autoSelectSingleFamily();
    emit self->changed();
}

QCoro::Task<void> AlbumsTransferSheetCubit::loadFamilies() {
    QPointer<AlbumsTransferSheetCubit> self(this);
    auto fetch = sl().get<FetchFamiliesUsecase>();
    const auto result = co_await (*fetch)();
    if (!self)
        co_return;
    // Cleared on failure too, so loading ends either way; m_families then stays as it was.
    m_loading = false;
    if (result.ok()) {
        m_families = result.value();
        autoSelectSingleFamily();
    }
    emit changed();
}

void AlbumsTransferSheetCubit::autoSelectSingleFamily() {
    // Never overrides a choice already made, and picks nothing while the personal space is chosen.
    if (!m_familyContext || m_selectedFamilyId)
        return;
    const auto eligible = eligibleFamilies();
    // With two or more eligible families the user has to choose.
    if (eligible.size() == 1)
        m_selectedFamilyId = eligible.first().id;
}

void AlbumsTransferSheetCubit::choosePersonal() {
    if (!sourceIsFamily())
        return;
    m_familyContext = false;
    // Forgets the family, so returning through chooseFamilyCard() starts without one unless
    // exactly one is eligible.
    m_selectedFamilyId.reset();
    emit changed();
}

void AlbumsTransferSheetCubit::chooseFamilyCard() {
    m_familyContext = true;
    autoSelectSingleFamily();
    emit changed();
}

void AlbumsTransferSheetCubit::chooseFamily(qint64 familyId) {
    // An id that is not eligible is ignored without a signal. The family context is not switched
    // on here; chooseFamilyCard() does that.
    for (const auto& family : eligibleFamilies())
        if (family.id == familyId) {
            m_selectedFamilyId = familyId;
            emit changed();
            return;
        }
}

std::optional<AlbumsTransferTarget> AlbumsTransferSheetCubit::confirm() const {
    // No value means there is nothing valid to send, whereas a target whose familyId is left unset
    // means the personal space. Callers must keep the two apart.
    if (!canConfirm())
        return std::nullopt;
    AlbumsTransferTarget target;
    if (m_familyContext)
        target.familyId = m_selectedFamilyId;
    return target;
}

QVariant AlbumsTransferSheetCubit::confirmValue() const {
    const auto target = confirm();
    // An invalid QVariant reaches QML as undefined, so a script can test the result directly.
    return target ? QVariant::fromValue(*target) : QVariant();
}
