/*
 * Builds the HTTP requests of the people endpoints and decodes their JSON answers. Each public
 * call computes its path and, apart from deletion, hands it to one of three private helpers,
 * people, faces or post. Family and personal reads differ in the path alone, so they share query
 * and decoding.
 */
#include "data/people/people_api.h"

#include <QUrlQuery>

namespace {
// The path is appended after arg has run, so a percent sign in it is not taken for a placeholder.
// It must begin with a slash.
QString familyPath(qint64 familyId, const QString& path) {
    return QStringLiteral("/families/%1").arg(familyId) + path;
}
QString facesPath(qint64 personId) {
    return QStringLiteral("/people/%1/faces").arg(personId);
}
} // namespace

QCoro::Task<QList<Person>> PeopleApi::people(QString path, bool hidden) {
    HttpRequest r = HttpRequest::to("GET", path);
    if (hidden) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("hidden"), QStringLiteral("1"));
        r.query = query;
    }
    const QJsonArray json = co_await sendForArray(std::move(r));
    co_return Person::listFromJson(json);
}

QCoro::Task<PeopleFacesResponse> PeopleApi::faces(QString path, qint64 page) {
    HttpRequest r = HttpRequest::to("GET", path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    // With 60 faces a page and pages counted from 1, page 3 covers faces 121 to 180.
    query.addQueryItem(QStringLiteral("per_page"), QString::number(kFacesPerPage));
    r.query = query;
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return PeopleFacesResponse::fromJson(json);
}

// Serves update, set-cover and merge, whose answers share one shape. The success flag is decoded
// but not examined here.
QCoro::Task<PersonActionResponse> PeopleApi::post(QString path, QJsonObject body) {
    HttpRequest r = HttpRequest::to("POST", path);
    r.json = body;
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return PersonActionResponse::fromJson(json);
}

QCoro::Task<QList<Person>> PeopleApi::getPeople(bool hidden) {
    const QString path = QStringLiteral("/people");
    co_return co_await people(path, hidden);
}

QCoro::Task<QList<Person>> PeopleApi::getFamilyPeople(qint64 familyId, bool hidden) {
    const QString path = familyPath(familyId, QStringLiteral("/people"));
    co_return co_await people(path, hidden);
}

QCoro::Task<PeopleFacesResponse> PeopleApi::getFaces(qint64 personId, qint64 page) {
    const QString path = facesPath(personId);
    co_return co_await faces(path, page);
}

QCoro::Task<PeopleFacesResponse> PeopleApi::getFamilyFaces(qint64 familyId, qint64 personId, qint64 page) {
    // The personal path is nested whole behind the family prefix: family 3 and person 9 give
    // "/families/3/people/9/faces".
    const QString path = familyPath(familyId, facesPath(personId));
    co_return co_await faces(path, page);
}

QCoro::Task<PersonActionResponse> PeopleApi::updatePerson(qint64 personId, PersonUpdateRequest body) {
    const QString path = QStringLiteral("/people/%1/update").arg(personId);
    const QJsonObject json = body.toJson();
    co_return co_await post(path, json);
}

QCoro::Task<PersonActionResponse> PeopleApi::setCover(qint64 personId, SetCoverRequest body) {
    const QString path = QStringLiteral("/people/%1/set-cover").arg(personId);
    const QJsonObject json = body.toJson();
    co_return co_await post(path, json);
}

QCoro::Task<PersonActionResponse> PeopleApi::merge(MergeRequest body) {
    const QString path = QStringLiteral("/people/merge");
    const QJsonObject json = body.toJson();
    co_return co_await post(path, json);
}

QCoro::Task<void> PeopleApi::deletePerson(qint64 personId) {
    HttpRequest r = HttpRequest::to("POST", QStringLiteral("/people/%1/delete").arg(personId));
    // With Bytes and plain send the answer need not be a JSON object, which sendForObject in post
    // would expect.
    r.responseType = HttpResponseType::Bytes;
    co_await send(std::move(r));
}
