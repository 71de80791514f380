// The partner records as the client reads them, the partner feed's request and its addresses, and the
// card rules: what the server sends against a scripted client.
#include "async_test.h"
#include "partners_pages.h"
#include "scripted_http_client.h"

#include "core/error/make_request.h"
#include "data/partners/partners_repository_impl.h"
#include "presentation/partners/add_partner_cubit.h"
#include "presentation/partners/partners_bloc.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// Drives the partner repository over its API object and a client that answers from a script, so
// JSON bodies go in at one end and entities or failures come out at the other. A test first
// scripts the answer for a method and path, then starts the call, awaits its result and compares
// it; the gallery test also looks at the request that was sent. The card and add-partner tests
// need none of that and call static functions with table rows. Since the base address carries the
// path /api, scripted routes start with it too.
const QString kBase = QStringLiteral("https://photos.example:8443/api");

// Takes the JSON value when the request carries one, otherwise parses the raw bytes, so a test
// compares the same object whichever way the body was attached. Bytes that are no JSON object give
// an empty object, which then fails the comparison.
QJsonObject bodyOf(const HttpRequest& request) {
    return request.json ? request.json->toObject() : QJsonDocument::fromJson(request.body).object();
}
} // namespace

class TestPartnersWire : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedHttpClient> client;
    std::shared_ptr<PartnersApi> api;
    std::shared_ptr<PartnersRepositoryImpl> repository;

    // The answer has to be scripted before getPartners starts, as the call is matched against it.
    // A failed read ends the whole run through qFatal: QVERIFY expands to a bare return, which
    // does not compile in a function that returns a value.
    PartnersOverviewEntity overview(const QJsonObject& body) {
        client->onJson("GET", "/api/partners", body);
        auto reading = repository->getPartners();
        const Result<PartnersOverviewEntity> answer = await(std::move(reading));
        if (!answer.ok())
            qFatal("the list was not read: %s", qPrintable(answer.failure().message));
        return answer.value();
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so neither
    // scripted answers nor recorded requests carry over from one row to the next.
    void init() {
        client = std::make_shared<ScriptedHttpClient>();
        api = std::make_shared<PartnersApi>(client, kBase);
        repository = std::make_shared<PartnersRepositoryImpl>(api);
    }

    // An entry stands for the other account of its list: the receiver in "sharing", the sharer in
    // "receiving"; with one id that id; with none 0.
    void partnerIds_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<qint64>("id");
        const QJsonObject both{{"receiver_id", 5}, {"sharer_id", 9}};
        // The ids are wrapped in qint64 because a row's value must have exactly the type of its
        // column; a plain 0 would be an int and stop the test.
        QTest::newRow("sharing, neither id") << "sharing" << QJsonObject{} << qint64(0);
        // A null id counts as a missing one: the receiver is the fallback for this list, yet null
        // gives 0 and no failure.
        QTest::newRow("receiving, neither id") << "receiving" << QJsonObject{{"receiver_id", QJsonValue::Null}} << qint64(0);
        QTest::newRow("sharing, only the sharer") << "sharing" << QJsonObject{{"sharer_id", 9}} << qint64(9);
        QTest::newRow("receiving, only the receiver") << "receiving" << QJsonObject{{"receiver_id", 5}} << qint64(5);
        QTest::newRow("sharing, both: the receiver") << "sharing" << both << qint64(5);
        QTest::newRow("receiving, both: the sharer") << "receiving" << both << qint64(9);
        // 12.9 becomes 12; rounding would give 13.
        QTest::newRow("a fraction is truncated") << "sharing" << QJsonObject{{"receiver_id", 12.9}} << qint64(12);
    }
    void partnerIds() {
        QFETCH(QString, list);
        QFETCH(QJsonObject, entry);
        QFETCH(qint64, id);
        // The list's name serves twice: as the key of the body here, and below to pick the
        // entity's list that must hold the entry.
        const PartnersOverviewEntity read = overview(QJsonObject{{list, QJsonArray{entry}}});
        const QList<PartnerEntity>& partners = list == "sharing" ? read.sharing : read.receiving;
        // Checked before first(), which may not be called on an empty list.
        QCOMPARE(partners.size(), 1);
        QCOMPARE(partners.first().id, id);
    }

    void partnerFields() {
        const PartnersOverviewEntity read = overview(QJsonObject{
            {"sharing", QJsonArray{QJsonObject{{"receiver_id", 4},
                                               {"username", QJsonValue::Null},
                                               {"email", QJsonValue::Null},
                                               {"shared_albums_count", 2}},
                                   QJsonObject{{"receiver_id", 8}, {"username", "Ana"}, {"email", "ana@example.com"},
                                               {"shared_albums_count", QJsonValue::Null}, {"shared_photos_count", 40.7}}}}});
        QCOMPARE(read.sharing.size(), 2);
        // The fields run id, user name, e-mail, albums, photos. Null texts read as empty, and the
        // photo count that was not sent reads as 0. The extra parentheses keep the macro from
        // splitting the braces at their commas.
        QCOMPARE(read.sharing.at(0), (PartnerEntity{4, QString(), QString(), 2, 0}));
        // The null album count becomes 0 and 40.7 photos become 40, cut like a fractional id.
        QCOMPARE(read.sharing.at(1), (PartnerEntity{8, "Ana", "ana@example.com", 0, 40}));
        QVERIFY(read.receiving.isEmpty());
    }

    // A key the server leaves out gives an empty list and does not spoil the reading of the other
    // one.
    void bodyWithoutSharing() {
        const PartnersOverviewEntity read =
            overview(QJsonObject{{"receiving", QJsonArray{QJsonObject{{"sharer_id", 3}, {"username", "Bo"}}}}});
        QVERIFY(read.sharing.isEmpty());
        QCOMPARE(read.receiving.size(), 1);
        QCOMPARE(read.receiving.first().userName, QStringLiteral("Bo"));
    }

    void shares_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QList<qint64>>("albums");
        QTest::addColumn<QList<qint64>>("media");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a repeated id once, at its first place")
            << QJsonObject{{"album_ids", QJsonArray{3, 3, 5}}, {"media_ids", QJsonArray{9, 1, 9}}}
            << QList<qint64>{3, 5} << QList<qint64>{9, 1} << QString();
        QTest::newRow("missing and null lists are empty")
            << QJsonObject{{"media_ids", QJsonValue::Null}} << QList<qint64>{} << QList<qint64>{} << QString();
        // One wrong element fails the whole answer: the valid 3 before it is not handed out as a
        // partial list.
        QTest::newRow("a text among the ids") << QJsonObject{{"album_ids", QJsonArray{3, "5"}}} << QList<qint64>{}
                                              << QList<qint64>{} << QStringLiteral("Unexpected error occurred");
        // Null and missing mean empty, but a value of another type is an error.
        QTest::newRow("a list that is no list") << QJsonObject{{"media_ids", "3"}} << QList<qint64>{}
                                                << QList<qint64>{} << QStringLiteral("Unexpected error occurred");
    }
    void shares() {
        QFETCH(QJsonObject, body);
        QFETCH(QList<qint64>, albums);
        QFETCH(QList<qint64>, media);
        QFETCH(QString, failure);
        client->onJson("GET", "/api/partners/6/shares", body);
        auto reading = repository->getPartnerShares(6);
        const Result<PartnerSharesEntity> answer = await(std::move(reading));
        // An empty failure column stands for success, so this line settles which branch below
        // applies; a failed result has no value to compare.
        QCOMPARE(answer.ok(), failure.isEmpty());
        if (!answer.ok()) {
            QCOMPARE(answer.failure().message, failure);
            return;
        }
        QCOMPARE(answer.value().albumIds.inOrder(), albums);
        // The order counts as well as the content: 9, 1, 9 must give 9, 1, so an ascending set of
        // ids would fail here.
        QCOMPARE(answer.value().mediaIds.inOrder(), media);
    }

    // Only page, size and type go out; the two addresses of every file point at the partner routes
    // under the base address, path and port included; the rest stays as sent.
    void feedPage() {
        client->onJson("POST", "/api/partners/7/gallery",
                       PartnersPages::page({PartnersPages::Day{2024, 3, 5, 42, 1}}, 1, 3));
        // Family, favourites, weekdays and date are filled in so that the body comparison can show
        // they are dropped. The type is not set, and its default goes out as 0.
        GlobalGalleryListRequestEntity request;
        request.page = 2;
        request.perPage = 100;
        request.familyId = 12;
        request.favouritesOnly = true;
        request.weekdays = {1, 2};
        request.dateFrom = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        auto reading = repository->getPartnerGallery(request, 7);
        const Result<GlobalGalleryResponseEntity> answer = await(std::move(reading));
        QVERIFY(answer.ok());
        // Compares the whole object, so a single extra key fails as surely as a wrong value.
        QCOMPARE(bodyOf(client->requests.last()), (QJsonObject{{"page", 2}, {"per_page", 100}, {"type", 0}}));
        const MediaFilePtr file = answer.value().data.at(0).months.at(0).days.at(0).files.at(0);
        QCOMPARE(file->id, 42);
        QCOMPARE(file->thumbUrl.text(), QStringLiteral("https://photos.example:8443/api/partners/7/thumb/42"));
        QCOMPARE(file->fileUrl.text(), QStringLiteral("https://photos.example:8443/api/partners/7/original/42"));
        // This address keeps its own host, while the thumb and file addresses above are built from
        // the base address, the partner's id 7 and the file's id 42.
        QCOMPARE(file->photoUrl.toOptional(), std::optional<QString>("https://cdn.example/media/42/photo"));
        QCOMPARE(file->width, 800);
        // The numbers come from the scripted answer and not from the request, which asked for page
        // 2 with 100 entries.
        QCOMPARE(answer.value().pagination, (PaginationEntity{3, 1}));
        QVERIFY(!answer.value().isLastPage());
    }

    // The card: the letter from the trimmed user name, else the e-mail, else "?"; the name line
    // falls back to the e-mail only for an empty user name; the count line prefers the albums.
    void cardRules_data() {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("email");
        QTest::addColumn<qint64>("albums");
        QTest::addColumn<qint64>("photos");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        // Trimming and upper case touch the letter alone: " ana " gives "A", but the name keeps
        // its blanks. Two albums win over forty photos.
        QTest::newRow("user name") << " ana " << "x@example.com" << qint64(2) << qint64(40) << "A" << " ana " << "albums";
        // Blank is not empty: the letter moves on to the e-mail and becomes "B", while the name
        // line stays at three blanks.
        QTest::newRow("blank user name") << "   " << "bo@example.com" << qint64(0) << qint64(3) << "B" << "   " << "photos";
        QTest::newRow("empty user name") << "" << "cy@example.com" << qint64(0) << qint64(0) << "C" << "cy@example.com"
                                         << "nothing";
        QTest::newRow("both blank") << " " << " " << qint64(0) << qint64(0) << "?" << " " << "nothing";
        // The first character takes two UTF-16 units, so a letter cut after one QChar would be
        // half a pair. The escape may stand directly before the x since x is no hex digit; a
        // letter from a to f would be read as part of it.
        QTest::newRow("a letter beyond the basic plane") << QString::fromUtf8("\xF0\x9D\x90\x80x") << "" << qint64(1)
                                                         << qint64(0) << QString::fromUtf8("\xF0\x9D\x90\x80")
                                                         << QString::fromUtf8("\xF0\x9D\x90\x80x") << "albums";
    }
    void cardRules() {
        QFETCH(QString, userName);
        QFETCH(QString, email);
        QFETCH(qint64, albums);
        QFETCH(qint64, photos);
        QFETCH(QString, letter);
        QFETCH(QString, name);
        QFETCH(QString, line);
        // A key missing from the row would read as an empty text, which no data row expects, so it
        // cannot pass unnoticed.
        const QVariantMap row = PartnersBloc::partnerRow(PartnerEntity{1, userName, email, albums, photos});
        QCOMPARE(row.value("avatarLetter").toString(), letter);
        QCOMPARE(row.value("name").toString(), name);
        QCOMPARE(row.value("sharedLine").toString(), line);
    }

    void addErrorLine_data() {
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<QString>("kind");
        QTest::newRow("400: the user's own address") << std::optional<int>(400) << "self";
        QTest::newRow("404: no such account") << std::optional<int>(404) << "notFound";
        QTest::newRow("409: already a partner") << std::optional<int>(409) << "exists";
        QTest::newRow("422: anything else") << std::optional<int>(422) << "generic";
        // An empty optional means that no status came back; it shares the generic line with
        // statuses that have no line of their own, such as 422.
        QTest::newRow("no answer at all") << std::optional<int>() << "generic";
    }
    void addErrorLine() {
        QFETCH(std::optional<int>, status);
        QFETCH(QString, kind);
        QCOMPARE(AddPartnerCubit::errorKindFor(status), kind);
    }
};

// Runs on a core application without a GUI, so the suite needs no display.
QTEST_GUILESS_MAIN(TestPartnersWire)
#include "tst_partners_wire.moc"
