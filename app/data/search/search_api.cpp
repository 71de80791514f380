/*
 * Sends a search as a JSON POST and parses the answer; the personal and the family form differ
 * only in the path, and both end in post.
 */
#include "data/search/search_api.h"

QCoro::Task<SearchResponse> SearchApi::search(SearchRequest request) {
    return post(QStringLiteral("/search"), std::move(request));
}

// For family 7 the path is /families/7/search.
QCoro::Task<SearchResponse> SearchApi::familySearch(qint64 familyId, SearchRequest request) {
    return post(QStringLiteral("/families/%1/search").arg(familyId), std::move(request));
}

QCoro::Task<SearchResponse> SearchApi::post(QString path, SearchRequest request) {
    HttpRequest r = HttpRequest::to("POST", path);
    r.responseType = HttpResponseType::Json;
    r.body = request.toJsonBytes();
    r.contentType = QByteArrayLiteral("application/json");
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SearchResponse::fromJson(json);
}
