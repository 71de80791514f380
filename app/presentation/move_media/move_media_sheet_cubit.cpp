/*
 * Holds the choices behind the move media sheet and derives from them what it offers: which
 * families are open to the user, which albums are listed and which target is handed back. Inputs
 * must be set before opening, because the starting space is worked out from them once. Families,
 * roles and personal albums are loaded then, a family's albums only when it is selected. Answers
 * and choices lead to update, which refreshes the album model and announces the derived
 * properties.
 */
#include "presentation/move_media/move_media_sheet_cubit.h"

#include "core/di/service_locator.h"
#include "domain/albums/albums_usecases.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/albums/destination_sources.h"

#include <QPointer>

namespace {
const QString kMoveMedia = QStringLiteral("move_media_between_albums");
} // namespace

MoveMediaSheetCubit::MoveMediaSheetCubit(QObject* parent)
    : MoveMediaSheetCubit(sl().get<FamilyRolesCache>(), parent) {}

MoveMediaSheetCubit::MoveMediaSheetCubit(std::shared_ptr<FamilyRolesCache> roles, QObject* parent)
    : QObject(parent)
    , m_roles(std::move(roles)) {
    // Roles that arrive or change later can alter which families qualify, so the sheet is
    // refreshed then too.
    if (m_roles)
        connect(m_roles.get(), &FamilyRolesCache::catalogChanged, this, &MoveMediaSheetCubit::update);
}

MoveMediaSheetCubit::~MoveMediaSheetCubit() = default;

// Zero and negative ids become empty before the comparison, so writing 0 to an unset source emits
// nothing. The update is needed because the source album is filtered out of the shown list.
void MoveMediaSheetCubit::setSourceAlbumId(qint64 id) {
    const std::optional<qint64> value = id > 0 ? std::optional<qint64>(id) : std::nullopt;
    if (m_sourceAlbumId == value)
        return;
    m_sourceAlbumId = value;
    emit inputsChanged();
    update();
}

// The count feeds no derived property, so inputsChanged is enough here; the same holds for the
// name.
void MoveMediaSheetCubit::setItemCount(qint64 count) {
    if (m_itemCount == count)
        return;
    m_itemCount = count;
    emit inputsChanged();
}

void MoveMediaSheetCubit::setSourceAlbumName(const QString& name) {
    if (m_sourceAlbumName == name)
        return;
    m_sourceAlbumName = name;
    emit inputsChanged();
}

void MoveMediaSheetCubit::setCopy(bool copy) {
    if (m_copy == copy)
        return;
    m_copy = copy;
    emit inputsChanged();
    // personalAllowed and the movable families depend on this flag but are announced by changed,
    // which update emits.
    update();
}

void MoveMediaSheetCubit::setSourceFamilyId(qint64 id) {
    const std::optional<qint64> value = id > 0 ? std::optional<qint64>(id) : std::nullopt;
    if (m_sourceFamilyId == value)
        return;
    m_sourceFamilyId = value;
    emit inputsChanged();
    update();
}

bool MoveMediaSheetCubit::canMoveInto(const FamilyEntity& family) const {
    if (family.status != FamilyStatus::active)
        return false;
    // An empty source never equals an id, so a copy out of the personal space rules out no family
    // here. A move may stay within its own family.
    if (m_copy && m_sourceFamilyId == family.id)
        return false;
    const FamilyRolesCatalogEntity& catalog =
        m_roles ? m_roles->effectiveCatalog() : defaultFamilyRolesCatalog();
    return catalog.hasFunction(family.roleCode(), kMoveMedia);
}

QList<FamilyEntity> MoveMediaSheetCubit::movableFamilies() const {
    QList<FamilyEntity> list;
    for (const auto& family : m_families)
        if (canMoveInto(family))
            list.append(family);
    return list;
}

QVariantList MoveMediaSheetCubit::movableFamiliesList() const {
    QVariantList list;
    for (const auto& family : movableFamilies())
        list.append(QVariant::fromValue(family));
    return list;
}

// In family mode the list stays empty unless the held albums belong to the selected family, so
// another family's albums are not offered under its name.
QList<AlbumEntity> MoveMediaSheetCubit::shownAlbums() const {
    QList<AlbumEntity> source;
    if (!m_familyMode)
        source = m_personalAlbums;
    else if (m_selectedFamilyId && m_familyAlbumsOf == m_selectedFamilyId)
        source = m_familyAlbums;
    QList<AlbumEntity> shown;
    for (const auto& album : source)
        if (album.id != m_sourceAlbumId)
            shown.append(album);
    return shown;
}

void MoveMediaSheetCubit::update() {
    QList<AlbumEntity> shown = shownAlbums();
    // An equal list leaves the model untouched, so selecting an album does not refill it. The
    // signal below goes out regardless, as flags and selections may have changed.
    if (shown != m_shown.albums())
        m_shown.setAlbums(std::move(shown));
    emit changed();
}

void MoveMediaSheetCubit::open() {
    QCoro::connect(start(), this, [] {});
}

