// Partner sharing against the stand-in: the order and the stop of a share update as the server
// records it, adding a partner and its errors, both lists, and what a partner may read of a feed.
#include "partners_fixture.h"

#include "core/network/http_client.h"

#include <QtTest>

// Each case runs a real use case against the fixture's server, then checks both what was sent and
// what the server's stores hold. Qt Test calls a _data function before init(), when the fixture
// does not exist yet, so rows cannot contain real ids: they name albums, index photos and use
// placeholders in paths, and the helpers below resolve these once the test body runs.
class TestPartnersStandin : public QObject {
    Q_OBJECT
    std::unique_ptr<PartnersFixture> f;

    // "{bo}" stands for bo's id, "{trip}" for the album Trip.
    QString path(QString text) const {
        return text.replace(QLatin1String("{bo}"), QString::number(f->boId))
            .replace(QLatin1String("{trip}"), QString::number(f->tripId));
    }
    // Any name other than "trip" resolves to Home, so a misspelt name in a row is not reported.
    qint64 album(const QString& name) const { return name == QLatin1String("trip") ? f->tripId : f->homeId; }
    // Insertion order counts here, because the results are compared through inOrder().
    OrderedIdSet albumsNamed(const QStringList& names) const {
        OrderedIdSet set;
        for (const QString& n : names)
            set.insert(album(n));
        return set;
    }
    OrderedIdSet media(const QList<int>& indices) const {
        OrderedIdSet set;
        for (const int k : indices)
            set.insert(f->anaMedia(k));
        return set;
    }
    // The JSON form of media(), for comparing with a request body; array comparison is sensitive
    // to order.
    QJsonArray mediaJson(const QList<int>& indices) const {
        QJsonArray array;
        for (const int k : indices)
            array.append(f->anaMedia(k));
        return array;
    }
    // The use case stays in a local variable so that it outlives the operation being awaited.
    Result<void> add(const QString& email) {
        auto usecase = f->partnersUsecase<AddPartnerUsecase>();
        auto adding = (*usecase)(email);
        return await(std::move(adding));
    }

private slots:
    // Runs for each data row too, so relations, faults and logged requests from one row cannot
    // reach the next.
    void init() { f = std::make_unique<PartnersFixture>(); }
    void cleanup() { f.reset(); }

