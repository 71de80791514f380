/*
 * Runs the sheet that picks where uploaded files go: first the personal store or a family, then an
 * album. start loads the sources, the choose methods record the storage, continueFromStorage opens
 * the album step and fetches the family's albums, and confirm turns the choices into a result.
 * Permissions, labels and the quota projection are computed from the members on each read, so a
 * method that alters those members has to emit changed. A generation counter discards family album
 * answers that a later step has overtaken.
 */
#include "presentation/albums/upload_to_album_sheet_cubit.h"

#include "core/design/form_validators.h"
#include "core/di/service_locator.h"
#include "domain/albums/albums_usecases.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/albums/destination_sources.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QCoroTask>

#include <cmath>

namespace {
const QString kFamilyStorage = QStringLiteral("family");

std::shared_ptr<FamilyRolesCache> rolesFromLocator() {
    return sl().get<FamilyRolesCache>();
}
} // namespace

UploadToAlbumSheetCubit::UploadToAlbumSheetCubit(QObject* parent)
    : UploadToAlbumSheetCubit(rolesFromLocator(), parent) {}

UploadToAlbumSheetCubit::UploadToAlbumSheetCubit(std::shared_ptr<FamilyRolesCache> roles, QObject* parent)
    : QObject(parent)
    , m_roles(std::move(roles)) {
    // Permissions are read from the catalog on demand, so a new catalog has to make QML read them
    // again.
    if (m_roles)
        connect(m_roles.get(), &FamilyRolesCache::catalogChanged, this, &UploadToAlbumSheetCubit::changed);
}

UploadToAlbumSheetCubit::~UploadToAlbumSheetCubit() = default;

void UploadToAlbumSheetCubit::setHasPhotos(bool value) {
    if (m_hasPhotos == value)
        return;
    m_hasPhotos = value;
    emit inputsChanged();
    // The selected kinds decide which families qualify, so the derived properties are announced as
    // well as the input.
    emit changed();
}

void UploadToAlbumSheetCubit::setHasVideos(bool value) {
    if (m_hasVideos == value)
        return;
    m_hasVideos = value;
    emit inputsChanged();
    emit changed();
}

// No derived property here depends on the count, so changed is not emitted.
void UploadToAlbumSheetCubit::setCount(qint64 value) {
    if (m_count == value)
        return;
    m_count = value;
    emit inputsChanged();
}

void UploadToAlbumSheetCubit::setBytes(qint64 value) {
    if (m_bytes == value)
        return;
    m_bytes = value;
    emit inputsChanged();
    emit changed();
}

// Each selected kind must be granted: with photos and videos, a role holding only "upload_photo"
// is refused. With neither kind selected, being active is enough.
bool UploadToAlbumSheetCubit::canUploadTo(const FamilyEntity& family) const {
    if (family.status != FamilyStatus::active)
        return false;
    const FamilyRolesCatalogEntity& catalog =
        m_roles ? m_roles->effectiveCatalog() : defaultFamilyRolesCatalog();
    const QString role = family.roleCode();
    if (m_hasPhotos && !catalog.hasFunction(role, QStringLiteral("upload_photo")))
        return false;
    if (m_hasVideos && !catalog.hasFunction(role, QStringLiteral("upload_video")))
        return false;
    return true;
}

QList<FamilyEntity> UploadToAlbumSheetCubit::uploadableFamilies() const {
    QList<FamilyEntity> list;
    for (const auto& family : m_families)
        if (canUploadTo(family))
            list.append(family);
    return list;
}

QVariantList UploadToAlbumSheetCubit::uploadableFamiliesList() const {
    QVariantList list;
    for (const auto& family : uploadableFamilies())
        list.append(QVariant::fromValue(family));
    return list;
}

// Looks the id up in all loaded families, not just the uploadable ones, and gives nothing for an
// id that is not in the list.
std::optional<FamilyEntity> UploadToAlbumSheetCubit::selectedFamily() const {
    if (!m_selectedFamilyId)
        return std::nullopt;
    for (const auto& family : m_families)
        if (family.id == *m_selectedFamilyId)
            return family;
    return std::nullopt;
}

bool UploadToAlbumSheetCubit::projectionFits() const {
    const auto family = selectedFamily();
    if (!family)
        return true;
    const qint64 quota = family->storage.quotaBytes;
    if (quota <= 0)
        return true; // no limit
    // Filling the quota exactly still fits: 90 used plus 10 new against 100 passes, 11 new does
    // not.
    return family->storage.usedBytes + m_bytes <= quota;
}

