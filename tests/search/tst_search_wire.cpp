// The search client on the wire, against the stand-in: the body and its key order, the family path,
// the page count, the hit reader's fallbacks and defaults, and the answers that fail a whole page.
#include "search_fixture.h"

#include "data/search/search_models.h"

#include <QJsonArray>

using F = SearchFixture;

namespace {
// The smallest hit the reader takes whole: it has the required keys and none for duration, stack
// or date, so a hit built from it also shows the defaults. hitReader alters a copy, so a key added
// here changes what its rows prove.
QJsonObject item(qint64 id) {
    return QJsonObject{{"id", id},           {"file_hash", QStringLiteral("h%1").arg(id)},
                       {"file_type", "image"}, {"width", 40},
                       {"height", 30},       {"thumb_url", QStringLiteral("/gallery/thumb/%1").arg(id)},
                       {"file_url", QStringLiteral("/media/%1/original").arg(id)}};
}
// Hits with the ids 1 to n; n = 0 gives an empty array, which is still sent as "items":[] and so
// differs from a missing key.
QJsonArray items(int n) {
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(item(i + 1));
    return list;
}
QByteArray bodyOf(const QJsonObject& answer) {
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}
// The repository comes from the service locator, not from f; the parameter makes every caller hold
// a live fixture while the task runs. Type 0 and 60 per page are fixed here, and the expected
// bodies in bodyAndPath_data rely on both. The call returns once the task has ended, so a canned
// answer has to be set before it.
Result<SearchResultEntity> searchFor(F& f, const QString& text, std::optional<qint64> familyId = std::nullopt,
                                     qint64 page = 1) {
    auto repo = sl().get<ISearchRepository>();
    SearchQueryEntity query{text, 0, familyId, page, 60};
    auto task = repo->searchMeta(std::move(query));
    Q_UNUSED(f);
    return await(std::move(task));
}
} // namespace

// Qt Test runs each slot once per row of its _data partner. Every run builds its own fixture, so
// the request log and the canned answers of one row don't reach the next.
class TestSearchWire : public QObject {
    Q_OBJECT
private slots:
    // The body keeps its keys in order and leaves "q" out when the text is empty; a family id sends
    // the same body to the family's path.
    void bodyAndPath_data() {
        QTest::addColumn<QString>("text");
        // A QVariant because a row must be able to say "no family": an invalid one becomes nullopt
        // in bodyAndPath, while a number is passed on as the id.
        QTest::addColumn<QVariant>("familyId");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<QString>("path");
        // Compared byte for byte, so order counts. QJsonObject sorts its keys and would put "page"
        // first; a client that built the body through it would fail these rows.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("personal, a text") << "harbour" << QVariant() << qint64(2) << "/search"
                                          << QByteArray("{\"q\":\"harbour\",\"type\":0,\"page\":2,\"per_page\":60}");
        QTest::newRow("no text: no q") << "" << QVariant() << qint64(1) << "/search"
                                       << QByteArray("{\"type\":0,\"page\":1,\"per_page\":60}");
        QTest::newRow("quotes and accents") << "\"Café\"" << QVariant() << qint64(1) << "/search"
                                            << QByteArray("{\"q\":\"\\\"Café\\\"\",\"type\":0,\"page\":1,\"per_page\":60}");
        // The family id shows in the path alone; the body has no key for it.
        QTest::newRow("family 7") << "harbour" << QVariant(qint64(7)) << qint64(1) << "/families/7/search"
                                  << QByteArray("{\"q\":\"harbour\",\"type\":0,\"page\":1,\"per_page\":60}");
    }
    void bodyAndPath() {
        QFETCH(QString, text);
        QFETCH(QVariant, familyId);
        QFETCH(qint64, page);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        F f;
        const std::optional<qint64> family =
            familyId.isValid() ? std::optional<qint64>(familyId.toLongLong()) : std::nullopt;
        QVERIFY(searchFor(f, text, family, page).ok());
        const auto requests = f.server->requests();
        // Exactly one: neither the fixture's set-up nor a second try may add a request, and
        // first() below is then surely the search.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("POST"));
        QCOMPARE(requests.first().path, path);
        QCOMPARE(requests.first().body, body);
    }

