/*
 * Opening a viewer takes two steps joined by a queue. The open calls build the parameters, append
 * them and push the page's address; the page later calls takeSession, which removes the oldest
 * entry and builds the session from it. The address carries no parameters, so pages and entries
 * are matched by order alone.
 */
#include "presentation/media_viewer/media_viewer_opener.h"

#include "core/di/service_locator.h"
#include "presentation/global_gallery/gallery_timeline_model.h"
#include "presentation/global_gallery/gallery_viewer_feed_source.h"
#include "presentation/global_gallery/global_gallery_bloc.h"
#include "presentation/navigation/navigation_service.h"

#include <QQmlEngine>

MediaViewerOpener::MediaViewerOpener(SessionFactory factory, PagePusher push, QObject* parent)
    : QObject(parent)
    , m_factory(std::move(factory))
    , m_push(std::move(push)) {}

MediaViewerOpener* MediaViewerOpener::create(QQmlEngine*, QJSEngine*) {
    static MediaViewerOpener* opener = new MediaViewerOpener(
        [](MediaViewerParams params) {
            return new MediaViewerSession(std::move(params), MediaViewerBlocDeps::fromLocator(),
                                          QtTimerScheduler::shared(), MediaViewerActionDeps::application());
        },
        [](const QUrl& page) {
            // The viewer returns nothing; the push completes when the page closes.
            sl().get<INavigationService>()->openOnTop(page.toString());
        });
    // The static pointer lives on in C++, so the QML engine must not take the object over and
    // delete it.
    QQmlEngine::setObjectOwnership(opener, QQmlEngine::CppOwnership);
    return opener;
}

void MediaViewerOpener::open(MediaViewerParams params) {
    if (params.files.isEmpty())
        return;
    // With 3 files, index 7 becomes 2 and -1 becomes 0. The empty check above comes first, since
    // an empty list would give an upper bound of -1.
    params.initialIndex = qBound(0, params.initialIndex, int(params.files.size()) - 1);
    // The entry is queued before the push, so a page that asks for its session during the push
    // already finds it.
    m_pending.push_back(std::move(params));
    m_push(pageUrl());
}

void MediaViewerOpener::openFromTimeline(GalleryTimelineModel* model, int row, int slot,
                                         GlobalGalleryBloc* bloc) {
    if (!model)
        return;
    const auto opening = model->viewerFilesAt(row, slot);
    if (opening)
        openFiles(opening->first, opening->second, bloc);
}

void MediaViewerOpener::openFiles(MediaFileList files, int index, GlobalGalleryBloc* bloc) {
    MediaViewerParams params;
    params.files = std::move(files);
    params.initialIndex = index;
    // The filter counts only once the gallery has loaded; without a gallery or before that, the
    // flag is false.
    params.myCollectionOnly =
        bloc && bloc->state().isLoaded() && bloc->state().loaded.activeFilter.myCollectionOnly;
    if (bloc) {
        // What the viewer confirms or edits reaches the gallery while the viewer is still open.
        const QPointer<GlobalGalleryBloc> gallery(bloc);
        // The viewer may outlive the gallery: the QPointer then reads null and the callback does
        // nothing.
        params.onFlagsConfirmed = [gallery](const QHash<qint64, MediaFlagEntity>& flags) {
            if (gallery)
                gallery->flagsUpdated(flags);
        };
        params.onEditedFiles = [gallery](const QHash<qint64, MediaFilePtr>& edited) {
            if (gallery)
                gallery->editVersionsUpdated(edited);
        };
        params.feedDelegate = GalleryViewerFeedSource(bloc).delegate();
    }
    open(std::move(params));
}

void MediaViewerOpener::openReadOnly(MediaFileList files, int index) {
    MediaViewerParams params;
    params.files = std::move(files);
    params.initialIndex = index;
    params.readOnly = true;
    open(std::move(params));
}

MediaViewerSession* MediaViewerOpener::takeSession(QObject* page) {
    if (m_pending.empty())
        return nullptr;
    MediaViewerParams params = std::move(m_pending.front());
    // The entry is used up here: a second call takes the next one, or gets null when none waits.
    m_pending.pop_front();
    MediaViewerSession* session = m_factory(std::move(params));
    // Owned by its page, never by the garbage collector: a QML property does not keep an object alive.
    session->setParent(page);
    QQmlEngine::setObjectOwnership(session, QQmlEngine::CppOwnership);
    return session;
}
