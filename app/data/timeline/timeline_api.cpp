/*
 * Turns each memory operation into one HTTP request and decodes the JSON object that comes back.
 * The public methods mostly come in personal and family pairs that differ only in handing
 * std::nullopt or a family id to a shared private coroutine. That coroutine builds the path, sends
 * through object() and passes the JSON to the fromJson of its response type. Nothing is caught on
 * the way, so a failed send or a DecodeError surfaces at the caller's co_await.
 */
#include "data/timeline/timeline_api.h"

// The choice between the two spaces is made here alone. It tests whether an id is present, not its
// value, so an id of 0 still counts as a family. Family 7 with rest "/42/video" gives
// "/families/7/memories/42/video"; without a family the same rest gives "/memories/42/video".
QString TimelineApi::memoriesPath(std::optional<qint64> familyId, const QString& rest) {
    const QString personal = QStringLiteral("/memories") + rest;
    return familyId ? QStringLiteral("/families/") + QString::number(*familyId) + personal : personal;
}

// Puts the id in front of rest and leaves the prefix to memoriesPath: memory 42 with "/video"
// hands on "/42/video". No slash is inserted before rest, so it has to bring its own.
QString TimelineApi::memoryPath(std::optional<qint64> familyId, qint64 memoryId, const QString& rest) {
    return memoriesPath(familyId, QStringLiteral("/") + QString::number(memoryId) + rest);
}

// Every call builds its task in a local before awaiting it: GCC 12 destroys the temporaries of a
// co_await expression twice.
QCoro::Task<QJsonObject> TimelineApi::object(QByteArray method, QString path, std::optional<QJsonObject> body,
                                             QUrlQuery query) {
    // constData() points into method, a by-value parameter that lives in the coroutine frame, so
    // the pointer stays valid across the await below.
    HttpRequest request = HttpRequest::to(method.constData(), path);
    request.query = query;
    // An empty JSON object still counts as a body; only std::nullopt leaves request.json
    // untouched.
    if (body)
        request.json = *body;
    // An answer without a body is no JSON object: sendForObject refuses it.
    const QJsonObject json = co_await sendForObject(std::move(request));
    co_return json;
}

QCoro::Task<MemoriesResponse> TimelineApi::feed(std::optional<qint64> familyId) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("0"));
    // The std::nullopt stands in for the body so that the query can be given as the fourth
    // argument.
    auto answer = object("GET", memoriesPath(familyId), std::nullopt, query);
    const QJsonObject json = co_await std::move(answer);
    co_return MemoriesResponse::fromJson(json);
}

QCoro::Task<MemoryDetailResponse> TimelineApi::detail(std::optional<qint64> familyId, qint64 memoryId) {
    auto answer = object("GET", memoryPath(familyId, memoryId));
    const QJsonObject json = co_await std::move(answer);
    co_return MemoryDetailResponse::fromJson(json);
}

// Unlike update, this keeps fromMemoryId, so a new memory can be based on an existing one.
QCoro::Task<MemoryMutationResponse> TimelineApi::create(std::optional<qint64> familyId, MemoryMutationRequest body) {
    auto answer = object("POST", memoriesPath(familyId), body.toJson());
    const QJsonObject json = co_await std::move(answer);
    co_return MemoryMutationResponse::fromJson(json);
}

// body is this call's own copy, so resetting the field leaves the caller's request alone and keeps
// its key out of the PATCH.
QCoro::Task<MemoryMutationResponse> TimelineApi::update(std::optional<qint64> familyId, qint64 memoryId,
                                                        MemoryMutationRequest body) {
    // An update never copies from another memory.
    body.fromMemoryId.reset();
    auto answer = object("PATCH", memoryPath(familyId, memoryId), body.toJson());
    const QJsonObject json = co_await std::move(answer);
    co_return MemoryMutationResponse::fromJson(json);
}

