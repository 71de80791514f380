#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class GetFileCacheUsecase;
class ISnackbarService;
class PhotoEditorLauncher;

// Asks the user to confirm saving the edit; true to save.
class PhotoEditSaveConfirmation {
public:
    virtual ~PhotoEditSaveConfirmation() = default;
    virtual QCoro::Task<bool> confirm(QObject* context) = 0;
};

// The shared alert dialog: not closed by a click beside it, the confirm button not destructive.
class PhotoEditSaveAlert : public PhotoEditSaveConfirmation {
public:
    QCoro::Task<bool> confirm(QObject* context) override;
};

// Writes the edited bytes to a path: a hidden temporary name, flushed, then renamed over the path.
// The reason on failure, with nothing left at the path's name.
using PhotoEditFileWriter = std::function<QString(const QString& path, const QByteArray& bytes)>;
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

struct PhotoEditFlowDeps {
    std::shared_ptr<GetFileCacheUsecase> fileCache;
    std::shared_ptr<PhotoEditorLauncher> launcher;
    std::shared_ptr<ISnackbarService> snackbar;
    std::shared_ptr<PhotoEditSaveConfirmation> confirmation;
    PhotoEditFileWriter writer = writeFileAtomically;
    // The application's private temporary folder; empty: the one of AppLocations.
    QString folder;

    static PhotoEditFlowDeps fromLocator();
};

// One server photo from its cached file through the editor and the confirmation to
// "edit_<id>.jpg" in the application's private temporary folder, handed to onSaved. A calling view
// that is gone at any wait ends the flow silently; the upload is the caller's.
class PhotoEditFlow {
public:
    using OnSaved = std::function<void(const QString& file)>;

    explicit PhotoEditFlow(PhotoEditFlowDeps deps)
        : m_deps(std::move(deps)) {}
    QCoro::Task<void> run(QObject* context, MediaFileEntity file, OnSaved onSaved);

    // The viewer's and the gallery's one line: the flow with the locator's parts.
    static QCoro::Task<void> start(QObject* context, MediaFileEntity file, OnSaved onSaved);

    static QString fileNameFor(qint64 mediaId) { return QStringLiteral("edit_%1.jpg").arg(mediaId); }

private:
    PhotoEditFlowDeps m_deps;
};
