/*
 * Works out how many pages a search has.
 */
#include "domain/search/search_entities.h"

qint64 searchPageCount(qint64 total, qint64 perPage, qint64 itemCount) {
    const qint64 size = perPage >= 1 ? perPage : itemCount;
    if (size < 1)
        return 1;
    // Adding size - 1 rounds up: 121 hits at 60 give 180 / 60 = 3 pages.
    const qint64 pages = (total + size - 1) / size;
    return pages < 1 ? 1 : pages;
}
