/*
 * Turns the gallery state into what a QML page binds to and passes the page's taps back to the
 * gallery. Each state change reaches onGallery(), which either emits a one-off signal or message,
 * or calls rebuild() to refill the app bar snapshot and both row models before emitting changed().
 * User actions never edit those models; they call the gallery, and the result comes back as a new
 * state. Some getters read the snapshot and others the live state, so changed() has to follow a
 * rebuild for the two to agree on screen.
 */
#include "presentation/local_gallery/local_gallery_page_controller.h"

#include "core/design/form_validators.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/local_gallery/local_gallery_grid.h"
#include "presentation/local_gallery/local_viewer_route.h"

namespace {
const QString kSeparator = QStringLiteral("  ·  ");
}

LocalGalleryPageController::LocalGalleryPageController(QObject* parent)
    : LocalGalleryPageController(sl().get<LocalGalleryBloc>(), sl().get<ISnackbarService>(), parent) {}

LocalGalleryPageController::LocalGalleryPageController(std::shared_ptr<LocalGalleryBloc> gallery,
                                                       std::shared_ptr<ISnackbarService> snackbar,
                                                       QObject* parent)
    : QObject(parent)
    , m_gallery(std::move(gallery))
    , m_snackbar(std::move(snackbar))
    , m_albums(new VariantRowsModel({QStringLiteral("albumId"), QStringLiteral("name"),
                                     QStringLiteral("countText"), QStringLiteral("cover"),
                                     QStringLiteral("toneIndex")},
                                    this))
    , m_gridRows(new VariantRowsModel({QStringLiteral("isHeader"), QStringLiteral("dayLabel"),
                                       QStringLiteral("dayCount"), QStringLiteral("cells")},
                                      this)) {
    // The connection is made before start(), so a state emitted while starting is not missed. The
    // rebuild in between fills the bar and the models from the initial state, so bindings have
    // values before the first change.
    connect(m_gallery.get(), &LocalGalleryBloc::stateChanged, this, [this] { onGallery(); });
    rebuild();
    start();
}

// Closing here rather than leaving it to the shared pointer matters because another owner may
// still hold the gallery after the page is gone.
LocalGalleryPageController::~LocalGalleryPageController() {
    close();
}

void LocalGalleryPageController::close() {
    m_gallery->close();
}

LocalGalleryPageController::BackAction
LocalGalleryPageController::backActionFor(const LocalGalleryState& state) {
    // The loaded check comes first, so the selection flag counts only while an album is loaded.
    if (!state.isLoaded())
        return BackAction::leave;
    return state.isSelectionMode ? BackAction::exitSelection : BackAction::backToAlbums;
}

// State kinds without a branch here keep the defaults: no title, an empty subtitle and no actions.
// In the album list the subtitle counts albums, while inside an album it gives the album's own
// count and the total bytes of its media.
LocalGalleryAppBarValues LocalGalleryPageController::appBarValuesFor(const LocalGalleryState& state) {
    const auto l10n = currentLocalizationsOrEnglish();
    LocalGalleryAppBarValues bar;
    if (state.kind == LocalGalleryStateKind::albumMediaLoaded) {
        bar.hasAlbumTitle = true;
        bar.albumTitle = state.media.album.name;
        bar.subtitle = l10n->localItemsCount(state.media.album.count) + kSeparator +
                       ByteFormat::autoFormat(state.media.totalBytes());
        bar.selectionMode = state.isSelectionMode;
        // Needs at least one selected file and no send in progress, so a second send cannot be
        // started from the bar during the first.
        bar.canSend = !state.selectedIds.isEmpty() && !state.isSending;
        bar.hasActions = true;
    } else if (state.kind == LocalGalleryStateKind::albumsLoaded) {
        bar.subtitle = l10n->localItemsCount(static_cast<int>(state.albums.size()));
    }
    return bar;
}

