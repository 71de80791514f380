#pragma once

#include "domain/albums/album_entities.h"
#include "domain/global_gallery/media_file_entity.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

// What the editor does with the memory it is opened on: a new one, one of the user's own (which it
// may also delete), or a server-made one that is saved as a new memory of the user's, the original
// left as it is.
enum class MemoryEditorMode { create, editOwn, forkServer };

// The outcome of the last save or delete.
enum class MemoryEditorStatus { editing, saved, deleted, failed };

// What the editor is opened with.
struct MemoryEditorArgs {
    std::optional<qint64> familyId; // absent: the personal space
    std::optional<qint64> memoryId; // absent: a new memory
    bool isUserCreated = false;

    // create without a memory, editOwn for a user-created one, else forkServer.
    MemoryEditorMode mode() const;

    // The route's argument: {familyId (0 or absent: the personal space), memoryId (absent or null: a new
    // memory), isUserCreated}.
    static MemoryEditorArgs fromVariant(const QVariant& argument);
    QVariantMap toVariant() const;
    bool operator==(const MemoryEditorArgs&) const = default;
};

// The editor as its screen shows it; an immutable value compared field by field. A change is a copy
// with some fields replaced, absent ones included. Media records compare by identity.
struct MemoryEditorState {
    MemoryEditorMode mode = MemoryEditorMode::create;
    std::optional<qint64> familyId;
    std::optional<qint64> memoryId;
    bool prefilling = false; // the memory being edited or forked is loading
    std::optional<QString> prefillError;
    QString title; // as loaded; what is typed is held by the state holder apart
    MediaFileList frames; // in order; the first is the cover
    std::optional<qint64> selectedAudioTrackId; // absent: the server picks the music
    std::optional<QString> selectedAudioTrackTitle;
    bool albumsLoading = false;
    std::optional<QString> albumsError;
    QList<AlbumEntity> albums; // in the server's order, the default album included
    std::optional<AlbumEntity> currentAlbum;
    MediaFileList media; // the loaded pages of the open album
    qint64 mediaPage = 0; // the last page loaded, from 1
    bool mediaHasMore = false;
    bool mediaLoading = false;
    std::optional<QString> mediaError;
    QSet<qint64> pickerSelection; // picked in the open album, not yet added
    bool saving = false; // a save or a delete runs
    MemoryEditorStatus status = MemoryEditorStatus::editing;
    std::optional<QString> errorMessage;
    qint64 actionNonce = 0; // one more with each save or delete outcome

    static MemoryEditorState initial(const MemoryEditorArgs& args);

    QSet<qint64> frameIds() const;
    bool canSave() const { return !frames.isEmpty() && !saving && !prefilling; }

    bool operator==(const MemoryEditorState&) const = default;
};

// Where a reorderable list puts a row dropped at `newIndex` (counted before the row is taken out):
// the list moved, or the same list when `oldIndex` is out of range.
MediaFileList reorderedFrames(const MediaFileList& frames, int oldIndex, int newIndex);
