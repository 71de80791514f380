#pragma once

#include "standin_server.h"

#include <QString>

// The caption the search matches for a medium: a place and two subjects drawn from a small
// vocabulary by its id ("Lisbon harbour sunset").
QString standinSearchCaption(qint64 mediaId);
// Whether a search text finds that caption: every word of the text is part of one of its words, in
// any letter case. An empty text finds nothing.
bool standinSearchMatches(const QString& caption, const QString& text);

// "/search" and "/families/{id}/search" over the one media store: the space's media whose caption (and
// description, when it has one) the body's "q" finds, newest first, without trashed or archived media and with a stack shown as its
// primary, paged by "page" and "per_page" (60 when missing). The answer: {"items", "total", "page",
// "per_page"}; a body without "q" finds nothing.
void registerSearchRoutes(StandinServer& server);
