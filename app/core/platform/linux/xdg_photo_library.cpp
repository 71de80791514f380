/*
 * Saves photos and videos into the user's own media folders. save() picks the folder by kind and
 * runs place() on a worker thread, which checks the folder, reduces the name to a plain one and
 * then moves or copies the file. permission() applies the same folder check, so it can create a
 * missing folder.
 */
#include "core/platform/linux/xdg_photo_library.h"

#include "core/files/file_placement.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file can be renamed only within one file system, which the device number identifies. If either
// path cannot be read the answer is false, and place() copies instead.
bool sameFileSystem(const QString& file, const QString& folder) {
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(file).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(folder).constData(), &b) == 0 && a.st_dev == b.st_dev;
}

Result<QString> place(const QString& folder, const QString& sourcePath, const QString& fileName,
                      bool moveSource) {
    if (!XdgPhotoLibrary::isUsableFolder(folder))
        return Failure::withMessage(QStringLiteral("%1 cannot be written to").arg(folder));
    // Only a plain name: nothing the caller was given may lead out of the folder.
    const QString name = QFileInfo(fileName).fileName();
    // "../a.jpg" has become "a.jpg" by now, but "photos/" leaves an empty name and ".." stays as
    // it is, so these are refused.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return Failure::withMessage(QStringLiteral("no file name"));
    QString error;
    std::optional<QString> placed;
    if (moveSource && sameFileSystem(sourcePath, folder)) {
        placed = FilePlacement::moveToFreeName(sourcePath, folder, name, &error);
    } else {
        placed = FilePlacement::copyToFreeName(sourcePath, folder, name, &error);
        // The source is deleted only after the copy has succeeded, so a failed copy leaves the
        // original in place.
        if (placed && moveSource)
            QFile::remove(sourcePath);
    }
    if (!placed)
        return Failure::withMessage(error);
    return *placed;
}
} // namespace

bool XdgPhotoLibrary::isUsableFolder(const QString& folder) {
    if (folder.isEmpty())
        return false;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return false;
    // Adding a file to a folder takes both write and search permission on it.
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString XdgPhotoLibrary::folder(PhotoLibraryKind kind) const {
    return QStandardPaths::writableLocation(
        kind == PhotoLibraryKind::video ? QStandardPaths::MoviesLocation : QStandardPaths::PicturesLocation);
}

PhotoLibraryPermission XdgPhotoLibrary::permission(PhotoLibraryKind kind) {
    return isUsableFolder(folder(kind)) ? PhotoLibraryPermission::granted : PhotoLibraryPermission::denied;
}

QCoro::Task<Result<QString>> XdgPhotoLibrary::save(PhotoLibraryKind kind, QString sourcePath,
                                                   QString fileName, bool moveSource) {
    const QString target = folder(kind);
    // The lambda holds copies of its values and does not use this object, so the work does not
    // depend on the library staying alive.
    QFuture<Result<QString>> saving = QtConcurrent::run([target, sourcePath, fileName, moveSource] {
        return place(target, sourcePath, fileName, moveSource);
    });
    co_return co_await saving;
}
