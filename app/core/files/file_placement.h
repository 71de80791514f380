#pragma once

#include <QString>

#include <optional>

// Putting a finished file under its final name without ever replacing one: the one rule for
// everything the application saves for the user (downloads, photo-library saves, edited photos).
// Blocking calls: run them on a worker thread.
namespace FilePlacement {

// The prefix of the hidden temporary files written before a file gets its final name.
inline constexpr char kTemporaryPrefix[] = ".quillane-partial-";

// Moves `from` to `to` unless `to` exists (renameat2 with RENAME_NOREPLACE, or a hard link on file
// systems without it); false with errno set (EEXIST when the name is taken).
bool moveWithoutReplacing(const QString& from, const QString& to);

// Moves `from` to `to`, replacing what is there; only for a replacement the user confirmed.
bool moveReplacing(const QString& from, const QString& to);

// The n-th candidate for a name: n = 0 is the name itself, then "name_1.ext", "name_2.ext" … A name
// without an extension (or only a leading dot) gets the number at its end.
QString numberedName(const QString& fileName, int n);

// Moves `from` into `folder` under the first free numbered form of `fileName`; the path it took, or
// nothing with `error` set (the temporary is left for the caller to remove).
std::optional<QString> moveToFreeName(const QString& from, const QString& folder, const QString& fileName,
                                      QString* error);

// A new, empty hidden temporary file in `folder`, readable like a normal file (0644),
// opened for writing; its descriptor, or -1 with `error` set.
int createTemporary(const QString& folder, QString* path, QString* error);

// Writes `bytes` (or a copy of the file at `sourcePath`) to a hidden temporary in `folder`, syncs it,
// then moves it to the first free numbered form of `fileName`; the path it took, or nothing with
// `error` set. No partial file ever carries a final name.
std::optional<QString> writeToFreeName(const QByteArray& bytes, const QString& folder,
                                       const QString& fileName, QString* error);
std::optional<QString> copyToFreeName(const QString& sourcePath, const QString& folder,
                                      const QString& fileName, QString* error);

// Makes a rename inside `folder` durable.
void syncFolder(const QString& folder);

// The text of the current errno.
QString lastErrorText();

} // namespace FilePlacement