bool UploadToAlbumSheetCubit::canAdvanceFromStorage() const {
    if (!m_storage)
        return true;
    // The permission is checked again here because the catalog or the selected kinds may have
    // changed since the family was picked.
    const auto family = selectedFamily();
    return family && canUploadTo(*family) && projectionFits();
}

QString UploadToAlbumSheetCubit::storageButtonLabel() const {
    const auto l10n = currentLocalizationsOrEnglish();
    const auto family = selectedFamily();
    if (m_storage && family)
        return l10n->uploadContinueTo(family->name);
    return l10n->uploadContinueTo(l10n->uploadStoragePersonal());
}

QString UploadToAlbumSheetCubit::albumButtonLabel() const {
    const auto l10n = currentLocalizationsOrEnglish();
    // Only the list of the current storage is searched, so an id from the other list counts as no
    // selection.
    const QList<AlbumEntity>& albums = m_storage ? m_familyAlbums.albums() : m_personalAlbums.albums();
    std::optional<QString> selectedName;
    if (m_selectedAlbumId)
        for (const auto& album : albums)
            if (album.id == *m_selectedAlbumId) {
                selectedName = album.name;
                break;
            }
    if (m_storage)
        return l10n->uploadButton(selectedName.value_or(l10n->uploadFamilyGeneralAlbum()));
    return selectedName ? l10n->uploadButton(*selectedName) : l10n->uploadButtonNoAlbum();
}

QString UploadToAlbumSheetCubit::projectionText() const {
    const auto family = selectedFamily();
    if (!family)
        return {};
    const qint64 projected = family->storage.usedBytes + m_bytes;
    const qint64 quota = family->storage.quotaBytes;
    // Used 300 plus 75 new of 1000 gives 37.5, shown as 38. The value can pass 100, and a quota of
    // zero or less gives 0 instead of a division by zero.
    const int percent =
        quota > 0 ? int(std::lround(double(projected) / double(quota) * 100.0)) : 0; // halves away from zero
    return currentLocalizationsOrEnglish()->uploadProjectedUsage(ByteFormat::gb(projected),
                                                                 ByteFormat::gb(quota), percent);
}

void UploadToAlbumSheetCubit::open() {
    QCoro::connect(start(), this, [] {});
}

QCoro::Task<void> UploadToAlbumSheetCubit::start() {
    if (m_started)
        co_return;
    // Set before the first await, so a second call returns at once even while the loads are
    // running.
    m_started = true;
    DestinationSourcesAnswers answers;
    // Capturing a bare this works because the loaders check the owner before they call back.
    answers.rolesLoaded = [this] { emit changed(); };
    answers.albumsLoaded = [this](const Result<QList<AlbumEntity>>& result) {
        if (result.ok())
            m_personalAlbums.setAlbums(personalAlbumsOf(result.value(), false));
        // Cleared on failure too, so the loading display ends; the list then stays as it was.
        m_personalAlbumsLoading = false;
        emit changed();
    };
    answers.familiesLoaded = [this](const Result<QList<FamilyEntity>>& result) {
        m_familiesLoading = false;
        if (result.ok()) {
            m_families = result.value();
            // With no family able to take the files there is no storage to choose, so the sheet
            // goes straight to the album step.
            if (uploadableFamilies().isEmpty())
                m_step = Step::album;
        }
        emit changed();
    };
    auto loading = loadDestinationSources(this, m_roles, std::move(answers));
    co_await loading;
}

void UploadToAlbumSheetCubit::choosePersonal() {
    m_storage.reset();
    // The family is forgotten as well, so returning to family storage starts without an earlier
    // pick.
    m_selectedFamilyId.reset();
    emit changed();
}

void UploadToAlbumSheetCubit::chooseFamily() {
    m_storage = kFamilyStorage;
    const auto uploadable = uploadableFamilies();
    // A single candidate is picked at once; with two or more the user has to choose, and an
    // earlier pick is kept.
    if (!m_selectedFamilyId && uploadable.size() == 1)
        m_selectedFamilyId = uploadable.first().id;
    emit changed();
}