// A deletion also has to be answered with a JSON object: a bare success status without a body ends
// as an exception in object().
QCoro::Task<MemoryMutationResponse> TimelineApi::remove(std::optional<qint64> familyId, qint64 memoryId) {
    auto answer = object("DELETE", memoryPath(familyId, memoryId));
    const QJsonObject json = co_await std::move(answer);
    co_return MemoryMutationResponse::fromJson(json);
}

// The HTTP method is the only difference between asking for a video (POST) and reading its state
// (GET). Both decode the same record, so a caller can treat the first answer and later polls
// alike.
QCoro::Task<MemoryVideoStatusResponse> TimelineApi::video(QByteArray method, std::optional<qint64> familyId,
                                                          qint64 memoryId) {
    auto answer = object(method, memoryPath(familyId, memoryId, QStringLiteral("/video")));
    const QJsonObject json = co_await std::move(answer);
    co_return MemoryVideoStatusResponse::fromJson(json);
}

QCoro::Task<MemoriesResponse> TimelineApi::getMemories() {
    return feed(std::nullopt);
}
QCoro::Task<MemoriesResponse> TimelineApi::getFamilyMemories(qint64 familyId) {
    return feed(familyId);
}
QCoro::Task<MemoryDetailResponse> TimelineApi::getMemory(qint64 memoryId) {
    return detail(std::nullopt, memoryId);
}
QCoro::Task<MemoryDetailResponse> TimelineApi::getFamilyMemory(qint64 familyId, qint64 memoryId) {
    return detail(familyId, memoryId);
}
QCoro::Task<MemoryMutationResponse> TimelineApi::createMemory(MemoryMutationRequest body) {
    return create(std::nullopt, std::move(body));
}
QCoro::Task<MemoryMutationResponse> TimelineApi::createFamilyMemory(qint64 familyId, MemoryMutationRequest body) {
    return create(familyId, std::move(body));
}
QCoro::Task<MemoryMutationResponse> TimelineApi::updateMemory(qint64 memoryId, MemoryMutationRequest body) {
    return update(std::nullopt, memoryId, std::move(body));
}
QCoro::Task<MemoryMutationResponse> TimelineApi::updateFamilyMemory(qint64 familyId, qint64 memoryId,
                                                                    MemoryMutationRequest body) {
    return update(familyId, memoryId, std::move(body));
}
QCoro::Task<MemoryMutationResponse> TimelineApi::deleteMemory(qint64 memoryId) {
    return remove(std::nullopt, memoryId);
}
QCoro::Task<MemoryMutationResponse> TimelineApi::deleteFamilyMemory(qint64 familyId, qint64 memoryId) {
    return remove(familyId, memoryId);
}
QCoro::Task<MemoryVideoStatusResponse> TimelineApi::requestMemoryVideo(qint64 memoryId) {
    return video("POST", std::nullopt, memoryId);
}
QCoro::Task<MemoryVideoStatusResponse> TimelineApi::requestFamilyMemoryVideo(qint64 familyId, qint64 memoryId) {
    return video("POST", familyId, memoryId);
}
QCoro::Task<MemoryVideoStatusResponse> TimelineApi::getMemoryVideoStatus(qint64 memoryId) {
    return video("GET", std::nullopt, memoryId);
}
QCoro::Task<MemoryVideoStatusResponse> TimelineApi::getFamilyMemoryVideoStatus(qint64 familyId, qint64 memoryId) {
    return video("GET", familyId, memoryId);
}

// Days have no family form, so this skips the path helpers. The query is fixed, and callers can't
// choose another granularity or type.
QCoro::Task<TimelineBucketsResponse> TimelineApi::getBuckets() {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("granularity"), QStringLiteral("day"));
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("0"));
    auto answer = object("GET", QStringLiteral("/timeline/buckets"), std::nullopt, query);
    const QJsonObject json = co_await std::move(answer);
    co_return TimelineBucketsResponse::fromJson(json);
}
