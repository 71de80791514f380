#pragma once

#include "domain/global_gallery/media_file_entity.h"
#include "domain/media/media_result_entities.h"
#include "presentation/move_media/move_media_target.h"
#include "presentation/workspace/workspace_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CopyMediaBetweenAlbumsUsecase;
class FetchAlbumsUsecase;
class FetchFamilyAlbumsUsecase;
class MoveMediaBetweenAlbumsUsecase;

// One chosen file as the flows read it: its id and the album it is shown in (absent: none).
struct MediaTransferFile {
    qint64 id = 0;
    std::optional<qint64> albumId;
    static QList<MediaTransferFile> of(const MediaFileList& files);
};

struct MediaTransferOptions {
    // The album every file is taken from (the album page's own); replaces each file's album.
    std::optional<qint64> sourceAlbumId;
    // That album's name for the sheet's source line; looked up when absent.
    std::optional<QString> sourceAlbumName;
};

// What the move media sheet is opened with.
struct MoveMediaSheetRequest {
    std::optional<qint64> sourceAlbumId;
    qint64 itemCount = 0;
    std::optional<QString> sourceAlbumName;
    bool copy = false;
    std::optional<qint64> sourceFamilyId;
    bool operator==(const MoveMediaSheetRequest&) const = default;
};

// What the flows show: the sheet, the blocking loader and the one notice. The window provides the
// real ones; tests script them.
class MediaTransferPresenter {
public:
    virtual ~MediaTransferPresenter() = default;
    virtual QCoro::Task<std::optional<MoveMediaTarget>> chooseTarget(QObject* context,
                                                                     MoveMediaSheetRequest request) = 0;
    virtual void showLoader(QObject* context) = 0;
    virtual void hideLoader() = 0;
    virtual void showNotice(const QString& text) = 0;
};

struct MediaTransferDeps {
    std::shared_ptr<MoveMediaBetweenAlbumsUsecase> move;
    std::shared_ptr<CopyMediaBetweenAlbumsUsecase> copy;
    std::shared_ptr<FetchAlbumsUsecase> fetchAlbums;
    std::shared_ptr<FetchFamilyAlbumsUsecase> fetchFamilyAlbums;
    std::function<WorkspaceScope()> scope;
    std::shared_ptr<MediaTransferPresenter> presenter;

    // The locator's use cases and workspace with the given presenter.
    static MediaTransferDeps fromLocator(std::shared_ptr<MediaTransferPresenter> presenter);
};

// Moves chosen server media into an album the user picks in the move media sheet: one request per
// source album, strictly one after another, behind the blocking loader, then exactly one notice.
// Nothing is removed on the client: the caller drops ids from its own list by the result (movedIds,
// leftContextIds). Nothing is returned for an empty list, a dismissed sheet, a calling view that went
// away, or when nothing was sent or came back.
class MoveMediaFlow {
public:
    static QCoro::Task<std::optional<MediaMoveBetweenResultEntity>>
    run(QObject* context, QList<MediaTransferFile> files, MediaTransferOptions options, MediaTransferDeps deps);
};

// Copies chosen server media into an album of another space, in the same way; the files stay where
// they are.
class CopyMediaFlow {
public:
    static QCoro::Task<std::optional<MediaCopyBetweenResultEntity>>
    run(QObject* context, QList<MediaTransferFile> files, MediaTransferOptions options, MediaTransferDeps deps);
};
