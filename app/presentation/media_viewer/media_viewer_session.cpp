/*
 * Joins one bloc to the page and to the opener's callbacks. The constructor copies the parameters
 * into the bloc's opening and builds the helpers around that bloc. From then on each state change
 * passes through onStateChanged, which calls the opener's callbacks, raises the revision, emits
 * stateChanged and, if the file on screen changed, refreshes both views before currentChanged. The
 * values QML reads are worked out from the bloc's state at each call, so apart from the revision
 * no copy can go stale.
 */
#include "presentation/media_viewer/media_viewer_session.h"

#include "presentation/media_viewer/media_viewer_action_item.h"
#include "presentation/media_viewer/media_viewer_exif_panel.h"

#include <QFile>
#include <QLocale>
#include <QUrl>

MediaViewerSession::MediaViewerSession(MediaViewerParams params, MediaViewerBlocDeps deps,
                                       std::shared_ptr<ITimerScheduler> timers, MediaViewerActionDeps actions,
                                       QObject* parent)
    : QObject(parent)
    , m_params(std::move(params)) {
    // The opening gets copies, because m_params stays with the session for the three callbacks
    // used in onStateChanged.
    MediaViewerOpening opening;
    opening.files = m_params.files;
    opening.initialIndex = m_params.initialIndex;
    opening.myCollectionOnly = m_params.myCollectionOnly;
    opening.readOnly = m_params.readOnly;
    opening.sourceAlbumId = m_params.sourceAlbumId;
    opening.sourceAlbumName = m_params.sourceAlbumName;
    opening.canMove = m_params.canMove;
    opening.feedDelegate = m_params.feedDelegate;
    // The bloc comes first: the content controller, the filmstrip and the action runner all take
    // its pointer.
    m_bloc = new MediaViewerBloc(std::move(opening), std::move(deps), this);
    m_content = new MediaViewerContentController(m_bloc, std::move(timers), this);
    m_filmstrip = new MediaViewerFilmstripModel(m_bloc, this);
    m_windowedView = new MediaViewerViewModel(QStringLiteral("viewKey"), this);
    m_fullscreenView = new MediaViewerViewModel(QStringLiteral("fullscreenKey"), this);
    // Both views get the opening file here, since onStateChanged runs only for later changes.
    showCurrentInViews();
    // The flows open over the page that holds the session.
    m_actions = new MediaViewerActionRunner(
        m_bloc, m_content, std::move(actions),
        [this]() -> QObject* { return QObject::parent() ? QObject::parent() : this; }, this);
    connect(m_actions, &MediaViewerActionRunner::exifSheetRequested, this,
            &MediaViewerSession::exifSheetRequested);
    // Connected last, because the handler uses both views.
    connect(m_bloc, &MediaViewerBloc::stateChanged, this, &MediaViewerSession::onStateChanged);
}

MediaViewerSession::~MediaViewerSession() {
    // Covers a page destroyed without calling close(). If the page did call it, this is the second
    // run, so stop() and the bloc's close() must both bear being repeated.
    close();
}

void MediaViewerSession::close() {
    m_content->stop();
    m_bloc->close();
}

void MediaViewerSession::onStateChanged(const MediaViewerState& previous) {
    const MediaViewerState& s = state();
    // Each listener reports the whole collection whenever it was replaced.
    if (m_params.onFlagsConfirmed && s.confirmedFlags.revision() != previous.confirmedFlags.revision())
        m_params.onFlagsConfirmed(*s.confirmedFlags);
    if (m_params.onEditedFiles && s.editedFiles.revision() != previous.editedFiles.revision())
        m_params.onEditedFiles(*s.editedFiles);
    if (m_params.onMovedOut && s.movedOutIds.revision() != previous.movedOutIds.revision())
        m_params.onMovedOut(QList<qint64>(s.movedOutIds->begin(), s.movedOutIds->end()));
    // Raised before the signal, so a binding that stateChanged wakes already reads the new number.
    ++m_revision;
    emit stateChanged();
    // Emptiness is compared first, because currentFile() needs a non-empty list on both sides.
    // Moving to another file counts as a change, while new files appended behind the same current
    // one do not. A replaced localEditPaths counts even when the edit belongs to another file.
    const bool currentChangedNow =
        s.isEmpty() != previous.isEmpty() ||
        (!s.isEmpty() && (previous.isEmpty() || s.currentFile() != previous.currentFile() ||
                          s.localEditPaths.revision() != previous.localEditPaths.revision()));
    if (currentChangedNow) {
        // The views first: the view of the file that goes away must not see the next one.
        showCurrentInViews();
        emit currentChanged();
    }
}

void MediaViewerSession::showCurrentInViews() {
    const QVariantMap file = current();
    m_windowedView->show(file);
    m_fullscreenView->show(file);
}

bool MediaViewerSession::isCurrentEditing() const {
    return !state().isEmpty() && state().editingPendingIds->contains(state().currentFile()->id);
}