    // The count is total divided by page size, rounded up, and never below 1: 130 / 60 gives 3,
    // 120 / 60 gives exactly 2, and a total of 0 still gives 1.
    void pageCount_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QVariant>("perPage"); // invalid: left out
        QTest::addColumn<int>("items");
        QTest::addColumn<qint64>("pages");
        QTest::newRow("nothing found") << qint64(0) << QVariant(60) << 0 << qint64(1);
        QTest::newRow("130 of 60") << qint64(130) << QVariant(60) << 60 << qint64(3);
        QTest::newRow("120 of 60") << qint64(120) << QVariant(60) << 60 << qint64(2);
        // Without a page size the number of items received divides the total: 20 / 7 rounds up to
        // 3.
        QTest::newRow("no per_page: the 7 items stand in") << qint64(20) << QVariant() << 7 << qint64(3);
        QTest::newRow("no per_page, no items") << qint64(20) << QVariant() << 0 << qint64(1);
        // A size of 0 is sent, yet must not be divided by: the 5 items take its place, and 20 / 5
        // gives 4.
        QTest::newRow("per_page 0 counts as missing") << qint64(20) << QVariant(0) << 5 << qint64(4);
    }
    void pageCount() {
        QFETCH(qint64, total);
        QFETCH(QVariant, perPage);
        QFETCH(int, items);
        QFETCH(qint64, pages);
        F f;
        // The fetched number hides the function of the same name, hence the leading colons.
        QJsonObject answer{{"items", ::items(items)}, {"total", total}, {"page", 1}};
        if (perPage.isValid())
            answer.insert("per_page", perPage.toInt());
        f.server->setFault(QStringLiteral("/search"), StandinFault{.status = 200, .body = bodyOf(answer)});
        const Result<SearchResultEntity> result = searchFor(f, QStringLiteral("harbour"));
        QVERIFY(result.ok());
        QCOMPARE(result.value().pageCount, pages);
        QCOMPARE(result.value().files.size(), qsizetype(items));
    }

    // What a hit lacks reads as the table says; a required key missing, a value of another kind or
    // an unreadable "shot_at" fails the whole page.
    void hitReader_data() {
        QTest::addColumn<QStringList>("removed"); // keys taken out of a complete hit
        QTest::addColumn<QJsonObject>("changes"); // then laid over it
        // The parts are file type, seconds, stack count, stack id or "-", and the date in UTC or
        // "undated". "image 0 3 9 ..." is thus an image without duration in stack 9, which holds
        // 3.
        QTest::addColumn<QString>("expect");      // "fail", or what the entity holds
        QTest::newRow("\"type\" stands in for \"file_type\"")
            << QStringList{"file_type"} << QJsonObject{{"type", "video"}} << "video 0 1 - undated";
        // 42.9 reads as 42: the fraction is cut off, not rounded.
        QTest::newRow("\"duration\" stands in for \"duration_sec\"")
            << QStringList{} << QJsonObject{{"duration", 42.9}} << "image 42 1 - undated";
        QTest::newRow("no duration: 0; no stack: 1 and absent") << QStringList{} << QJsonObject{} << "image 0 1 - undated";
        QTest::newRow("a stack and a date")
            << QStringList{} << QJsonObject{{"stack_id", 9}, {"stack_count", 3}, {"shot_at", "2024-05-01T10:00:00Z"}}
            << "image 0 3 9 2024-05-01T10:00:00.000Z";
        QTest::newRow("both durations: duration_sec")
            << QStringList{} << QJsonObject{{"duration_sec", 7}, {"duration", 8}} << "image 7 1 - undated";
        QTest::newRow("no id") << QStringList{"id"} << QJsonObject{} << "fail";
        QTest::newRow("no file_hash") << QStringList{"file_hash"} << QJsonObject{} << "fail";
        QTest::newRow("neither file_type nor type") << QStringList{"file_type"} << QJsonObject{} << "fail";
        QTest::newRow("no width") << QStringList{"width"} << QJsonObject{} << "fail";
        QTest::newRow("no thumb_url") << QStringList{"thumb_url"} << QJsonObject{} << "fail";
        // A number written as text is not converted, though "4" would parse.
        QTest::newRow("an id as text") << QStringList{} << QJsonObject{{"id", "4"}} << "fail";
        QTest::newRow("an unreadable shot_at") << QStringList{} << QJsonObject{{"shot_at", "yesterday"}} << "fail";
    }
    void hitReader() {
        QFETCH(QStringList, removed);
        QFETCH(QJsonObject, changes);
        QFETCH(QString, expect);
        F f;
        QJsonObject hit = item(5);
        for (const QString& key : removed)
            hit.remove(key);
        // Runs after the removals and overwrites keys that are already there, which is how the
        // text id replaces the number 5.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            hit.insert(it.key(), it.value());
        // A sound hit first: one bad hit fails the page, not only itself.
        const QJsonObject answer{{"items", QJsonArray{item(4), hit}}, {"total", 2}, {"page", 1}, {"per_page", 60}};
        f.server->setFault(QStringLiteral("/search"), StandinFault{.status = 200, .body = bodyOf(answer)});
        const Result<SearchResultEntity> result = searchFor(f, QStringLiteral("harbour"));
        // The failure carries the general message and nothing about the key at fault. The return
        // is needed because a failed result has no value to read below.
        if (expect == u"fail") {
            QVERIFY(!result.ok());
            QCOMPARE(result.failure().message, kUnexpectedError);
            return;
        }
        QVERIFY(result.ok());
        // Index 1 is the altered hit; the sound one with id 4 comes before it.
        const MediaFileEntity& e = *result.value().files.at(1);
        // Brought to UTC first, so the text doesn't depend on the time zone of the machine that
        // runs the test.
        const QString shot = e.shotAt ? e.shotAt->toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("undated");
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(e.fileType.text())
                     .arg(e.durationSec)
                     .arg(e.stackCount)
                     .arg(e.stackId ? QString::number(*e.stackId) : QStringLiteral("-"), shot),
                 expect);
    }

    // Absent or null items count as an empty list, but a value of the wrong kind is an error, and
    // so is a body that is empty or whose root is not an object.
    void answerShapes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::newRow("{}: no items, one page") << QByteArray("{}") << true;
        QTest::newRow("items null") << QByteArray("{\"items\":null,\"total\":0}") << true;
        QTest::newRow("no body") << QByteArray() << false;
        QTest::newRow("an array") << QByteArray("[]") << false;
        QTest::newRow("total as text") << QByteArray("{\"total\":\"3\"}") << false;
        QTest::newRow("an item that is no object") << QByteArray("{\"items\":[3]}") << false;
    }
    void answerShapes() {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        F f;
        f.server->setFault(QStringLiteral("/search"), StandinFault{.status = 200, .body = body});
        const Result<SearchResultEntity> result = searchFor(f, QStringLiteral("harbour"));
        QCOMPARE(result.ok(), ok);
        if (ok) {
            QVERIFY(result.value().files.isEmpty());
            // Neither accepted body names a page, so 1 is what the reader settles on; with a page
            // count of 1 that is also the last page.
            QCOMPARE(result.value().page, qint64(1));
            QVERIFY(result.value().isLastPage());
        }
    }

    // The server's own hits: found by caption or description, newest first, paged; a hit becomes a
    // record without album, clip, description or edits, whatever the server sends beside it.
    void standinHitsBecomeRecords() {
        F f;
        const QList<qint64> ids = f.described(QStringLiteral("zebra crossing"), 70, 1000);
        // The newest match gets edits and an album before the search, so the empty fields checked
        // below come from how a hit is read and not from a bare record.
        StandinMediaRecord* edited = f.media().find(ids.first());
        edited->editCount = 3;
        f.media().addToAlbum(f.albumA, ids.first());
        // Upper case against a lower-case description: the match ignores case.
        const Result<SearchResultEntity> first = searchFor(f, QStringLiteral("ZEBRA"));
        QVERIFY(first.ok());
        QCOMPARE(first.value().pageCount, qint64(2));
        QCOMPARE(first.value().files.size(), qsizetype(60));
        QCOMPARE(first.value().files.first()->id, ids.first());
        const MediaFileEntity& e = *first.value().files.first();
        QVERIFY(!e.albumId);
        QVERIFY(!e.clipUrl);
        QVERIFY(!e.description);
        QVERIFY(!e.hasEdits);
        QCOMPARE(e.editCount, qint64(0));
        QVERIFY(!e.thumbUrl.isEmpty());
        const Result<SearchResultEntity> second = searchFor(f, QStringLiteral("zebra"), std::nullopt, 2);
        QVERIFY(second.ok());
        QCOMPARE(second.value().files.size(), qsizetype(10));
        // The oldest match closes the second page, so the order holds across the page border.
        QCOMPARE(second.value().files.last()->id, ids.last());
        QVERIFY(second.value().isLastPage());
        // A family that is not the caller's is refused with the server's message.
        const Result<SearchResultEntity> other = searchFor(f, QStringLiteral("zebra"), 99);
        QVERIFY(!other.ok());
        QCOMPARE(other.failure().statusCode, std::optional<int>(404));
    }
};

// The client needs an event loop but no window, so this runs on a machine without a display.
QTEST_GUILESS_MAIN(TestSearchWire)
#include "tst_search_wire.moc"
