#pragma once

#include "core/error/result.h"
#include "presentation/memory_editor/memory_editor_state.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CreateMemoryUsecase;
class DeleteMemoryUsecase;
class FetchAlbumMediaUsecase;
class FetchAlbumsUsecase;
class FetchFamilyAlbumMediaUsecase;
class FetchFamilyAlbumsUsecase;
class GetMemoryDetailUsecase;
class GetSelectableTracksUsecase;
class UpdateMemoryUsecase;
class VariantRowsModel;

struct MemoryEditorCubitDeps {
    std::shared_ptr<GetMemoryDetailUsecase> getDetail;
    std::shared_ptr<CreateMemoryUsecase> create;
    std::shared_ptr<UpdateMemoryUsecase> update;
    std::shared_ptr<DeleteMemoryUsecase> remove;
    std::shared_ptr<FetchAlbumsUsecase> fetchAlbums;
    std::shared_ptr<FetchAlbumMediaUsecase> fetchAlbumMedia;
    std::shared_ptr<FetchFamilyAlbumsUsecase> fetchFamilyAlbums;
    std::shared_ptr<FetchFamilyAlbumMediaUsecase> fetchFamilyAlbumMedia;
    std::shared_ptr<GetSelectableTracksUsecase> getTracks;
    static MemoryEditorCubitDeps fromLocator();
};

