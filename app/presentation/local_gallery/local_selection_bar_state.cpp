/*
 * Builds the destination menu for an upload and keeps the chosen destination as a context, a
 * family id and an album id. An empty context with zero ids is the personal default. load() starts
 * independent requests, and each answer updates its list, rebuilds the menu rows and emits
 * changed(), so the menu grows as results arrive. choose() and albumCreated() move the selection
 * and rebuild the same rows, because the check mark is stored in the row data.
 */
#include "presentation/local_gallery/local_selection_bar_state.h"

#include "core/di/service_locator.h"
#include "domain/albums/albums_usecases.h"
#include "domain/families/families_usecases.h"
#include "domain/families/family_roles_cache.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

namespace {
const QString kFamily = QStringLiteral("family");

// Default albums are never destinations of their own; personal ones carry no family id.
QList<LocalDestinationAlbum> destinationAlbums(const QList<AlbumEntity>& albums, bool personal) {
    QList<LocalDestinationAlbum> out;
    for (const auto& album : albums)
        if (!album.isDefault && (!personal || !album.familyId))
            out << LocalDestinationAlbum{album.id, album.name};
    return out;
}

// The loaders share ownership of their use cases. A failure is wrapped again because the result
// type changes from album entities to menu destinations.
LocalSelectionBarDeps locatorDeps() {
    LocalSelectionBarDeps deps;
    auto& s = sl();
    auto personalAlbums = s.get<FetchAlbumsUsecase>();
    deps.personalAlbums = [personalAlbums]() -> QCoro::Task<Result<QList<LocalDestinationAlbum>>> {
        auto task = (*personalAlbums)();
        const auto answer = co_await std::move(task);
        if (!answer.ok())
            co_return Result<QList<LocalDestinationAlbum>>(answer.failure());
        co_return Result<QList<LocalDestinationAlbum>>(destinationAlbums(answer.value(), true));
    };
    auto familyAlbums = s.get<FetchFamilyAlbumsUsecase>();
    deps.familyAlbums = [familyAlbums](qint64 familyId) -> QCoro::Task<Result<QList<LocalDestinationAlbum>>> {
        auto task = (*familyAlbums)(familyId);
        const auto answer = co_await std::move(task);
        if (!answer.ok())
            co_return Result<QList<LocalDestinationAlbum>>(answer.failure());
        co_return Result<QList<LocalDestinationAlbum>>(destinationAlbums(answer.value(), false));
    };
    auto families = s.get<FetchFamiliesUsecase>();
    deps.families = [families]() { return (*families)(); };
    auto roles = s.get<FamilyRolesCache>();
    // Decided once, when the dependencies are built. The role check below asks for the effective
    // catalog on each call, so a catalog loaded later takes effect at the next check.
    if (!roles->catalog())
        deps.ensureRoles = [roles]() { return roles->ensureLoaded(); };
    deps.roleHas = [roles](const FamilyEntity& family, const QString& function) {
        return roles->effectiveCatalog().hasFunction(family.roleCode(), function);
    };
    return deps;
}
} // namespace

LocalSelectionBarState::LocalSelectionBarState(QObject* parent)
    : LocalSelectionBarState(locatorDeps(), parent) {}

