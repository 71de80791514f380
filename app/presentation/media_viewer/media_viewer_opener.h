#pragma once

#include "presentation/media_viewer/media_viewer_params.h"
#include "presentation/media_viewer/media_viewer_session.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>

class GalleryTimelineModel;
class GlobalGalleryBloc;

// Opens the media viewer: builds its parameters, pushes the viewer page, and hands the page its
// session when the page asks. QML asks only for the session, never for the parameters.
class MediaViewerOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using SessionFactory = std::function<MediaViewerSession*(MediaViewerParams)>;
    using PagePusher = std::function<void(const QUrl&)>;

    // Not default-constructible on purpose: QML and C++ share the one instance of create().
    MediaViewerOpener(SessionFactory factory, PagePusher push, QObject* parent = nullptr);

    static QUrl pageUrl() {
        return QUrl(QStringLiteral("qrc:/Quillane/presentation/media_viewer/MediaViewerPage.qml"));
    }

    // Pushes a viewer page with these parameters.
    void open(MediaViewerParams params);

    // A tile of the desktop timeline: its day's files and its position, the gallery's collection filter.
    Q_INVOKABLE void openFromTimeline(GalleryTimelineModel* model, int row, int slot,
                                      GlobalGalleryBloc* bloc);

    // A gallery tile: its day's files and its position; the gallery gets the viewer's flags and
    // edits, and the viewer pages on through the gallery.
    void openFiles(MediaFileList files, int index, GlobalGalleryBloc* bloc);

    // Files to look at only (trash previews, a partner's feed, a public link's items): read-only, no
    // paging beyond them.
    void openReadOnly(MediaFileList files, int index);

    // The page asks, once, for the session of the parameters it was pushed with; the session lives as
    // long as `page` (its parent).
    Q_INVOKABLE MediaViewerSession* takeSession(QObject* page);

    // The application's opener: the locator's use cases, the Qt timers and the navigation service.
    static MediaViewerOpener* create(class QQmlEngine*, class QJSEngine*);

private:
    SessionFactory m_factory;
    PagePusher m_push;
    std::deque<MediaViewerParams> m_pending;
};