// The memory editor: the albums of the space and the pages of the open one, the picks in it, the
// memory's frames in order (the first is the cover), its title and its music; it loads the memory it
// was opened on, and saves (creates, updates or copies) or deletes it. Every step that waits checks
// afterwards that the editor is still open. Only the latest page request of the picker applies its
// answer.
class MemoryEditorCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the memory editor's page through the service locator")
    Q_PROPERTY(QString mode READ modeName CONSTANT)
    Q_PROPERTY(bool inFamily READ inFamily CONSTANT)
    Q_PROPERTY(QVariant familyId READ familyIdValue CONSTANT)
    Q_PROPERTY(bool prefilling READ prefilling NOTIFY stateChanged)
    Q_PROPERTY(bool hasPrefillError READ hasPrefillError NOTIFY stateChanged)
    Q_PROPERTY(QString prefillError READ prefillErrorText NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY stateChanged)
    Q_PROPERTY(QObject* frames READ framesModel CONSTANT)
    Q_PROPERTY(bool hasAudioTrack READ hasAudioTrack NOTIFY stateChanged)
    Q_PROPERTY(QVariant audioTrackId READ audioTrackIdValue NOTIFY stateChanged)
    Q_PROPERTY(QString audioTrackTitle READ audioTrackTitle NOTIFY stateChanged)
    Q_PROPERTY(bool albumsLoading READ albumsLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasAlbumsError READ hasAlbumsError NOTIFY stateChanged)
    Q_PROPERTY(QString albumsError READ albumsErrorText NOTIFY stateChanged)
    Q_PROPERTY(int albumCount READ albumCount NOTIFY stateChanged)
    Q_PROPERTY(QObject* albums READ albumsModel CONSTANT)
    Q_PROPERTY(bool hasCurrentAlbum READ hasCurrentAlbum NOTIFY stateChanged)
    Q_PROPERTY(AlbumEntity currentAlbum READ currentAlbumValue NOTIFY stateChanged)
    Q_PROPERTY(int mediaCount READ mediaCount NOTIFY stateChanged)
    Q_PROPERTY(QObject* media READ mediaModel CONSTANT)
    Q_PROPERTY(bool mediaLoading READ mediaLoading NOTIFY stateChanged)
    Q_PROPERTY(bool mediaHasMore READ mediaHasMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasMediaError READ hasMediaError NOTIFY stateChanged)
    Q_PROPERTY(QString mediaError READ mediaErrorText NOTIFY stateChanged)
    Q_PROPERTY(int pickCount READ pickCount NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(double actionNonce READ actionNonce NOTIFY stateChanged)
public:
    // Pages of the picker hold this many media.
    static constexpr qint64 kMediaPageSize = 60;

    MemoryEditorCubit(MemoryEditorArgs args, MemoryEditorCubitDeps deps, QObject* parent = nullptr);
    ~MemoryEditorCubit() override;

    const MemoryEditorState& state() const { return m_state; }
    const QString& pendingTitle() const { return m_pendingTitle; }
    bool isClosed() const { return m_closed; }

    // The album list and the memory at once; completes when both are done.
    QCoro::Task<void> init();
    // The page starts it without waiting; later calls change nothing.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retryAlbums();
    void openAlbum(const AlbumEntity& album);
    // From QML: the album of a row of the album list, or the open one again.
    Q_INVOKABLE void openAlbumAt(int row);
    Q_INVOKABLE void reopenAlbum();
    Q_INVOKABLE void closeAlbum();
    Q_INVOKABLE void loadMoreMedia();
    // The grid's end went out of view: after a failed page, the next arrival at the end asks again.
    Q_INVOKABLE void mediaEndLeftView();
    Q_INVOKABLE void togglePick(qint64 mediaId);
    Q_INVOKABLE void addSelected();
    Q_INVOKABLE void reorderFrame(int oldIndex, int newIndex);
    Q_INVOKABLE void moveFrameUp(int index);
    Q_INVOKABLE void moveFrameDown(int index);
    Q_INVOKABLE void removeFrame(qint64 mediaId);
    Q_INVOKABLE void setTitle(const QString& text) { m_pendingTitle = text; }
    void setAudioTrack(std::optional<qint64> trackId, std::optional<QString> title);
    // From QML: null or undefined values clear.
    Q_INVOKABLE void setAudioTrackValue(const QVariant& trackId, const QVariant& title);
    Q_INVOKABLE void save();
    // After the user confirmed; only for the user's own memory.
    Q_INVOKABLE void delete_();
    // Later answers change nothing.
    Q_INVOKABLE void close() { m_closed = true; }

    QString modeName() const;
    bool inFamily() const { return m_state.familyId.has_value(); }
    QVariant familyIdValue() const { return m_state.familyId ? double(*m_state.familyId) : 0.0; }
    bool prefilling() const { return m_state.prefilling; }
    bool hasPrefillError() const { return m_state.prefillError.has_value(); }
    QString prefillErrorText() const { return m_state.prefillError.value_or(QString()); }
    QString title() const { return m_state.title; }
    int frameCount() const { return int(m_state.frames.size()); }
    QObject* framesModel() const;
    bool hasAudioTrack() const { return m_state.selectedAudioTrackId.has_value(); }
    QVariant audioTrackIdValue() const;
    QString audioTrackTitle() const { return m_state.selectedAudioTrackTitle.value_or(QString()); }
    bool albumsLoading() const { return m_state.albumsLoading; }
    bool hasAlbumsError() const { return m_state.albumsError.has_value(); }
    QString albumsErrorText() const { return m_state.albumsError.value_or(QString()); }
    int albumCount() const { return int(m_state.albums.size()); }
    QObject* albumsModel() const;
    bool hasCurrentAlbum() const { return m_state.currentAlbum.has_value(); }
    AlbumEntity currentAlbumValue() const { return m_state.currentAlbum.value_or(AlbumEntity()); }
    int mediaCount() const { return int(m_state.media.size()); }
    QObject* mediaModel() const;
    bool mediaLoading() const { return m_state.mediaLoading; }
    bool mediaHasMore() const { return m_state.mediaHasMore; }
    bool hasMediaError() const { return m_state.mediaError.has_value(); }
    QString mediaErrorText() const { return m_state.mediaError.value_or(QString()); }
    int pickCount() const { return int(m_state.pickerSelection.size()); }
    bool saving() const { return m_state.saving; }
    bool canSave() const { return m_state.canSave(); }
    QString statusName() const;
    QString errorMessageText() const { return m_state.errorMessage.value_or(QString()); }
    double actionNonce() const { return double(m_state.actionNonce); }

signals:
    void stateChanged();

private:
    QCoro::Task<void> loadAlbums();
    QCoro::Task<void> prefill();
    QCoro::Task<void> nameTrack(qint64 trackId);
    QCoro::Task<void> loadPage(bool first);
    QCoro::Task<void> runSave();
    QCoro::Task<void> runDelete();
    void startAction();
    void finishAction(const Result<qint64>& answer, MemoryEditorStatus success);
    void showAlbum(std::optional<AlbumEntity> album);
    void emitState(MemoryEditorState next);
    void updateRows();

    MemoryEditorArgs m_args;
    MemoryEditorCubitDeps m_deps;
    MemoryEditorState m_state;
    QString m_pendingTitle;
    quint64 m_mediaRequests = 0; // the latest page request's number
    bool m_waitForEndAgain = false; // a later page failed: no new ask until the end comes into view again
    bool m_started = false;
    bool m_closed = false;
    VariantRowsModel* m_albumRows;
    VariantRowsModel* m_mediaRows;
    VariantRowsModel* m_frameRows;
};
