#include "async_test.h"
#include "await_result.h"

#include "core/error/error_texts.h"
#include "core/error/make_request.h"
#include "core/error/transport_error_mapper.h"
#include "core/network/http_interceptor.h"
#include "core/network/interceptor_logger.h"
#include "core/paging/pagination.h"
#include "core/paging/paging_bloc_mixin.h"

#include <QtTest>

Q_DECLARE_METATYPE(TransportErrorKind)

namespace {
TransportError badResponse(int status, const QByteArray& body) {
    HttpResponse response;
    response.statusCode = status;
    response.body = body;
    return TransportError(TransportErrorKind::BadResponse, QStringLiteral("bad"), response);
}

struct PagedState : IPagingState<int> {
    QList<int> list;
    bool reachedMax = false;
    PaginationEntity page;
    QList<int> items() const override { return list; }
};
struct OtherState {};
} // namespace

class TestErrorMapping : public QObject {
    Q_OBJECT
private slots:
    void kinds_data() {
        QTest::addColumn<TransportErrorKind>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("connect time-out") << TransportErrorKind::ConnectionTimeout << "errorTimeout";
        QTest::newRow("send time-out") << TransportErrorKind::SendTimeout << "errorTimeout";
        QTest::newRow("receive time-out") << TransportErrorKind::ReceiveTimeout << "errorTimeout";
        QTest::newRow("certificate") << TransportErrorKind::BadCertificate << "errorBadCertificate";
        QTest::newRow("cancel") << TransportErrorKind::Cancel << "errorRequestCancelled";
        QTest::newRow("connection") << TransportErrorKind::ConnectionError << "errorConnection";
        QTest::newRow("unknown") << TransportErrorKind::Unknown << "errorGeneric";
        QTest::newRow("bad response without response") << TransportErrorKind::BadResponse << "errorGeneric";
    }
    void kinds() {
        QFETCH(TransportErrorKind, kind);
        QFETCH(QString, key);
        const TransportError error(kind, QStringLiteral("x"));
        QCOMPARE(TransportErrorMapper::keyForError(error), key);
        QCOMPARE(TransportErrorMapper::mapTransportErrorToFailure(error), errorText(key));
        const Failure failure = failureFromTransportError(error);
        QCOMPARE(failure.message, errorText(key));
        QVERIFY(!failure.statusCode);
    }

