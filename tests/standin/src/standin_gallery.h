#pragma once

#include "standin_media_store.h"
#include "standin_server.h"

#include <QJsonObject>

#include <functional>

// The gallery reads the one media store; older suites still name it this way.
using StandinGalleryStore = StandinMediaStore;

// "/gallery/list", "/gallery/timeline", "/gallery/statistics", "/gallery/tags/used" (each also under
// "/families/{id}" for the members of that family), "/gallery/file/favorite" and "/gallery/file/hidden".
void registerGalleryRoutes(StandinServer& server);

// One gallery page ("data", "pagination") of `count` matching media (`at(k)`, newest first, the
// undated ones last): the page's files grouped by year, month and day as they come, each group with
// its total over all matches, and the page's undated files in one group without a year.
QJsonObject standinGalleryPage(qsizetype count, const std::function<const StandinMediaRecord&(qsizetype)>& at,
                               int page, int perPage,
                               const std::function<QJsonObject(const StandinMediaRecord&)>& fileJson);
