#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Downloads each address once (signed in with the bearer token) into `folder` and answers the
// files of distinct content, in the order first seen: the pictures a reference window reads from
// disk. Empty when nothing could be fetched.
QStringList fetchPictures(const QList<QUrl>& urls, const QString& token, const QString& folder);
