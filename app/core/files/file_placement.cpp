/*
 * Saves a file in two stages: the bytes go into a hidden temporary in the destination folder and
 * are synced, and only then is the file moved to a free name. The two writers share placeNew and
 * differ just in the callback that fills the descriptor. The temporary sits in the target folder
 * because a rename cannot cross file systems. System errors are reported through errno, so its
 * text has to be read before another call can overwrite it.
 */
#include "core/files/file_placement.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FilePlacement {

namespace {
constexpr int kMaxNumberedNames = 100000;

// write may accept fewer bytes than asked, so the loop goes on from what was taken and repeats an
// interrupted call.
bool writeAll(int fd, const char* data, qint64 size) {
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, static_cast<size_t>(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// Fills a new temporary in `folder` through `fill`, syncs it and gives it the first free name.
template <typename Fill>
std::optional<QString> placeNew(const QString& folder, const QString& fileName, QString* error, Fill fill) {
    QString temp;
    const int fd = createTemporary(folder, &temp, error);
    if (fd < 0)
        return std::nullopt;
    const auto giveUp = [&](const QString& reason) {
        if (error)
            *error = reason;
        QFile::remove(temp);
        return std::optional<QString>();
    };
    if (!fill(fd)) {
        // Read before close, which may set errno itself and hide why the fill failed.
        const QString reason = lastErrorText();
        ::close(fd);
        return giveUp(reason);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        return giveUp(lastErrorText());
    QString moveError;
    // The data is already synced here, so the final name is not given to content still waiting to
    // reach the disk.
    const std::optional<QString> placed = moveToFreeName(temp, folder, fileName, &moveError);
    if (!placed)
        return giveUp(moveError);
    return placed;
}
} // namespace

std::optional<QString> writeToFreeName(const QByteArray& bytes, const QString& folder,
                                       const QString& fileName, QString* error) {
    return placeNew(folder, fileName, error,
                    [&bytes](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
}

std::optional<QString> copyToFreeName(const QString& sourcePath, const QString& folder,
                                      const QString& fileName, QString* error) {
    // Opened before a temporary exists, so a missing source leaves nothing to remove in the
    // folder.
    const int source = ::open(QFile::encodeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        if (error)
            *error = lastErrorText();
        return std::nullopt;
    }
    const std::optional<QString> placed = placeNew(folder, fileName, error, [source](int fd) {
        // One block of 1 << 20 = 1048576 bytes is reused, so memory use does not grow with the
        // file.
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(source, block.data(), static_cast<size_t>(block.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            // Zero bytes read means end of file; an empty source therefore gives an empty copy,
            // not a failure.
            if (n == 0)
                return true;
            if (!writeAll(fd, block.constData(), n))
                return false;
        }
    });
    ::close(source);
    return placed;
}

bool moveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two codes are taken as a missing flag or system call; others, EEXIST among them,
    // are final, and errno stays set for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without that flag: a hard link also refuses to replace.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

bool moveReplacing(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString numberedName(const QString& fileName, int n) {
    if (n <= 0)
        return fileName;
    // Only the last dot counts: "a.tar.gz" with n = 2 gives "a.tar_2.gz". A dot at index 0 starts
    // no extension, so ".profile" with n = 1 gives ".profile_1".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 1 ? fileName.left(dot) : fileName;
    const QString extension = dot >= 1 ? fileName.mid(dot) : QString();
    return base + QLatin1Char('_') + QString::number(n) + extension;
}

std::optional<QString> moveToFreeName(const QString& from, const QString& folder, const QString& fileName,
                                      QString* error) {
    // Tries the move itself instead of testing for the name first, so a file that appears in
    // between is not overwritten. With "a.jpg" and "a_1.jpg" taken, n = 2 gives "a_2.jpg".
    for (int n = 0; n <= kMaxNumberedNames; ++n) {
        const QString candidate = folder + QLatin1Char('/') + numberedName(fileName, n);
        if (moveWithoutReplacing(from, candidate)) {
            syncFolder(folder);
            return candidate;
        }
        // Only a taken name is worth another number; an error such as a missing folder would come
        // back for each one.
        if (errno != EEXIST) {
            if (error)
                *error = lastErrorText();
            return std::nullopt;
        }
    }
    if (error)
        *error = QStringLiteral("no free file name");
    return std::nullopt;
}

int createTemporary(const QString& folder, QString* path, QString* error) {
    // mkostemp writes the unique ending over the six X in place, so this must be a writable
    // buffer, and the path is decoded from it only afterwards.
    QByteArray name =
        QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kTemporaryPrefix)) + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = lastErrorText();
        return -1;
    }
    // mkstemp makes the file private; what is saved for the user is as readable as a new photo.
    ::fchmod(fd, 0644);
    if (path)
        *path = QFile::decodeName(name);
    return fd;
}

void syncFolder(const QString& folder) {
    // A rename changes the directory, so the folder itself has to be synced, not just the file.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString lastErrorText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace FilePlacement
