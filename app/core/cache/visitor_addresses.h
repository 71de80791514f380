#pragma once

#include <QList>
#include <QUrl>

#include <memory>

// Addresses a view shows as an outside visitor would see them (a public link opened inside the
// application): the file cache and the video player fetch them without the session's token, and so
// without the stream relay. The public link viewer holds its items' addresses while it is open; an
// address counts as long as any hold of it lives. Known by the address without its "pw", as the
// cache knows it. Interface thread only.
namespace VisitorAddresses {
// The addresses count as a visitor's until the answer is let go.
std::shared_ptr<void> hold(const QList<QUrl>& urls);
bool contains(const QUrl& url);
} // namespace VisitorAddresses