QString LocalGalleryPageController::selectedLineFor(const LocalGalleryState& state) {
    return currentLocalizationsOrEnglish()->localSelectedCount(state.selectedCount()).toUpper();
}

QString LocalGalleryPageController::selectionDetailLineFor(const LocalGalleryState& state) {
    QStringList parts{ByteFormat::autoFormat(state.selectedBytes())};
    // The separator appears only when there are two parts, because join() adds nothing around a
    // single one.
    if (const int videos = state.selectedVideoCount(); videos > 0)
        parts << currentLocalizationsOrEnglish()->localVideoCount(videos);
    return parts.join(kSeparator).toUpper();
}

QString LocalGalleryPageController::body() const {
    switch (m_gallery->state().kind) {
    case LocalGalleryStateKind::albumMediaLoaded:
        return QStringLiteral("album");
    case LocalGalleryStateKind::albumsLoaded:
        return QStringLiteral("albums");
    case LocalGalleryStateKind::unsupported:
        return QStringLiteral("unsupported");
    case LocalGalleryStateKind::permissionDenied:
        return QStringLiteral("permission");
    // Quota and failure states also land here. They do not flash the loading body because
    // onGallery() returns for them without emitting changed(), so bindings are not told to read
    // this again.
    default:
        break;
    }
    return QStringLiteral("loading");
}

bool LocalGalleryPageController::openingAlbum() const {
    const auto& s = m_gallery->state();
    return s.kind == LocalGalleryStateKind::albumsLoaded && s.openingAlbum.has_value();
}

bool LocalGalleryPageController::selectionHasPhoto() const {
    const auto& s = m_gallery->state();
    // Every selected file that is not a video counts as a photo: 3 selected with 1 video leaves 2,
    // so true; 2 selected with 2 videos leaves 0, so false.
    return s.isLoaded() && s.selectedCount() - s.selectedVideoCount() > 0;
}

bool LocalGalleryPageController::selectionHasVideo() const {
    const auto& s = m_gallery->state();
    return s.isLoaded() && s.selectedVideoCount() > 0;
}

int LocalGalleryPageController::selectedCount() const {
    return m_gallery->state().isLoaded() ? m_gallery->state().selectedCount() : 0;
}

qint64 LocalGalleryPageController::selectedBytes() const {
    return m_gallery->state().isLoaded() ? m_gallery->state().selectedBytes() : 0;
}

void LocalGalleryPageController::onGallery() {
    const auto& s = m_gallery->state();
    // Passed on as an event with the two byte counts. The rows and bar keep their last values,
    // since nothing is rebuilt.
    if (s.kind == LocalGalleryStateKind::quotaExceeded) {
        emit quotaExceeded(s.neededBytes, s.availableBytes);
        return;
    }
    if (s.kind == LocalGalleryStateKind::failure) {
        if (!s.message.isEmpty() && m_snackbar)
            m_snackbar->showSnackbar(s.message);
        // A failed send returns to the loaded album at once: keep the rows meanwhile.
        return;
    }
    rebuild();
}

// Both models are set on every call, so the one that does not fit the current state is emptied and
// no stale rows stay behind. The changed() signal comes last, once the bar and the rows describe
// the same state.
void LocalGalleryPageController::rebuild() {
    const auto& s = m_gallery->state();
    m_bar = appBarValuesFor(s);
    const auto l10n = currentLocalizationsOrEnglish();
    QList<QVariantMap> albums;
    // The mask keeps the low 31 bits of the hash, so the cast to int cannot give a negative tone
    // index.
    if (s.kind == LocalGalleryStateKind::albumsLoaded)
        for (const auto& album : s.albums)
            albums << QVariantMap{
                {QStringLiteral("key"), album.id},
                {QStringLiteral("albumId"), album.id},
                {QStringLiteral("name"), album.name},
                {QStringLiteral("countText"), l10n->localItemsCount(album.count)},
                {QStringLiteral("cover"), album.cover},
                {QStringLiteral("toneIndex"), static_cast<int>(qHash(album.id) & 0x7fffffff)}};
    m_albums->setRows(std::move(albums));
    m_gridRows->setRows(s.isLoaded() ? LocalGalleryGrid::rows(s.media.dayGroups, s, m_columns)
                                     : QList<QVariantMap>());
    emit changed();
}