    void responses_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        const QList<QPair<const char*, const char*>> codes{
            {"VALIDATION_FAILED", "errorValidationFailed"},
            {"UNAUTHORIZED", "errorUnauthorized"},
            {"FORBIDDEN", "errorForbidden"},
            {"NOT_FOUND", "errorNotFound"},
            {"FILE_NOT_FOUND", "errorFileNotFound"},
            {"USER_NOT_FOUND", "errorUserNotFound"},
            {"INVALID_CREDENTIALS", "errorInvalidCredentials"},
            {"EMAIL_EXISTS", "errorEmailExists"},
            {"USERNAME_EXISTS", "errorUsernameExists"},
            {"LANGUAGE_REQUIRED", "errorLanguageRequired"},
            {"LANGUAGE_UNSUPPORTED", "errorLanguageUnsupported"},
            {"RATE_LIMITED", "errorRateLimited"},
            {"INTERNAL_ERROR", "errorInternal"}};
        for (const auto& [code, key] : codes)
            QTest::addRow("code %s", code)
                << 404 << QByteArray(R"({"error_code":")" + QByteArray(code) + R"("})") << key << code;
        QTest::newRow("unlisted code on 500")
            << 500 << QByteArray(R"({"error_code":"WHATEVER"})") << "errorGeneric"
            << "WHATEVER";
        QTest::newRow("empty code") << 404 << QByteArray(R"({"error_code":""})") << "errorNotFound"
                                    << "";
        QTest::newRow("numeric code") << 404 << QByteArray(R"({"error_code":7})") << "errorNotFound"
                                      << "";
        QTest::newRow("array body") << 403 << QByteArray(R"([1,2])") << "errorForbidden"
                                    << "";
        const QList<QPair<int, const char*>> statuses{{400, "errorValidationFailed"},
                                                      {422, "errorValidationFailed"},
                                                      {401, "errorUnauthorized"},
                                                      {403, "errorForbidden"},
                                                      {404, "errorNotFound"},
                                                      {409, "errorUploadSessionClosed"},
                                                      {410, "errorUploadSessionExpired"},
                                                      {413, "errorQuotaExceeded"},
                                                      {429, "errorRateLimited"},
                                                      {498, "errorSessionExpired"},
                                                      {500, "errorInternal"},
                                                      {503, "errorServiceUnavailable"},
                                                      {502, "errorGeneric"},
                                                      {418, "errorGeneric"}};
        for (const auto& [status, key] : statuses)
            QTest::addRow("status %d", status) << status << QByteArray() << key << "";
        QTest::newRow("413 text body") << 413 << QByteArray("too large") << "errorQuotaExceeded"
                                       << "";
    }
    void responses() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, key);
        QFETCH(QString, code);
        const Failure failure = failureFromTransportError(badResponse(status, body));
        QCOMPARE(failure.message, errorText(key));
        QCOMPARE(failure.statusCode, std::optional<int>(status));
        QCOMPARE(failure.errorCode, code.isEmpty() ? std::nullopt : std::optional<QString>(code));
        QVERIFY(failure.stackTrace.isEmpty());
    }

    void englishTexts() {
        QCOMPARE(
            errorText(QStringLiteral("errorTimeout")),
            QStringLiteral("The server is taking too long to respond. Check your connection and try again."));
        QCOMPARE(errorText(QStringLiteral("errorGeneric")),
                 QStringLiteral("Something went wrong. Please try again later."));
        QCOMPARE(errorText(QStringLiteral("errorSessionExpired")),
                 QStringLiteral("Your session has expired. Please sign in again."));
    }

    void wrapperCatchesEverything() {
        const Result<int> decode = awaitResult(makeRequest<int>([]() -> QCoro::Task<int> {
            throw DecodeError(QStringLiteral("missing key"));
            co_return 1;
        }));
        QVERIFY(!decode.ok());
        QCOMPARE(decode.failure().message, QStringLiteral("Unexpected error occurred"));
        QVERIFY(!decode.failure().statusCode);

        const Result<void> other = await(makeRequest<void>([]() -> QCoro::Task<void> {
            throw 42;
            co_return;
        }));
        QCOMPARE(other.failure().message, QStringLiteral("Unexpected error occurred"));

        const Result<int> fine = awaitResult(makeRequest<int>([]() -> QCoro::Task<int> { co_return 7; }));
        QCOMPARE(fine.value(), 7);
    }

    void origins_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("same with path") << "https://photos.example/api"
                                        << "https://photos.example/api/auth/me" << true;
        QTest::newRow("default port") << "https://photos.example/api"
                                      << "https://photos.example:443/x" << true;
        QTest::newRow("host case") << "https://Photos.Example/api"
                                   << "https://photos.example/x" << true;
        QTest::newRow("other port") << "http://127.0.0.1:90"
                                    << "http://127.0.0.1:91/x" << false;
        QTest::newRow("other scheme") << "https://photos.example"
                                      << "http://photos.example" << false;
        QTest::newRow("other host") << "https://photos.example"
                                    << "https://photos.example.evil.test" << false;
        QTest::newRow("relative") << "https://photos.example"
                                  << "/auth/me" << false;
    }
    void origins() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(isSameOrigin(QUrl(a), QUrl(b)), same);
    }

    void masking_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("secret");
        for (const char* name :
             {"Authorization", "x-auth-token", "password", "new_password", "PasswordConfirm", "pw", "token",
              "id_token", "client_secret", "X-Realtime-Token", "nonce", "ticket"})
            QTest::addRow("%s", name) << name << true;
        for (const char* name : {"email", "username", "pwd_hint", "Accept-Language", "page"})
            QTest::addRow("%s", name) << name << false;
    }
    void masking() {
        QFETCH(QString, name);
        QFETCH(bool, secret);
        QCOMPARE(HttpLogMasking::isSecretName(name), secret);
    }

    void maskedBodiesAndAddresses() {
        const QByteArray body =
            R"({"email":"a@b.c","password":"hunter22","nested":{"token":"abc123"},"list":[{"pw":"x1y2"}]})";
        const QString text = HttpLogMasking::describeBody(body, "application/json");
        QVERIFY(text.contains(QStringLiteral("a@b.c")));
        for (const char* secret : {"hunter22", "abc123", "x1y2"})
            QVERIFY2(!text.contains(QLatin1String(secret)), secret);
        const QUrl url = HttpLogMasking::maskUrl(
            QUrl(QStringLiteral("https://u:p4ss@h.example/s/1?pw=opensesame&page=2")));
        QVERIFY(!url.toString().contains(QStringLiteral("opensesame")));
        QVERIFY(!url.toString().contains(QStringLiteral("p4ss")));
        QVERIFY(url.toString().contains(QStringLiteral("page=2")));
        QCOMPARE(HttpLogMasking::describeBody(QByteArray(10, '\0'), "application/octet-stream"),
                 QStringLiteral("<10 bytes>"));
    }

    void paginationRecord_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<qint64>("current");
        QTest::newRow("whole") << QByteArray(R"({"total":30,"pages":3,"current":2,"size":10})") << 3LL << 2LL;
        QTest::newRow("fractions") << QByteArray(R"({"pages":3.0,"current":2.7})") << 3LL << 2LL;
        QTest::newRow("missing") << QByteArray(R"({})") << 0LL << 0LL;
        QTest::newRow("null") << QByteArray(R"({"pages":null,"current":null})") << 0LL << 0LL;
    }
    void paginationRecord() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, pages);
        QFETCH(qint64, current);
        const auto response = PaginationItemResponse::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(toEntity(response), (PaginationEntity{pages, current}));
        // Absent values are written as null and read back as absent.
        const QJsonObject written = response.toJson();
        QCOMPARE(written.keys().size(), 4);
        QCOMPARE(PaginationItemResponse::fromJson(written), response);
        if (!response.total)
            QVERIFY(written.value(QStringLiteral("total")).isNull());
    }

    void pagingStep_data() {
        QTest::addColumn<QList<int>>("incoming");
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<bool>("reachedMax");
        QTest::newRow("more to come") << QList<int>{3, 4} << 3LL << 2LL << false;
        QTest::newRow("last page with items") << QList<int>{3, 4} << 3LL << 3LL << true;
        QTest::newRow("empty page") << QList<int>{} << 9LL << 1LL << true;
    }
    void pagingStep() {
        QFETCH(QList<int>, incoming);
        QFETCH(qint64, pages);
        QFETCH(qint64, current);
        QFETCH(bool, reachedMax);
        PagedState state;
        state.list = {1, 2};
        std::optional<PagedState> emitted;
        handlePagingResult<int, PagedState, PagedState>(
            state, [&](PagedState s) { emitted = s; },
            [](QList<int> items, bool max, PaginationEntity page) {
                PagedState s;
                s.list = items;
                s.reachedMax = max;
                s.page = page;
                return s;
            },
            incoming, PaginationEntity{pages, current});
        QVERIFY(emitted);
        QCOMPARE(emitted->list, (QList<int>{1, 2} + incoming));
        QCOMPARE(emitted->reachedMax, reachedMax);
        QCOMPARE(emitted->page, (PaginationEntity{pages, current}));
    }

    void pagingStepMergeAndForeignState() {
        QList<int> result;
        const auto build = [](QList<int> items, bool, PaginationEntity) { return items; };
        // A state that is not a paged state starts from no items.
        handlePagingResult<int, OtherState, QList<int>>(
            OtherState{}, [&](QList<int> s) { result = s; }, build, {5, 6}, PaginationEntity{2, 1});
        QCOMPARE(result, (QList<int>{5, 6}));
        PagedState state;
        state.list = {1, 5};
        handlePagingResult<int, PagedState, QList<int>>(
            state, [&](QList<int> s) { result = s; }, build, {5, 6}, PaginationEntity{2, 1},
            [](const QList<int>& current, const QList<int>& incoming) {
                QList<int> merged = current;
                for (int i : incoming)
                    if (!merged.contains(i))
                        merged.append(i);
                return merged;
            });
        QCOMPARE(result, (QList<int>{1, 5, 6}));
    }
};

QTEST_GUILESS_MAIN(TestErrorMapping)
#include "tst_error_mapping.moc"