QCoro::Task<void> MoveMediaSheetCubit::start() {
    // A second call neither loads again nor throws away the choices made since the first.
    if (m_started)
        co_return;
    m_started = true;
    // A copy out of the personal space can only go to a family.
    m_familyMode = m_copy && !m_sourceFamilyId;
    update();
    DestinationSourcesAnswers answers;
    answers.rolesLoaded = [this] { update(); };
    answers.albumsLoaded = [this](const Result<QList<AlbumEntity>>& result) {
        // On failure the list keeps what it had, but the loading flag still drops, so the loader
        // ends either way.
        if (result.ok())
            m_personalAlbums = personalAlbumsOf(result.value(), true);
        m_personalAlbumsLoading = false;
        update();
    };
    answers.familiesLoaded = [this](const Result<QList<FamilyEntity>>& result) {
        m_familiesLoading = false;
        if (result.ok())
            m_families = result.value();
        update();
        // With a single possible family there is nothing to choose, so it is selected and its
        // albums start loading; with none or several the choice stays open. A family already
        // selected is kept.
        if (m_copy && !m_sourceFamilyId && !m_selectedFamilyId) {
            const auto movable = movableFamilies();
            if (movable.size() == 1)
                selectFamily(movable.first().id);
        }
    };
    auto loading = loadDestinationSources(this, m_roles, std::move(answers));
    co_await loading;
}

void MoveMediaSheetCubit::choosePersonal() {
    if (!personalAllowed())
        return;
    // Clearing the family also makes a family load still under way drop its answer, as
    // loadFamilyAlbums compares the selection when it resumes.
    m_familyMode = false;
    m_selectedFamilyId.reset();
    m_selectedAlbumId.reset();
    update();
}

void MoveMediaSheetCubit::chooseFamilyCard() {
    const auto movable = movableFamilies();
    m_familyMode = true;
    m_selectedAlbumId.reset();
    if (!m_selectedFamilyId && movable.size() == 1) {
        // No update is needed on this path: the load started by selectFamily calls it before its
        // first wait.
        selectFamily(movable.first().id);
        return;
    }
    update();
}

// An id outside the families currently movable is ignored.
void MoveMediaSheetCubit::chooseFamily(qint64 familyId) {
    for (const auto& family : movableFamilies())
        if (family.id == familyId) {
            selectFamily(familyId);
            return;
        }
}

void MoveMediaSheetCubit::selectFamily(qint64 familyId) {
    // Set before the load starts, because the load checks its answer against this selection.
    m_selectedFamilyId = familyId;
    m_selectedAlbumId.reset();
    QCoro::connect(loadFamilyAlbums(familyId), this, [] {});
}

QCoro::Task<void> MoveMediaSheetCubit::loadFamilyAlbums(qint64 familyId) {
    QPointer<MoveMediaSheetCubit> self(this);
    // Numbers the loads so that only the newest counts. If family 4 takes number 1 and family 9
    // then takes 2, the answer for 4 finds 1 against 2 and leaves the list and the loading flag to
    // the load for 9.
    const quint64 generation = ++m_familyAlbumsGeneration;
    m_familyAlbums.clear();
    m_familyAlbumsOf = familyId;
    m_familyAlbumsLoading = true;
    update();

    auto fetch = sl().get<FetchFamilyAlbumsUsecase>();
    const auto result = co_await (*fetch)(std::optional<qint64>(familyId));
    // The sheet may have been destroyed during the wait, so this must come before any member is
    // touched.
    if (!self)
        co_return;
    // An answer for a family that is no longer the newest choice would fill the list of another.
    if (generation != m_familyAlbumsGeneration) {
        emit familyAlbumsSettled();
        co_return;
    }
    m_familyAlbumsLoading = false;
    // Reached when the newest load no longer matches the selection, as after a switch to the
    // personal space, which starts no load and so leaves the number unchanged.
    if (m_selectedFamilyId != familyId) {
        m_familyAlbumsOf.reset();
        update();
        emit familyAlbumsSettled();
        co_return;
    }
    // A failed load shows as an empty list, not as an error.
    m_familyAlbums = result.ok() ? result.value() : QList<AlbumEntity>{};
    update();
    emit familyAlbumsSettled();
}

// The id is taken unchecked; confirm looks it up in the shown list.
void MoveMediaSheetCubit::selectAlbum(qint64 albumId) {
    m_selectedAlbumId = albumId;
    update();
}

// Searches the list as it is now, so a selected album that has since left it yields nothing. The
// name comes from the same entry.
std::optional<MoveMediaTarget> MoveMediaSheetCubit::confirm() const {
    if (!m_selectedAlbumId)
        return std::nullopt;
    for (const auto& album : shownAlbums())
        if (album.id == *m_selectedAlbumId)
            return MoveMediaTarget{album.id, album.name};
    return std::nullopt;
}

QVariant MoveMediaSheetCubit::confirmValue() const {
    const auto target = confirm();
    return target ? QVariant::fromValue(*target) : QVariant();
}