// The id is stored unchecked; canAdvanceFromStorage later refuses one that is unknown or may not
// upload.
void UploadToAlbumSheetCubit::chooseFamilyRow(qint64 familyId) {
    m_selectedFamilyId = familyId;
    emit changed();
}

void UploadToAlbumSheetCubit::continueFromStorage() {
    // The step test also stops a second press of Continue from starting another load.
    if (m_step != Step::storage || !canAdvanceFromStorage())
        return;
    // The earlier pick may belong to another storage's list.
    m_selectedAlbumId.reset();
    const std::optional<qint64> family = m_storage ? m_selectedFamilyId : std::nullopt;
    // Set before the load starts, because the coroutine runs up to its first await inside this
    // call and already emits changed.
    m_step = Step::album;
    if (family)
        QCoro::connect(loadFamilyAlbums(*family), this, [] {});
    emit changed();
}

QCoro::Task<void> UploadToAlbumSheetCubit::loadFamilyAlbums(qint64 familyId) {
    QPointer<UploadToAlbumSheetCubit> self(this);
    // Only the newest request counts: going back or continuing with another family overtakes it.
    const quint64 generation = ++m_familyAlbumsGeneration;
    // Emptied before the request, so one family's albums are not shown under another while
    // waiting.
    m_familyAlbums.setAlbums({});
    m_familyAlbumsOf = familyId;
    m_familyAlbumsLoading = true;
    emit changed();

    auto fetch = sl().get<FetchFamilyAlbumsUsecase>();
    const auto result = co_await (*fetch)(std::optional<qint64>(familyId));
    if (!self)
        co_return;
    // Continue with family 1 takes generation 1, back makes it 2 and Continue with family 2 makes
    // it 3, so the answer for family 1 is dropped. The loading flag is left alone because it now
    // belongs to the later step, but waiters are still told.
    if (generation != m_familyAlbumsGeneration) {
        emit familyAlbumsSettled();
        co_return;
    }
    QList<AlbumEntity> kept;
    // A failed fetch leaves this list empty and still ends the loading. From a good answer,
    // default albums and those of another family are left out.
    if (result.ok())
        for (const auto& album : result.value())
            if (!album.isDefault && (!album.familyId || *album.familyId == familyId))
                kept.append(album);
    m_familyAlbums.setAlbums(std::move(kept));
    m_familyAlbumsLoading = false;
    emit changed();
    emit familyAlbumsSettled();
}

void UploadToAlbumSheetCubit::back() {
    if (m_step != Step::album || !hasStorageStep())
        return;
    m_step = Step::storage;
    // A family album answer still on its way no longer counts.
    ++m_familyAlbumsGeneration;
    // Cleared here because the overtaken answer returns before it reaches the flag.
    m_familyAlbumsLoading = false;
    emit changed();
}

void UploadToAlbumSheetCubit::selectAlbum(qint64 albumId) {
    m_selectedAlbumId = albumId;
    emit changed();
}

void UploadToAlbumSheetCubit::selectNoAlbum() {
    m_selectedAlbumId.reset();
    emit changed();
}

// Without reloading, the new album is put in the personal list, where confirm can find it. Under
// family storage that list is not searched.
void UploadToAlbumSheetCubit::addCreatedAlbum(const AlbumEntity& album) {
    m_personalAlbums.prepend(album);
    m_selectedAlbumId = album.id;
    emit changed();
}

// The selected id is matched against the current list again, so one that is no longer listed gives
// a result without an album.
UploadToAlbumResult UploadToAlbumSheetCubit::confirm() const {
    UploadToAlbumResult result;
    if (m_storage) {
        // Without a chosen family there is nothing to send to a family.
        if (!m_selectedFamilyId)
            return UploadToAlbumResult{};
        result.storage = m_storage;
        result.familyId = m_selectedFamilyId;
        // Only albums listed for this very family can be its target.
        if (m_selectedAlbumId && m_familyAlbumsOf == m_selectedFamilyId)
            for (const auto& album : m_familyAlbums.albums())
                if (album.id == *m_selectedAlbumId) {
                    result.albumId = album.id;
                    break;
                }
        return result;
    }
    // For the personal store, storage and familyId stay unset and only the album id may be filled.
    if (m_selectedAlbumId)
        for (const auto& album : m_personalAlbums.albums())
            if (album.id == *m_selectedAlbumId) {
                result.albumId = album.id;
                break;
            }
    return result;
}
