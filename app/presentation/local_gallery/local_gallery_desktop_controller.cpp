/*
 * Joins two state holders, one for folders and one for the media of the open folder, into what the
 * desktop gallery screen displays. A change of the selected folder path opens that folder in the
 * gallery holder; the gallery's next state then comes back through onGallery, which rebuilds the
 * list and grid rows and emits changed(). User actions are mostly forwarded to the holders, so
 * their effect arrives by the same signals rather than as a return value. Only view mode, sort
 * order and column count are kept here, and the derived texts are computed from the current state
 * on each read.
 */
#include "presentation/local_gallery/local_gallery_desktop_controller.h"

#include "core/design/form_validators.h"
#include "core/di/service_locator.h"
#include "core/platform/dialogs_service.h"
#include "core/services/snackbar_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/local_gallery/local_gallery_grid.h"
#include "presentation/local_gallery/local_viewer_route.h"

#include <QDir>
#include <QPointer>

namespace {
const QString kSeparator = QStringLiteral("  ·  ");

// Minutes are not split into hours: 125 seconds gives "2:05" and 3725 gives "62:05".
QString durationText(qint64 seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

LocalGalleryDesktopController::LocalGalleryDesktopController(QObject* parent)
    : LocalGalleryDesktopController(sl().get<LocalGalleryBloc>(), sl().get<LocalFoldersCubit>(),
                                    sl().get<IDialogsService>(), sl().get<ISnackbarService>(),
                                    parent) {}

LocalGalleryDesktopController::LocalGalleryDesktopController(std::shared_ptr<LocalGalleryBloc> gallery,
                                                             std::shared_ptr<LocalFoldersCubit> folders,
                                                             std::shared_ptr<IDialogsService> dialogs,
                                                             std::shared_ptr<ISnackbarService> snackbar,
                                                             QObject* parent)
    : QObject(parent)
    , m_gallery(std::move(gallery))
    , m_folders(std::move(folders))
    , m_dialogs(std::move(dialogs))
    , m_snackbar(std::move(snackbar))
    , m_folderRows(new VariantRowsModel({QStringLiteral("path"), QStringLiteral("name"),
                                         QStringLiteral("count"), QStringLiteral("recent"),
                                         QStringLiteral("firstRecent"), QStringLiteral("selected")},
                                        this))
    , m_listRows(new VariantRowsModel(
          {QStringLiteral("isHeader"), QStringLiteral("dayLabel"), QStringLiteral("dayCount"),
           QStringLiteral("path"), QStringLiteral("name"), QStringLiteral("extension"),
           QStringLiteral("dimensions"), QStringLiteral("captured"), QStringLiteral("size"),
           QStringLiteral("inStowen"), QStringLiteral("locked"), QStringLiteral("selected"),
           QStringLiteral("isVideo"), QStringLiteral("toneIndex"), QStringLiteral("dimmed"),
           QStringLiteral("status")},
          this))
    , m_gridRows(new VariantRowsModel({QStringLiteral("isHeader"), QStringLiteral("dayLabel"),
                                       QStringLiteral("dayCount"), QStringLiteral("cells")},
                                      this)) {
    // Both connections are made before load(), so no state it emits is missed. With this as the
    // context object, Qt drops them when the controller is destroyed.
    connect(m_folders.get(), &LocalFoldersCubit::stateChanged, this, [this] { onFolders(); });
    connect(m_gallery.get(), &LocalGalleryBloc::stateChanged, this, [this] { onGallery(); });
    // Shows the state the folder holder already has, since that state may have been reached before
    // the connection existed and would not be signalled again.
    onFolders();
    m_folders->load();
}

LocalGalleryDesktopController::~LocalGalleryDesktopController() {
    close();
}

void LocalGalleryDesktopController::close() {
    m_gallery->close();
    m_folders->close();
}

// The clamp also covers a width that is zero or negative, as before the first layout: 0 gives 3,
// 900 gives 900 / 160 = 5, and 2000 gives 12, cut to 8.
int LocalGalleryDesktopController::columnsForWidth(double width) {
    const int columns = width > 0 ? static_cast<int>(width / 160.0) : 0;
    return std::clamp(columns, 3, 8);
}

QStringList LocalGalleryDesktopController::crumbsOf(const QString& path) {
    QStringList parts;
    // Empty parts, such as the one before a leading slash or between doubled slashes, are dropped
    // and do not count towards the limit. "/a/b/c/d" stays four parts, while "/a/b/c/d/e" becomes
    // "/../", b, c, d, e.
    for (QString part : QDir::fromNativeSeparators(path).split(QLatin1Char('/'))) {
        part.remove(QLatin1Char('/'));
        part.remove(QLatin1Char('\\'));
        if (!part.isEmpty())
            parts << part;
    }
    if (parts.size() >= 5)
        return QStringList{QStringLiteral("/../")} + parts.mid(parts.size() - 4);
    return parts;
}

QList<LocalMediaDayGroupEntity>
LocalGalleryDesktopController::orderedDayGroups(const QList<LocalMediaDayGroupEntity>& groups,
                                                bool newestFirst) {
    if (newestFirst)
        return groups;
    QList<LocalMediaDayGroupEntity> out;
    // Groups and the files inside them are both walked backwards, so the result is the exact
    // reverse of the loaded order. Reversing the groups alone would leave each day still running
    // newest to oldest.
    for (auto it = groups.crbegin(); it != groups.crend(); ++it) {
        LocalMediaDayGroupEntity group{it->day, it->isToday, {}};
        for (auto f = it->files.crbegin(); f != it->files.crend(); ++f)
            group.files << *f;
        out << group;
    }
    return out;
}

QString LocalGalleryDesktopController::folderName() const {
    return mediaLoaded() ? m_gallery->state().media.album.name : QString();
}

QString LocalGalleryDesktopController::statisticsLine() const {
    if (!mediaLoaded())
        return {};
    const auto l10n = currentLocalizationsOrEnglish();
    const auto& media = m_gallery->state().media;
    // Files beyond the listing cap are counted, though not shown.
    QStringList parts{l10n->localItemsCount(static_cast<int>(media.files.size() + media.unlistedCount)),
                      ByteFormat::autoFormat(media.totalBytes())};
    // The not-in-stowen part is left out at zero, so a fully stored folder shows just its name,
    // item count and size.
    if (notInStowenCount() > 0)
        parts << l10n->localNotInStowenCount(notInStowenCount());
    return (media.album.name + kSeparator + parts.join(kSeparator)).toUpper();
}

int LocalGalleryDesktopController::notInStowenCount() const {
    if (!mediaLoaded())
        return 0;
    const auto& s = m_gallery->state();
    // Files beyond the listing cap count as not in stowen: nothing is known about them.
    int count = static_cast<int>(s.media.unlistedCount);
    for (const auto& file : s.media.files) {
        // A file without an upload state counts the same as one whose state is not stored. With
        // three listed files, one of them stored, and two unlisted ones, the result is 2 + 2 = 4.
        const auto it = s.uploadStates.constFind(file.path);
        if (it == s.uploadStates.constEnd() || !isStoredOnServer(*it))
            ++count;
    }
    return count;
}

QString LocalGalleryDesktopController::selectionSummary() const {
    const auto l10n = currentLocalizationsOrEnglish();
    const int videos = mediaLoaded() ? m_gallery->state().selectedVideoCount() : 0;
    // Photos are whatever is selected and not a video. Both counts are 0 while nothing is loaded,
    // which leaves only the byte size in the summary.
    const int photos = selectedCount() - videos;
    QStringList parts{ByteFormat::autoFormat(selectedBytes())};
    if (photos > 0)
        parts << l10n->localPhotoCount(photos);
    if (videos > 0)
        parts << l10n->localVideoCount(videos);
    return parts.join(kSeparator).toUpper();
}

bool LocalGalleryDesktopController::selectionHasPhoto() const {
    return mediaLoaded() && selectedCount() - m_gallery->state().selectedVideoCount() > 0;
}

bool LocalGalleryDesktopController::selectionHasVideo() const {
    return mediaLoaded() && m_gallery->state().selectedVideoCount() > 0;
}

QString LocalGalleryDesktopController::crumbs() const {
    return crumbsOf(selectedPath()).join(kSeparator).toUpper();
}

// The order of the checks decides the result. Without a selected path the body is "empty" only
// once the folder list has finished loading, so startup does not flash an empty screen. Failure is
// tested before mediaLoaded(), because a failed state is not a loaded one and would otherwise be
// reported as "loading" with no end.
QString LocalGalleryDesktopController::body() const {
    if (!hasSelectedPath() && !m_folders->state().loading)
        return QStringLiteral("empty");
    if (m_gallery->state().kind == LocalGalleryStateKind::failure)
        return QStringLiteral("error");
    if (!mediaLoaded())
        return QStringLiteral("loading");
    if (m_gallery->state().media.files.isEmpty())
        return QStringLiteral("empty");
    return m_listMode ? QStringLiteral("list") : QStringLiteral("grid");
}

QString LocalGalleryDesktopController::formatBytes(qint64 bytes) const {
    return ByteFormat::autoFormat(bytes);
}

void LocalGalleryDesktopController::onFolders() {
    const auto& state = m_folders->state();
    QList<QVariantMap> rows;
    bool firstRecent = true;
    // System folders first, then the recent ones, each in the holder's order.
    for (const bool recent : {false, true}) {
        for (const auto& folder : state.folders) {
            if ((folder.kind == DesktopFolderKind::recent) != recent)
                continue;
            // The same path can be listed both as a system folder and as a recent one. The "#r"
            // suffix keeps the two row keys distinct, while path stays the plain value used for
            // selection. Both rows are then marked selected together.
            rows << QVariantMap{
                {QStringLiteral("key"), folder.path + (recent ? QStringLiteral("#r") : QString())},
                {QStringLiteral("path"), folder.path},
                {QStringLiteral("name"), folder.name},
                {QStringLiteral("count"), folder.mediaCount},
                {QStringLiteral("recent"), recent},
                {QStringLiteral("firstRecent"), recent && firstRecent},
                {QStringLiteral("selected"), state.selectedPath == folder.path}};
            if (recent)
                firstRecent = false;
        }
    }
    m_folderRows->setRows(std::move(rows));

    // The folder state also changes for reasons other than selection, such as the list finishing
    // its load. Comparing with the last path keeps those changes from opening the album again.
    // When the selection is cleared, the remembered path is cleared too, so picking the same
    // folder later opens it afresh.
    if (state.selectedPath != m_lastSelectedPath) {
        m_lastSelectedPath = state.selectedPath;
        openSelectedFolder();
    }
    emit changed();
}

void LocalGalleryDesktopController::openSelectedFolder() {
    const auto& state = m_folders->state();
    if (!state.selectedPath)
        return;
    const QString path = *state.selectedPath;
    QString name;
    for (const auto& folder : state.folders)
        if (folder.path == path) {
            name = folder.name;
            break;
        }
    // The selected path may have no named entry in the list. The last path component then serves
    // as the name: "/photos/trip/" gives "trip". A bare "/" has no components, so the path itself
    // is used.
    if (name.isEmpty()) {
        const auto parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        name = parts.isEmpty() ? path : parts.last();
    }
    m_gallery->openAlbum(LocalAlbumEntity{path, name, 0, QString()});
}

void LocalGalleryDesktopController::retry() {
    // The selected path has not changed since the failure, so onFolders would not open it again;
    // the open call is made directly. In other states a retry does nothing, which spares a loaded
    // or loading folder.
    if (m_gallery->state().kind == LocalGalleryStateKind::failure)
        openSelectedFolder();
}

void LocalGalleryDesktopController::onGallery() {
    const auto& state = m_gallery->state();
    // Returns before rebuildRows, which would clear both models because this state is not treated
    // as loaded.
    if (state.kind == LocalGalleryStateKind::quotaExceeded) {
        // The loaded state follows at once; the rows stay on screen behind the dialog.
        emit quotaExceeded(state.neededBytes, state.availableBytes);
        return;
    }
    // A failure without a message of its own (an unreadable folder or upload state) still gets a notice.
    if (state.kind == LocalGalleryStateKind::failure && m_snackbar)
        m_snackbar->showSnackbar(state.message.isEmpty() ? currentLocalizationsOrEnglish()->errorGeneric()
                                                         : state.message);
    rebuildRows();
    emit changed();
}

QVariantMap LocalGalleryDesktopController::fileRow(const LocalMediaFileEntity& file) const {
    const auto& s = m_gallery->state();
    const auto l10n = currentLocalizationsOrEnglish();
    const auto it = s.uploadStates.constFind(file.path);
    // Locked and stored are separate facts: a file can be locked while its upload is still under
    // way. That combination, locked but not stored, is what sets "dimmed" below; a stored file is
    // never dimmed.
    const bool hasState = it != s.uploadStates.constEnd();
    const bool locked = hasState && locksAsset(*it);
    const bool inStowen = hasState && isStoredOnServer(*it);
    // The dash stays when the value is unknown, that is for a photo with width 0 or a video with
    // duration 0. A video shows its duration in this column instead of its resolution.
    QString dimensions = QStringLiteral("—");
    if (!file.isVideo && file.width > 0)
        dimensions = file.resolution();
    else if (file.isVideo && file.durationSeconds > 0)
        dimensions = durationText(file.durationSeconds);
    const QString captured =
        file.captureTime ? LocalGalleryFormatter::shortDateWithYear(file.captureTime->date()).toUpper()
                         : l10n->noDate().toUpper();
    return QVariantMap{
        {QStringLiteral("key"), file.path},
        {QStringLiteral("isHeader"), false},
        {QStringLiteral("path"), file.path},
        {QStringLiteral("name"), file.name},
        {QStringLiteral("extension"), QLatin1Char('.') + file.extension.toLower()},
        {QStringLiteral("dimensions"), dimensions.toUpper()},
        {QStringLiteral("captured"), captured},
        {QStringLiteral("size"), ByteFormat::autoFormat(file.size).toUpper()},
        {QStringLiteral("inStowen"), inStowen},
        {QStringLiteral("locked"), locked},
        {QStringLiteral("selected"), s.selectedIds.contains(file.path)},
        {QStringLiteral("isVideo"), file.isVideo},
        {QStringLiteral("toneIndex"), file.toneIndex()},
        {QStringLiteral("dimmed"), locked && !inStowen},
        {QStringLiteral("status"),
         (inStowen ? l10n->localStatusInStowen() : l10n->localStatusLocal()).toUpper()},
    };
}

void LocalGalleryDesktopController::rebuildRows() {
    const auto& s = m_gallery->state();
    // Any state other than loaded or failure, such as opening another folder, empties both models,
    // so rows of the previous folder do not linger under the new one.
    if (!s.isLoaded()) {
        // A failed send is followed by the loaded state at once: keep its rows meanwhile.
        if (s.kind != LocalGalleryStateKind::failure) {
            m_listRows->setRows({});
            m_gridRows->setRows({});
        }
        return;
    }
    const auto l10n = currentLocalizationsOrEnglish();
    QList<QVariantMap> list;
    for (const auto& group : orderedDayGroups(s.media.dayGroups, m_newestFirst)) {
        // The key is built from the ISO date, not from the translated label, so it does not depend
        // on the language. Files without a date share the "undated" group.
        const QString key = group.day ? group.day->toString(Qt::ISODate) : QStringLiteral("undated");
        const QString label = group.day ? LocalGalleryFormatter::shortDateWithYear(*group.day).toUpper()
                                        : l10n->noDate().toUpper();
        const QVariantMap header{
            {QStringLiteral("key"), QStringLiteral("day:") + key},
            {QStringLiteral("isHeader"), true},
            {QStringLiteral("dayLabel"), label},
            {QStringLiteral("dayCount"), l10n->localItemsCount(group.itemCount()).toUpper()}};
        list << header;
        for (const auto& file : group.files)
            list << fileRow(file);
    }
    m_listRows->setRows(std::move(list));
    // List and grid are both refilled whatever the current view mode is. This is what lets
    // setListMode switch views without rebuilding anything.
    m_gridRows->setRows(
        LocalGalleryGrid::rows(orderedDayGroups(s.media.dayGroups, m_newestFirst), s, m_gridColumns));
}

void LocalGalleryDesktopController::selectFolder(const QString& path) {
    m_folders->selectFolder(path);
}

void LocalGalleryDesktopController::chooseFolder(QObject* context) {
    if (!m_dialogs)
        return;
    // The dialog can outlast this controller. QPointer turns null when the controller is
    // destroyed, so the code after the await can tell whether it still exists.
    QPointer<LocalGalleryDesktopController> self(this);
    auto dialogs = m_dialogs;
    // The lambda is a temporary that is gone once this call returns, while its coroutine may still
    // be suspended. Everything is therefore passed as parameters, which are copied into the
    // coroutine frame; captures would dangle after the first suspension. The shared pointer also
    // keeps the dialog service alive until the pick ends. The raw context pointer is used only
    // before the await.
    [](QPointer<LocalGalleryDesktopController> self, std::shared_ptr<IDialogsService> dialogs,
       QObject* context) -> QCoro::Task<void> {
        auto pick = dialogs->pickFolder(context);
        const auto path = co_await std::move(pick);
        // An absent path, meaning no folder was picked, leaves the folder list as it was.
        if (self && path)
            self->addPickedFolder(*path);
    }(self, dialogs, context);
}

void LocalGalleryDesktopController::addPickedFolder(const QString& path) {
    m_folders->addPickedFolder(path);
}

void LocalGalleryDesktopController::selectAllNew() {
    m_gallery->selectAllNew();
}

void LocalGalleryDesktopController::enterSelection() {
    m_gallery->enterSelection();
}

void LocalGalleryDesktopController::exitSelection() {
    m_gallery->exitSelection();
}

void LocalGalleryDesktopController::rowTapped(const QString& path) {
    if (!mediaLoaded())
        return;
    const auto& s = m_gallery->state();
    if (s.isSelectionMode) {
        m_gallery->toggleItem(path); // ignored for a locked file
        return;
    }
    // The index refers to the files as loaded, not to the displayed order, so it stays right when
    // the sort is reversed and matches what viewerArguments expects. A path that is not found
    // yields 0.
    int index = 0;
    for (int i = 0; i < s.media.files.size(); ++i)
        if (s.media.files.at(i).path == path) {
            index = i;
            break;
        }
    emit openFileRequested(path, index);
}

void LocalGalleryDesktopController::tileLongPressed(const QString& path) {
    // A long press only starts a selection. During selection mode, or on a locked file, it has no
    // effect.
    if (mediaLoaded() && LocalGalleryGrid::longPressAction(m_gallery->state().isSelectionMode,
                                                           m_gallery->state().isLocked(path)) ==
                             LocalGalleryGrid::TileAction::enterSelection)
        m_gallery->enterSelection(path);
}

QVariant LocalGalleryDesktopController::viewerArguments(int index) const {
    return LocalViewerRoute::argumentsFor(
        mediaLoaded() ? m_gallery->state().media.files : QList<LocalMediaFileEntity>(), index);
}

void LocalGalleryDesktopController::selectorTapped(const QString& path) {
    // Unlike a row tap, the selector never opens a file: outside selection mode it starts a
    // selection with this file already in it. Locked files are turned away here in both modes.
    if (!mediaLoaded() || m_gallery->state().isLocked(path))
        return;
    if (m_gallery->state().isSelectionMode)
        m_gallery->toggleItem(path);
    else
        m_gallery->enterSelection(path);
}

void LocalGalleryDesktopController::send(const QString& targetContext, qint64 familyId, qint64 albumId) {
    // Fields that are not set keep the destination's defaults, which marks them as absent. For
    // example, send("", 0, 7) sets only albumId.
    LocalUploadDestination destination;
    if (!targetContext.isEmpty())
        destination.targetContext = targetContext;
    if (familyId > 0)
        destination.familyId = familyId;
    if (albumId > 0)
        destination.albumId = albumId;
    m_gallery->sendToStowen(destination);
}

void LocalGalleryDesktopController::setListMode(bool list) {
    if (m_listMode == list)
        return;
    m_listMode = list;
    emit changed();
}

void LocalGalleryDesktopController::toggleSort() {
    m_newestFirst = !m_newestFirst;
    // The order is fixed when rows are built, so flipping the flag alone would leave the old order
    // on screen.
    rebuildRows();
    emit changed();
}

void LocalGalleryDesktopController::setGridWidth(double width) {
    // Takes 32 off before dividing, so 1000 gives 968 / 160 = 6 columns, the same result as
    // LocalGalleryGrid::columnsForWidth(1000). While a resize stays within one column count, the
    // early return below avoids rebuilding the rows at every step.
    const int columns = columnsForWidth(width - 32);
    if (columns == m_gridColumns)
        return;
    m_gridColumns = columns;
    rebuildRows();
    emit changed();
}

void LocalGalleryDesktopController::buyStorageChosen() {
    if (m_snackbar)
        m_snackbar->showSnackbar(currentLocalizationsOrEnglish()->uploadBuyStorageComingSoon());
}