void LocalGalleryPageController::start() {
    m_gallery->start();
}

void LocalGalleryPageController::openAlbum(int row) {
    const auto& s = m_gallery->state();
    // The row comes from the view and may be out of step with the state, so it is checked against
    // the current list: with 5 albums, rows 0 to 4 open and row 5 is ignored.
    if (s.kind != LocalGalleryStateKind::albumsLoaded || row < 0 || row >= s.albums.size())
        return;
    m_gallery->openAlbum(s.albums.at(row));
}

bool LocalGalleryPageController::back() {
    switch (backActionFor(m_gallery->state())) {
    case BackAction::exitSelection:
        m_gallery->exitSelection();
        return true;
    case BackAction::backToAlbums:
        m_gallery->backToAlbums();
        return true;
    case BackAction::leave:
        break;
    }
    return false;
}

void LocalGalleryPageController::select() {
    m_gallery->enterSelection();
}

void LocalGalleryPageController::cancel() {
    m_gallery->exitSelection();
}

void LocalGalleryPageController::openSettings() {
    m_gallery->openSettings();
}

void LocalGalleryPageController::rowTapped(const QString& path) {
    const auto& s = m_gallery->state();
    if (!s.isLoaded())
        return;
    // The grid rules decide from the selection mode and the file's lock; a result other than
    // toggle or open does nothing. If the path is not in the list, indexOf() gives 0 and the
    // viewer is asked to start at the first file.
    switch (LocalGalleryGrid::tapAction(s.isSelectionMode, s.isLocked(path))) {
    case LocalGalleryGrid::TileAction::toggle:
        m_gallery->toggleItem(path);
        break;
    case LocalGalleryGrid::TileAction::open:
        // The album's whole list, newest first, whatever the grid shows.
        emit openViewerRequested(
            LocalViewerRoute::argumentsFor(s.media.files, LocalGalleryGrid::indexOf(s.media.files, path)));
        break;
    default:
        break;
    }
}

void LocalGalleryPageController::tileLongPressed(const QString& path) {
    const auto& s = m_gallery->state();
    // Passes the pressed path along, unlike select(), which enters selection without naming a
    // file.
    if (s.isLoaded() && LocalGalleryGrid::longPressAction(s.isSelectionMode, s.isLocked(path)) ==
                            LocalGalleryGrid::TileAction::enterSelection)
        m_gallery->enterSelection(path);
}

void LocalGalleryPageController::setGridWidth(double width) {
    // Cells are already split into rows of this size, so a new column count needs a rebuild, while
    // a resize within the same count costs nothing. A width of 1000 gives 968 ÷ 160 = 6.05, so 6
    // columns; 500 gives 2, raised to 3.
    const int columns = LocalGalleryGrid::columnsForWidth(width);
    if (columns == m_columns)
        return;
    m_columns = columns;
    rebuild();
}

// Absent parts are left at the destination's defaults instead of being written as empty or 0. An
// empty storage with ids 0 and 42 sets only the album; "family" with 7 and 0 sets the context and
// the family but no album.
void LocalGalleryPageController::send(const QString& storage, qint64 familyId, qint64 albumId) {
    LocalUploadDestination destination;
    if (!storage.isEmpty())
        destination.targetContext = storage;
    if (familyId > 0)
        destination.familyId = familyId;
    if (albumId > 0)
        destination.albumId = albumId;
    m_gallery->sendToStowen(destination);
}

void LocalGalleryPageController::buyStorageChosen() {
    if (m_snackbar)
        m_snackbar->showSnackbar(currentLocalizationsOrEnglish()->uploadBuyStorageComingSoon());
}