LocalSelectionBarState::LocalSelectionBarState(LocalSelectionBarDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_entries(
          new VariantRowsModel({QStringLiteral("header"), QStringLiteral("text"), QStringLiteral("create"),
                                QStringLiteral("checked"), QStringLiteral("targetContext"),
                                QStringLiteral("familyId"), QStringLiteral("albumId")},
                               this)) {
    // Fills the menu before anything is loaded: the personal header, the default destination and
    // the create row are there from the start.
    refreshEntries();
}

// Coroutines still waiting hold their own reference to this flag. Clearing it tells them not to
// touch the object when they resume.
LocalSelectionBarState::~LocalSelectionBarState() {
    *m_alive = false;
}

void LocalSelectionBarState::setHasPhoto(bool v) {
    if (v == m_hasPhoto)
        return;
    m_hasPhoto = v;
    emit changed();
}

void LocalSelectionBarState::setHasVideo(bool v) {
    if (v == m_hasVideo)
        return;
    m_hasVideo = v;
    emit changed();
}

// A mixed selection needs both upload rights: with a photo and a video selected, a role holding
// only upload_photo is refused. Without a role check, only a selection with neither kind passes.
bool LocalSelectionBarState::uploadable(const FamilyEntity& family) const {
    if (family.statusCode() != QStringLiteral("active"))
        return false;
    if (!m_deps.roleHas)
        return !m_hasPhoto && !m_hasVideo;
    if (m_hasPhoto && !m_deps.roleHas(family, QStringLiteral("upload_photo")))
        return false;
    if (m_hasVideo && !m_deps.roleHas(family, QStringLiteral("upload_video")))
        return false;
    return true;
}

// The requests do not wait for one another, so their answers may come in any order. A failed
// answer leaves the list held before as it was.
void LocalSelectionBarState::load() {
    auto alive = m_alive;
    if (m_deps.ensureRoles) {
        // The lambda captures nothing and takes self and the flag as parameters. Parameters are
        // copied into the coroutine frame, while captures would live in the temporary closure,
        // which is gone once this statement ends.
        [](LocalSelectionBarState* self, std::shared_ptr<bool> alive) -> QCoro::Task<void> {
            auto task = self->m_deps.ensureRoles();
            co_await std::move(task);
            // The object may have been destroyed during the wait, so the flag is tested before any
            // use of self.
            if (!*alive)
                co_return;
            // Upload rights may differ under the loaded catalog, so the families shown are
            // filtered again.
            self->refreshEntries();
            emit self->changed();
        }(this, alive);
    }
    if (m_deps.personalAlbums) {
        [](LocalSelectionBarState* self, std::shared_ptr<bool> alive) -> QCoro::Task<void> {
            auto task = self->m_deps.personalAlbums();
            auto albums = co_await std::move(task);
            if (!*alive || !albums.ok())
                co_return;
            self->m_personalAlbums = albums.value();
            self->refreshEntries();
            emit self->changed();
        }(this, alive);
    }
    if (m_deps.families) {
        [](LocalSelectionBarState* self, std::shared_ptr<bool> alive) -> QCoro::Task<void> {
            auto task = self->m_deps.families();
            auto families = co_await std::move(task);
            if (!*alive || !families.ok())
                co_return;
            self->m_families = families.value();
            self->refreshEntries();
            emit self->changed();
            if (!self->m_deps.familyAlbums)
                co_return;
            // Every family's albums are asked for at once; each list shows as soon as it arrives.
            for (const auto& family : self->m_families) {
                // Families that fail the upload check at this moment are not asked for their
                // albums, just as the menu leaves them out.
                if (self->uploadable(family))
                    self->loadFamilyAlbums(family.id);
            }
        }(this, alive);
    }
}

void LocalSelectionBarState::loadFamilyAlbums(qint64 familyId) {
    [](LocalSelectionBarState* self, std::shared_ptr<bool> alive, qint64 id) -> QCoro::Task<void> {
        auto task = self->m_deps.familyAlbums(id);
        auto albums = co_await std::move(task);
        if (!*alive || !albums.ok())
            co_return;
        // Stored under the family's id, so answers arriving out of order cannot mix, and a
        // repeated load replaces the earlier list.
        self->m_familyAlbums.insert(id, albums.value());
        self->refreshEntries();
        emit self->changed();
    }(this, m_alive, familyId);
}

// Keys follow the row position. With two personal albums the header is 0, the default 1, the
// albums 2 and 3 and the create row 4; the first family allowed to receive the upload then has its
// header at 5 and its general album at 6.
void LocalSelectionBarState::refreshEntries() {
    const auto l10n = currentLocalizationsOrEnglish();
    QList<QVariantMap> rows;
    int n = 0;
    auto entry = [&](bool header, const QString& text, bool create, const QString& context, qint64 family,
                     qint64 album) {
        // All three parts of the destination must match. The header and create tests are needed
        // because those rows carry the same values as real destinations: the create row has the
        // empty context and zero ids of the default row, and a family header equals its general
        // album row.
        const bool checked =
            !header && !create && context == m_targetContext && family == m_familyId && album == m_albumId;
        rows << QVariantMap{{QStringLiteral("key"), n++},         {QStringLiteral("header"), header},
                            {QStringLiteral("text"), text},       {QStringLiteral("create"), create},
                            {QStringLiteral("checked"), checked}, {QStringLiteral("targetContext"), context},
                            {QStringLiteral("familyId"), family}, {QStringLiteral("albumId"), album}};
    };
    entry(true, l10n->uploadStoragePersonal().toUpper(), false, {}, 0, 0);
    entry(false, l10n->localDestinationDefault(), false, {}, 0, 0);
    for (const auto& album : m_personalAlbums)
        entry(false, album.name, false, {}, 0, album.id);
    entry(false, l10n->uploadCreateNew(), true, {}, 0, 0);
    for (const auto& family : m_families) {
        if (!uploadable(family))
            continue;
        entry(true, family.name, false, kFamily, family.id, 0);
        entry(false, l10n->uploadFamilyGeneralAlbum(), false, kFamily, family.id, 0);
        for (const auto& album : m_familyAlbums.value(family.id))
            entry(false, album.name, false, kFamily, family.id, album.id);
    }
    m_entries->setRows(std::move(rows));
}

void LocalSelectionBarState::choose(int entryIndex) {
    // The row is copied out first, since refreshEntries() replaces the model's rows. Header and
    // create rows are ignored here; isCreateEntry() lets the caller recognise the latter.
    const QVariantMap row = m_entries->get(entryIndex);
    if (row.isEmpty() || row.value(QStringLiteral("header")).toBool() ||
        row.value(QStringLiteral("create")).toBool())
        return;
    m_targetContext = row.value(QStringLiteral("targetContext")).toString();
    m_familyId = row.value(QStringLiteral("familyId")).toLongLong();
    m_albumId = row.value(QStringLiteral("albumId")).toLongLong();
    refreshEntries();
    emit changed();
}

bool LocalSelectionBarState::isCreateEntry(int entryIndex) const {
    return m_entries->get(entryIndex).value(QStringLiteral("create")).toBool();
}

void LocalSelectionBarState::albumCreated(qint64 id, const QString& name) {
    // An id of 0 stands for no album, so accepting it would select the default destination instead
    // of a new album.
    if (id <= 0)
        return;
    m_personalAlbums.prepend(LocalDestinationAlbum{id, name});
    // The context and family are cleared as well, or the new personal album would be read as
    // belonging to the family chosen before. All of this precedes the rebuild, so the new row
    // comes out checked.
    m_targetContext.clear();
    m_familyId = 0;
    m_albumId = id;
    refreshEntries();
    emit changed();
}

// Names are looked up in the lists held now, with fallbacks while a list is missing. A personal
// album that is not found gives the default text. For a family named Home, album 0 gives "Home", a
// known album Trips gives "Home · Trips", and an unknown album gives "Home" alone.
QString LocalSelectionBarState::label() const {
    const auto l10n = currentLocalizationsOrEnglish();
    if (m_targetContext.isEmpty()) {
        for (const auto& album : m_personalAlbums)
            if (m_albumId > 0 && album.id == m_albumId)
                return album.name;
        return l10n->localDestinationDefault();
    }
    QString familyName;
    for (const auto& family : m_families)
        if (family.id == m_familyId)
            familyName = family.name;
    if (m_albumId <= 0)
        return familyName.isEmpty() ? l10n->uploadFamilyGeneralAlbum() : familyName;
    for (const auto& album : m_familyAlbums.value(m_familyId))
        if (album.id == m_albumId)
            return familyName.isEmpty() ? album.name : familyName + QStringLiteral(" · ") + album.name;
    return familyName;
}
