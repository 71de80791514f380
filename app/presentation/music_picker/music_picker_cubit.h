#pragma once

#include "presentation/music_picker/music_picker_state.h"
#include "presentation/music_picker/music_track_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class DeleteMemoryTrackUsecase;
class GetSelectableTracksUsecase;
class IAudioPlayer;
class IAudioPlayerFactory;
class IDialogsService;
class ILocalStorageService;
class UploadMemoryTrackUsecase;
struct AudioPlayerState;

struct MusicPickerCubitDeps {
    std::shared_ptr<GetSelectableTracksUsecase> getTracks;
    std::shared_ptr<UploadMemoryTrackUsecase> upload;
    std::shared_ptr<DeleteMemoryTrackUsecase> deleteTrack;
    std::shared_ptr<ILocalStorageService> tokens;
    std::shared_ptr<IAudioPlayerFactory> players;
    std::shared_ptr<IDialogsService> dialogs;
    static MusicPickerCubitDeps fromLocator();
};

// The music picker: the tracks of a space, one selected track or none, a preview of any track through
// one audio player at a time, the upload of an audio file from this computer and the deletion of an
// uploaded track. Every step that waits checks afterwards that the picker is still open; closing it
// releases the preview first.
class MusicPickerCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the music picker's page through the service locator")
    Q_PROPERTY(MusicTrackListModel* tracks READ tracksModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasTracks READ hasTracks NOTIFY stateChanged)
    Q_PROPERTY(QVariant selectedId READ selectedIdValue NOTIFY stateChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY stateChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY stateChanged)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY stateChanged)
    Q_PROPERTY(QVariant playingId READ playingIdValue NOTIFY stateChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY stateChanged)
    Q_PROPERTY(bool hasPlayingTrack READ hasPlayingTrack NOTIFY stateChanged)
    Q_PROPERTY(QString playingTitle READ playingTitle NOTIFY stateChanged)
    Q_PROPERTY(double positionMs READ positionMs NOTIFY stateChanged)
    Q_PROPERTY(double durationMs READ durationMs NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY stateChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY stateChanged)
    Q_PROPERTY(QString signalName READ signalName NOTIFY stateChanged)
    Q_PROPERTY(double signalNonce READ signalNonce NOTIFY stateChanged)
public:
    // The file chooser's one group: the audio types a memory's music may have.
    static inline const QString kAudioFilter =
        QStringLiteral("Audio (*.mp3 *.m4a *.aac *.ogg *.oga *.wav *.flac)");

    MusicPickerCubit(MusicPickerArgs args, MusicPickerCubitDeps deps, QObject* parent = nullptr);
    ~MusicPickerCubit() override;

    const MusicPickerState& state() const { return m_state; }
    const MusicPickerArgs& args() const { return m_args; }
    bool isClosed() const { return m_closed; }

    // The first fetch; the page calls it once it is made.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();
    // Selects the track, or clears the selection when it is the selected one.
    Q_INVOKABLE void select(qint64 trackId);
    // Pauses or resumes the track in the player, or starts a preview of another listed track.
    Q_INVOKABLE void togglePlay(qint64 trackId);
    Q_INVOKABLE void pauseResume();
    Q_INVOKABLE void seek(qint64 positionMs);
    // The playback bar's slider: to round(duration × fraction) milliseconds.
    Q_INVOKABLE void seekToFraction(double fraction);
    // Opens the file chooser in the window of `context` and uploads the chosen file; ignored while an
    // upload (or the chooser) is open.
    Q_INVOKABLE void pickAndUpload(QObject* context);
    // After the user confirmed: deletes the selected uploaded track.
    Q_INVOKABLE void deleteSelected();
    // Releases the preview; nothing changes afterwards.
    Q_INVOKABLE void close();

    // What leaving hands back: the selected listed track (or an empty result when none is), but no
    // result at all while the list never loaded and the selection is the one the picker opened with.
    std::optional<MusicPickerResult> leavingResult() const;
    // The same for QML: a MusicPickerResult, or undefined for no result.
    Q_INVOKABLE QVariant leavingValue() const;

    MusicTrackListModel* tracksModel() { return &m_model; }
    bool loading() const { return m_state.loading; }
    bool hasError() const { return m_state.error.has_value(); }
    QString errorText() const { return m_state.error.value_or(QString()); }
    bool hasTracks() const { return !m_state.tracks.isEmpty(); }
    QVariant selectedIdValue() const;
    bool uploading() const { return m_state.uploading; }
    bool deleting() const { return m_state.deletingId.has_value(); }
    bool canDelete() const { return m_state.canDelete(); }
    QVariant playingIdValue() const;
    bool isPlaying() const { return m_state.isPlaying; }
    bool hasPlayingTrack() const { return m_state.playingTrack() != nullptr; }
    QString playingTitle() const;
    double positionMs() const { return double(m_state.position.count()); }
    double durationMs() const { return double(m_state.duration.count()); }
    double progress() const;
    QString positionText() const { return formatTrackClock(m_state.position); }
    QString durationText() const { return formatTrackClock(m_state.duration); }
    QString signalName() const;
    double signalNonce() const { return double(m_state.signalNonce); }

    // The preview player, for tests; null when none.
    IAudioPlayer* player() const { return m_player.get(); }

signals:
    void stateChanged();

private:
    QCoro::Task<void> fetch();
    QCoro::Task<void> preview(MemoryAudioTrackEntity track);
    QCoro::Task<void> upload(QPointer<QObject> context);
    QCoro::Task<void> remove();
    void onPlayerState(const AudioPlayerState& state);
    void releasePlayer();
    void emitState(MusicPickerState next);

    MusicPickerArgs m_args;
    MusicPickerCubitDeps m_deps;
    MusicPickerState m_state;
    MusicTrackListModel m_model;
    std::shared_ptr<IAudioPlayer> m_player;
    quint64 m_previews = 0; // each preview start takes the next number; only the newest one counts
    quint64 m_fetches = 0;
    bool m_listLoaded = false; // a fetch has succeeded
    bool m_choosing = false;   // the file chooser is open
    bool m_started = false;
    bool m_closed = false;
};
