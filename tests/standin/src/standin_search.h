#pragma once

#include "standin_server.h"

#include <QString>

// The caption the search matches for a medium: a place and two subjects drawn from a small
// vocabulary by its id ("Lisbon harbour sunset").
QString standinSearchCaption(qint64 mediaId);
// Whether a search text finds a medium by its words: every word of the text is part of one of them,
// in any letter case, or is a number equal to the year it was shot (0: undated). An empty text finds
// nothing.
bool standinSearchMatches(const QString& words, const QString& text, int year = 0);

// "/search" and "/families/{id}/search" over the one media store: the space's media that the body's
// "q" finds by their caption, their description, the names of the people on them (every name a
// person goes by), the place they were taken at (city, region, country) and the year they were shot;
// newest first, without trashed or archived media and with a stack shown as its primary, paged by
// "page" and "per_page" (60 when missing). The answer: {"items", "total", "page", "per_page"}; a
// body without "q" finds nothing.
void registerSearchRoutes(StandinServer& server);