    // The shared columns are the relation before the update, the next four are the requested
    // changes, and the After columns are what the server must hold at the end. An empty "refused"
    // means no fault is set.
    void update_data() {
        QTest::addColumn<QStringList>("sharedAlbums");
        QTest::addColumn<QList<int>>("sharedMedia");
        QTest::addColumn<QStringList>("albumsToAdd");
        QTest::addColumn<QStringList>("albumsToRemove");
        QTest::addColumn<QList<int>>("mediaToAdd");
        QTest::addColumn<QList<int>>("mediaToRemove");
        QTest::addColumn<QString>("refused"); // "METHOD path" answered 500 once
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("albumsAfter");
        QTest::addColumn<QList<int>>("mediaAfter");
        // Albums go out one POST at a time, so refusing Home means Trip is never tried and the
        // relation stays empty.
        QTest::newRow("two albums to add, the first refused")
            << QStringList{} << QList<int>{} << QStringList{"home", "trip"} << QStringList{} << QList<int>{}
            << QList<int>{} << "POST /partners/{bo}/albums" << QStringList{"POST /partners/{bo}/albums"} << QStringList{}
            << QList<int>{};
        // Unlike albums, photos travel together: removing 0 and 2 from {0, 1, 2} takes a single
        // request and leaves {1}.
        QTest::newRow("only media to remove: one DELETE")
            << QStringList{} << QList<int>{0, 1, 2} << QStringList{} << QStringList{} << QList<int>{} << QList<int>{0, 2}
            << "" << QStringList{"DELETE /partners/{bo}/files"} << QStringList{} << QList<int>{1};
        QTest::newRow("nothing to change: no request")
            << QStringList{"trip"} << QList<int>{0} << QStringList{} << QStringList{} << QList<int>{} << QList<int>{}
            << "" << QStringList{} << QStringList{"trip"} << QList<int>{0};
        // Home is already stored when removing Trip fails, so both albums remain. The photo
        // removal comes later in the sequence and is never sent, which leaves photos 0 and 1
        // shared.
        QTest::newRow("a failed album removal stops before the media")
            << QStringList{"trip"} << QList<int>{0, 1} << QStringList{"home"} << QStringList{"trip"} << QList<int>{}
            << QList<int>{0, 1} << "DELETE /partners/{bo}/albums/{trip}"
            << QStringList{"POST /partners/{bo}/albums", "DELETE /partners/{bo}/albums/{trip}"} << QStringList{"trip", "home"}
            << QList<int>{0, 1};
        // Fixes the full sequence: album additions, album removals, photo additions, photo
        // removals. Photos {0, 1} plus 5 minus 0 end as {1, 5}.
        QTest::newRow("every kind, one after the other")
            << QStringList{"trip"} << QList<int>{0, 1} << QStringList{"home"} << QStringList{"trip"} << QList<int>{5}
            << QList<int>{0} << ""
            << QStringList{"POST /partners/{bo}/albums", "DELETE /partners/{bo}/albums/{trip}", "POST /partners/{bo}/files",
                           "DELETE /partners/{bo}/files"}
            << QStringList{"home"} << QList<int>{1, 5};
    }
    void update() {
        QFETCH(QStringList, sharedAlbums);
        QFETCH(QList<int>, sharedMedia);
        QFETCH(QStringList, albumsToAdd);
        QFETCH(QStringList, albumsToRemove);
        QFETCH(QList<int>, mediaToAdd);
        QFETCH(QList<int>, mediaToRemove);
        QFETCH(QString, refused);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, albumsAfter);
        QFETCH(QList<int>, mediaAfter);
        // A reference to the server's own record, not a copy, so the comparisons after the update
        // see what the requests changed.
        StandinPartnerRelation& relation = f->relations().add(f->anaId, f->boId);
        relation.albumIds = albumsNamed(sharedAlbums).inOrder();
        relation.mediaIds = media(sharedMedia).inOrder();
        if (!refused.isEmpty()) {
            // The first word is the method and the remainder is the path. The method has to be
            // part of the fault because adding and removing photos use the same path.
            const QString method = refused.section(QLatin1Char(' '), 0, 0);
            f->server->setFault(path(refused.section(QLatin1Char(' '), 1)),
                                StandinFault{.status = 500, .times = 1, .method = method.toLatin1()});
        }
        // Cleared after the setup, so the log compared below holds only the update's own requests.
        f->server->clearRequests();

        UpdatePartnerSharesParams params;
        params.partnerId = f->boId;
        params.albumsToAdd = albumsNamed(albumsToAdd);
        params.albumsToRemove = albumsNamed(albumsToRemove);
        params.mediaToAdd = media(mediaToAdd);
        params.mediaToRemove = media(mediaToRemove);
        auto usecase = f->partnersUsecase<UpdatePartnerSharesUsecase>();
        auto applying = (*usecase)(params);
        const PartnerSharesUpdateOutcome outcome = await(std::move(applying));

