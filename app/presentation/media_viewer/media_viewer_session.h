#pragma once

#include "presentation/media_viewer/media_viewer_action_runner.h"
#include "presentation/media_viewer/media_viewer_bloc.h"
#include "presentation/media_viewer/media_viewer_content_controller.h"
#include "presentation/media_viewer/media_viewer_filmstrip_model.h"
#include "presentation/media_viewer/media_viewer_params.h"
#include "presentation/media_viewer/media_viewer_view_model.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One opened viewer as its page sees it: the state machine made for it, the content timers, the
// filmstrip, and the three listeners that report back to the opener. QML reads the properties and
// calls the methods; nothing here is decided in QML.
class MediaViewerSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Asked from MediaViewerOpener")
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY stateChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY stateChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY stateChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY stateChanged)
    Q_PROPERTY(bool isCurrentEditing READ isCurrentEditing NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap current READ current NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap exif READ exif NOTIFY stateChanged)
    // Grows with every state: bindings that call the methods below depend on it.
    Q_PROPERTY(int revision READ revision NOTIFY stateChanged)
    Q_PROPERTY(MediaViewerContentController* content READ content CONSTANT)
    Q_PROPERTY(MediaViewerFilmstripModel* filmstrip READ filmstrip CONSTANT)
    // The file on screen as each layout makes its view of it (by "viewKey" and by "fullscreenKey").
    Q_PROPERTY(MediaViewerViewModel* windowedView READ windowedView CONSTANT)
    Q_PROPERTY(MediaViewerViewModel* fullscreenView READ fullscreenView CONSTANT)
public:
    MediaViewerSession(MediaViewerParams params, MediaViewerBlocDeps deps,
                       std::shared_ptr<ITimerScheduler> timers, MediaViewerActionDeps actions,
                       QObject* parent = nullptr);
    ~MediaViewerSession() override;

    MediaViewerBloc* bloc() const { return m_bloc; }
    MediaViewerContentController* content() const { return m_content; }
    MediaViewerFilmstripModel* filmstrip() const { return m_filmstrip; }
    MediaViewerViewModel* windowedView() const { return m_windowedView; }
    MediaViewerViewModel* fullscreenView() const { return m_fullscreenView; }
    MediaViewerActionRunner* actions() const { return m_actions; }

    bool isEmpty() const { return state().isEmpty(); }
    bool isFullscreen() const { return state().isFullscreen; }
    int currentIndex() const { return state().currentIndex; }
    int count() const { return int(state().files.size()); }
    bool hasNext() const { return state().hasNext(); }
    bool hasPrevious() const { return state().hasPrevious(); }
    bool isEditing() const { return !state().editingPendingIds->isEmpty(); }
    bool isCurrentEditing() const;
    int revision() const { return m_revision; }
    // The file on screen: id, isVideo, thumbUrl, fileUrl, photoUrl ("" when none), localEditPath,
    // shotAt (absent when undated), hlsUrl ("" when none), and the identities of its views.
    QVariantMap current() const;

    Q_INVOKABLE void selectIndex(int index) { m_bloc->selectIndex(index); }
    Q_INVOKABLE void toggleFullscreen() { m_bloc->toggleFullscreen(); }
    Q_INVOKABLE void exitFullscreen() { m_bloc->exitFullscreen(); }
    Q_INVOKABLE void toggleSlideshow() { m_bloc->toggleSlideshow(); }
    // The bars of the two layouts for a window of that size: {row, more}, lists of
    // mediaViewerActionItem, `gold` the palette's colour of an active action.
    Q_INVOKABLE QVariantMap windowedBar(const QColor& gold, double windowWidth, double windowHeight) const;
    Q_INVOKABLE QVariantMap fullscreenBar(const QColor& gold, double windowWidth, double windowHeight) const;
    // The EXIF panel of the file on screen (MediaViewerExifPanel).
    QVariantMap exif() const;
    Q_INVOKABLE void openLocationEditor() { m_actions->openLocationEditor(); }
    // The current photo's rendition for a window of that logical size and pixel ratio, else the file;
    // nothing while the size is below one pixel (not laid out yet).
    Q_INVOKABLE QString screenUrl(double devicePixelRatio, double width, double height) const;
    // "d MMM · HH:mm" in the language's month abbreviations, upper-cased; `noDate` unchanged without
    // a shot time.
    Q_INVOKABLE QString dateLabel(const QString& languageCode, const QString& noDate) const;
    static QString formatDate(const QDateTime& time, const QLocale& locale);
    // The page closes: timers stop, late answers are dropped, local edit files are deleted.
    Q_INVOKABLE void close();

signals:
    void stateChanged();
    void currentChanged();
    // The fullscreen info action asks for the EXIF sheet.
    void exifSheetRequested();

private:
    const MediaViewerState& state() const { return m_bloc->state(); }
    void onStateChanged(const MediaViewerState& previous);
    void showCurrentInViews();

    MediaViewerParams m_params;
    MediaViewerBloc* m_bloc;
    MediaViewerContentController* m_content;
    MediaViewerFilmstripModel* m_filmstrip;
    MediaViewerViewModel* m_windowedView;
    MediaViewerViewModel* m_fullscreenView;
    MediaViewerActionRunner* m_actions;
    int m_revision = 0;
};
