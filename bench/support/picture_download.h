#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Fetches the pictures a benchmark's window shows, with the signed-in token, into `folder` (one file
// each, in the order given), so that a picture reference draws the same files. Answers the local
// file URLs, or an empty list when one could not be fetched.
QList<QUrl> downloadPictures(const QList<QUrl>& urls, const QString& token, const QString& folder);