QVariantMap MediaViewerSession::current() const {
    if (state().isEmpty())
        return {};
    const MediaFilePtr& f = state().currentFile();
    // Without an entry for this id, value() gives an empty string, which stands for "no local
    // edit" in the rest of the map.
    QString localPath = state().localEditPaths->value(f->id);
    // A local edit that vanished is simply skipped.
    if (!localPath.isEmpty() && !QFile::exists(localPath))
        localPath.clear();
    const QString photo = f->photoUrl.value_or(QString());
    QVariantMap m;
    // JavaScript numbers are doubles, so the id is exact up to 2^53. The keys below use the
    // integer itself.
    m.insert(QStringLiteral("id"), double(f->id));
    m.insert(QStringLiteral("isVideo"), f->isVideo());
    m.insert(QStringLiteral("thumbUrl"), QString(f->thumbUrl));
    m.insert(QStringLiteral("fileUrl"), QString(f->fileUrl));
    m.insert(QStringLiteral("hlsUrl"), f->hlsUrl.value_or(QString()));
    m.insert(QStringLiteral("photoUrl"), photo);
    m.insert(QStringLiteral("localEditPath"), localPath);
    m.insert(QStringLiteral("localEditUrl"),
             localPath.isEmpty() ? QString() : QUrl::fromLocalFile(localPath).toString());
    const QString id = QString::number(f->id);
    // A video's key is its id alone, so a new address keeps its view. An image with id 12, no
    // local edit, photo P and file F gets "image_12__P_F", and a change in any part gives a new
    // key. The arg() call with several strings fills all places in one pass, so a percent sign
    // inside an address is not taken for a placeholder. The fullscreen key leaves out the photo
    // address, so a change in that alone keeps the fullscreen view.
    m.insert(QStringLiteral("viewKey"),
             f->isVideo() ? QStringLiteral("video_") + id
                          : QStringLiteral("image_%1_%2_%3_%4").arg(id, localPath, photo, f->fileUrl));
    // The file's address carries its version: another active version, or a second edit written to
    // the same local path, makes a new view.
    m.insert(QStringLiteral("fullscreenKey"), f->isVideo()
                                                  ? QStringLiteral("fs_video_") + id
                                                  : QStringLiteral("fs_image_%1_%2_%3").arg(id, localPath, f->fileUrl));
    return m;
}

// The size test is written as a negated "at least 1", so a NaN width or height also gives an empty
// address.
QString MediaViewerSession::screenUrl(double devicePixelRatio, double width, double height) const {
    // A view not laid out yet (no size, or the negative height of a column whose parent has none)
    // asks for nothing: its address follows once it has a size.
    if (state().isEmpty() || !(width >= 1 && height >= 1))
        return {};
    const MediaFilePtr& f = state().currentFile();
    return f->photoUrlForScreen(devicePixelRatio, width, height).value_or(f->fileUrl);
}

QString MediaViewerSession::formatDate(const QDateTime& time, const QLocale& locale) {
    // With an English locale, 5 March at 14:07 becomes "5 MAR · 14:07".
    return locale.toString(time, QStringLiteral("d MMM · HH:mm")).toUpper();
}

QString MediaViewerSession::dateLabel(const QString& languageCode, const QString& noDate) const {
    if (state().isEmpty() || !state().currentFile()->shotAt)
        return noDate;
    // The shot time is turned into the device's time zone before formatting, so the day shown can
    // differ from the stored one.
    return formatDate(state().currentFile()->shotAt->toLocalTime(), QLocale(languageCode));
}

namespace {
QVariantMap barOf(const QList<MediaViewerAction>& actions, double width, double height) {
    // One compact flag, taken from the number of actions and the window size, drives the layout
    // and also goes into the map, so QML draws the bar in the form it was split for.
    const bool compact = MediaViewerActions::isCompact(actions.size(), QSizeF(width, height));
    const MediaViewerActions::BarLayout bar = MediaViewerActions::layout(actions, compact);
    const auto items = [](const QList<MediaViewerAction>& list) {
        QVariantList out;
        // Each action is wrapped as a MediaViewerActionItem inside a QVariant, the form in which a
        // QML list can carry it.
        for (const MediaViewerAction& a : list)
            out.append(QVariant::fromValue(MediaViewerActionItem(a)));
        return out;
    };
    return {{QStringLiteral("row"), items(bar.row)},
            {QStringLiteral("more"), items(bar.more)},
            {QStringLiteral("compact"), compact}};
}
} // namespace

QVariantMap MediaViewerSession::windowedBar(const QColor& gold, double windowWidth,
                                            double windowHeight) const {
    return barOf(m_actions->windowedActions(gold), windowWidth, windowHeight);
}

QVariantMap MediaViewerSession::fullscreenBar(const QColor& gold, double windowWidth,
                                              double windowHeight) const {
    return barOf(m_actions->fullscreenActions(gold), windowWidth, windowHeight);
}

QVariantMap MediaViewerSession::exif() const {
    return MediaViewerExifPanel::of(state()).toMap();
}
