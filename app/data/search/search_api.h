#pragma once

#include "core/network/api_base.h"
#include "data/search/search_models.h"

#include <QCoroTask>

// The typed client of the server's search: "/search" in the personal space, "/families/{id}/search"
// in a family's. Throws TransportError and DecodeError; catches nothing.
class SearchApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~SearchApi() = default;

    QCoro::Task<SearchResponse> search(SearchRequest request);
    QCoro::Task<SearchResponse> familySearch(qint64 familyId, SearchRequest request);

private:
    QCoro::Task<SearchResponse> post(QString path, SearchRequest request);
};
