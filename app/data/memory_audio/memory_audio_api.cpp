/*
 * Builds the music library's HTTP requests and decodes the JSON that comes back. Each call fills
 * in a request, adds the family query and awaits the base class. Listing and uploading pass the
 * received object to their response record's fromJson, while deleting only waits for the request
 * to finish.
 */
#include "data/memory_audio/memory_audio_api.h"

// Without an id the query stays empty and "family_id" is not sent; an id of 0 is present and goes
// out as "family_id=0".
QUrlQuery MemoryAudioApi::familyQuery(std::optional<qint64> familyId) {
    QUrlQuery query;
    if (familyId)
        query.addQueryItem(QStringLiteral("family_id"), QString::number(*familyId));
    return query;
}

QCoro::Task<MemoryAudioTracksResponse> MemoryAudioApi::getSelectable(std::optional<qint64> familyId) {
    HttpRequest request = HttpRequest::to("GET", QStringLiteral("/memory-audio/selectable"));
    request.query = familyQuery(familyId);
    auto sending = sendForObject(std::move(request));
    const QJsonObject json = co_await std::move(sending);
    co_return MemoryAudioTracksResponse::fromJson(json);
}

QCoro::Task<MemoryAudioUploadResponse> MemoryAudioApi::upload(QString filePath, std::optional<qint64> familyId) {
    HttpRequest request = HttpRequest::to("POST", QStringLiteral("/memory-audio/upload"));
    request.query = familyQuery(familyId);
    request.formFiles.append(HttpFilePart::streamedFrom("file", filePath));
    request.answerTimeout = kUploadAnswerTimeout;
    auto sending = sendForObject(std::move(request));
    const QJsonObject json = co_await std::move(sending);
    co_return MemoryAudioUploadResponse::fromJson(json);
}

// The trailing underscore is needed because "delete" is a C++ keyword.
QCoro::Task<void> MemoryAudioApi::delete_(qint64 trackId, std::optional<qint64> familyId) {
    HttpRequest request =
        HttpRequest::to("POST", QStringLiteral("/memory-audio/") + QString::number(trackId) + QStringLiteral("/delete"));
    request.query = familyQuery(familyId);
    auto sending = send(std::move(request));
    co_await std::move(sending);
}