        QStringList sent;
        for (const QString& line : expected)
            sent.append(path(line));
        // Compares the whole list, so an extra request or a different order fails as surely as a
        // missing one.
        QCOMPARE(f->partnerRequests(), sent);
        QCOMPARE(outcome.ok(), refused.isEmpty());
        QCOMPARE(relation.albumIds, albumsNamed(albumsAfter).inOrder());
        QCOMPARE(relation.mediaIds, media(mediaAfter).inOrder());
        // Each body in the order given; the media removal is a DELETE with a JSON body.
        if (!mediaToRemove.isEmpty() && sent.contains(path("DELETE /partners/{bo}/files")))
            QCOMPARE(f->lastBodyTo(path("/partners/{bo}/files")).value("media_ids").toArray(), mediaJson(mediaToRemove));
        // What the server took before a failure is reported, and nothing after it.
        if (!outcome.ok())
            QCOMPARE(outcome.applied.albumsAdded.size() + outcome.applied.albumsRemoved.size(),
                     qsizetype(sent.size() - 1));
    }

    // "status" is empty both for success and for a failure that never reached the server. "sent"
    // is the address expected in the POST body, and empty means that no POST may be made.
    void add_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<QString>("sent");
        // Spaces and tabs are trimmed from both ends before sending.
        QTest::newRow("blanks around the address") << "  bo@example.com \t" << true << std::optional<int>() << "bo@example.com";
        QTest::newRow("the user's own address") << "ana@example.com" << false << std::optional<int>(400) << "ana@example.com";
        QTest::newRow("an unknown address") << "nobody@example.com" << false << std::optional<int>(404)
                                            << "nobody@example.com";
        // The address goes out with its capitals as typed, and the server still matches it to bo's
        // account.
        QTest::newRow("a partner already added") << "BO@example.com" << false << std::optional<int>(409)
                                                 << "BO@example.com";
        // Nothing is left after trimming, so the use case fails by itself, with a message but no
        // status.
        QTest::newRow("blanks alone send nothing") << "   " << false << std::optional<int>() << "";
    }
    void add() {
        QFETCH(QString, email);
        QFETCH(bool, ok);
        QFETCH(std::optional<int>, status);
        QFETCH(QString, sent);
        // Only the duplicate row needs an existing relation. An empty optional never equals 409,
        // so the rows without a status skip this.
        if (status == 409)
            f->relations().add(f->anaId, f->boId);
        f->server->clearRequests();
        const Result<void> answer = add(email);
        QCOMPARE(answer.ok(), ok);
        const QList<StandinRequest> posts = f->server->requestsTo(QStringLiteral("/partners"));
        QCOMPARE(posts.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(QJsonDocument::fromJson(posts.first().body).object(), (QJsonObject{{"email", sent}}));
        // Success is confirmed in the server's store as well as by the answer, and the failure
        // checks below do not apply to it.
        if (ok) {
            QVERIFY(f->relations().find(f->anaId, f->boId));
            return;
        }
        QCOMPARE(answer.failure().statusCode, status);
        // The sheet reads the status alone: the body's code is not kept.
        QVERIFY(!answer.failure().errorCode);
        if (sent.isEmpty())
            QCOMPARE(answer.failure().message, QStringLiteral("Invalid params"));
    }

    // With the connection dropped there is no HTTP answer, so the failure must carry a message but
    // no status code.
    void addWithoutConnection() {
        f->server->setFault(QStringLiteral("/partners"), StandinFault{.dropConnection = true, .method = "POST"});
        const Result<void> answer = add(QStringLiteral("bo@example.com"));
        QVERIFY(!answer.ok());
        QVERIFY(!answer.failure().statusCode);
        QVERIFY(!answer.failure().message.isEmpty());
    }

    // Each side sees the relation from its end: the entry names the other account.
    void bothLists() {
        // One album and no single photos, which is where the counts 1 and 0 in both expected
        // entries come from.
        f->relations().add(f->anaId, f->boId).albumIds = {f->tripId};
        auto usecase = f->partnersUsecase<GetPartnersUsecase>();
        auto reading = (*usecase)();
        const Result<PartnersOverviewEntity> ana = await(std::move(reading));
        QVERIFY(ana.ok());
        QCOMPARE(ana.value().sharing, (QList<PartnerEntity>{{f->boId, "bo", "bo@example.com", 1, 0}}));
        QVERIFY(ana.value().receiving.isEmpty());
        // The same use case object now reads as bo, so the difference in the second answer comes
        // from the account alone.
        f->signInAs(f->boId);
        auto readingAgain = (*usecase)();
        const Result<PartnersOverviewEntity> bo = await(std::move(readingAgain));
        QVERIFY(bo.ok());
        QVERIFY(bo.value().sharing.isEmpty());
        QCOMPARE(bo.value().receiving, (QList<PartnerEntity>{{f->anaId, "ana", "ana@example.com", 1, 0}}));
    }

    // Bo's feed of what ana opens: the album's media and the single photo, newest first, with their
    // bytes through the partner routes; anything else of hers answers 403.
    void feedAndItsBytes() {
        StandinPartnerRelation& relation = f->relations().add(f->anaId, f->boId);
        relation.albumIds = {f->tripId};
        // Photo 150 lies outside Trip, which holds photos 0 to 2, so it can reach the feed only
        // through this single share.
        relation.mediaIds = {f->anaMedia(150)};
        f->signInAs(f->boId);
        auto usecase = f->partnersUsecase<FetchPartnerGalleryUsecase>();
        FetchPartnerGalleryParams params;
        // The id names the owner of the photos, not the account that is reading them.
        params.partnerId = f->anaId;
        auto reading = (*usecase)(params);
        const Result<GlobalGalleryResponseEntity> page = await(std::move(reading));
        QVERIFY(page.ok());
        QList<qint64> ids;
        MediaFilePtr first;
        for (const GalleryDataEntity& y : page.value().data)
            for (const GalleryMonthEntity& m : y.months)
                for (const GalleryDayEntity& d : m.days)
                    for (const MediaFilePtr& file : d.files) {
                        ids.append(file->id);
                        // Keeps the first file met, the newest one, whose links are fetched below.
                        first = first ? first : file;
                    }
        // Checks order as well as content: photos 0 to 2 are from 30 June and photo 150 is from 9
        // June.
        QCOMPARE(ids, (QList<qint64>{f->anaMedia(0), f->anaMedia(1), f->anaMedia(2), f->anaMedia(150)}));
        QVERIFY(page.value().isLastPage());

        // Reduces a download to its status code. A refusal may arrive as a thrown TransportError
        // instead of a response, so both ways are read, and 0 stands for an error without a
        // status.
        const auto get = [this](const QString& url) {
            HttpRequest r = HttpRequest::to("GET", url);
            r.responseType = HttpResponseType::Bytes;
            auto sending = f->client->send(std::move(r));
            try {
                return await(std::move(sending)).statusCode;
            } catch (const TransportError& error) {
                return error.statusCode().value_or(0);
            }
        };
        // The links are used exactly as the feed delivered them, with bo still signed in.
        QCOMPARE(get(first->thumbUrl), 200);
        QCOMPARE(get(first->fileUrl), 200);
        const QString base = f->server->baseUrl().toString() + QStringLiteral("/partners/%1/%2/%3");
        // Photo 3 is the newest one that is neither in Trip nor shared singly. Bo's relation with
        // ana exists but does not cover it, hence 403 for the thumbnail and the original alike.
        QCOMPARE(get(base.arg(f->anaId).arg("thumb").arg(f->anaMedia(3))), 403);
        QCOMPARE(get(base.arg(f->anaId).arg("original").arg(f->anaMedia(3))), 403);
        // Ana herself has no feed from bo.
        f->signInAs(f->anaId);
        FetchPartnerGalleryParams reverse;
        reverse.partnerId = f->boId;
        auto readingReverse = (*usecase)(reverse);
        // A relation has a direction: ana sharing with bo opens nothing of bo's to her. With no
        // relation that way round the answer is 404, unlike the 403 for an uncovered photo.
        QCOMPARE(await(std::move(readingReverse)).failure().statusCode, std::optional<int>(404));
    }
};

// Runs on a QCoreApplication, which supplies an event loop without needing a display.
QTEST_GUILESS_MAIN(TestPartnersStandin)
#include "tst_partners_standin.moc"
