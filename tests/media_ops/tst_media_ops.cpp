/*
 * Checks the media use cases from both ends: what they put on the wire, and what the server's
 * library looks like afterwards. Table-driven tests store each operation as a function that takes
 * a harness; the table is filled first, and the test body then builds a fresh harness for the row
 * and runs the function on it. One table pins requests, one pins refusals made before anything is
 * sent, and one pins HTTP error statuses. The remaining tests chain several operations on one
 * harness, so their steps depend on the state left by the earlier ones.
 */
#include "media_ops_harness.h"

#include <functional>

namespace {
// Logs the failure before returning false, because QVERIFY on a bare bool would not tell why. A
// failure without an HTTP status is logged with 0.
bool okOf(const auto& result) {
    if (!result.ok())
        qWarning() << "failed:" << result.failure().message << result.failure().statusCode.value_or(0);
    return result.ok();
}
// Gives comparisons a ready QList<qint64>, the type listed() returns. The parentheses of the call
// also keep the commas of the list from splitting the arguments of QCOMPARE and QVERIFY.
QList<qint64> ids(std::initializer_list<qint64> list) {
    return QList<qint64>(list);
}
} // namespace

// Runs one operation; answers whether it succeeded.
using Op = std::function<bool(MediaOpsHarness&)>;
// Test columns carry their values through Qt's meta-type system, which has to know this type. The
// macro must stand outside any namespace.
Q_DECLARE_METATYPE(Op)
// Runs one operation that must fail; answers its HTTP status.
using StatusOp = std::function<int(MediaOpsHarness&)>;
// A separate function type, so a row that answers a status cannot be fetched as one that answers
// success.
Q_DECLARE_METATYPE(StatusOp)

class TestMediaOps : public QObject {
    Q_OBJECT
private slots:
    // Each operation sends exactly one request: its method, path, query and body ("%A", "%B", "%F" stand
    // for the albums' ids; an empty body means none at all).
    void wire_data() {
        // No harness exists while the rows are built, so anything that needs one, album ids
        // included, is put off until the stored function runs.
        QTest::addColumn<Op>("op");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body");
        using H = MediaOpsHarness;
        // Writes to the store directly, so arranging the trash does not add a second request to
        // the one that is counted. Rows capture this helper by value, because they run after this
        // function has returned.
        const auto trash = [](H& h, qint64 id) { h.media().find(id)->trashedAtSecs = 1000; };

        // A personal call has no family, and the "family_id" key is then left out altogether, not
        // sent as null.
        QTest::newRow("archive personal") << Op([](H& h) {
            return okOf(h.run<ArchiveMediaUsecase>(ArchiveMediaParams{ids({101}), true, std::nullopt}));
        }) << QByteArray("POST") << "/media/archive"
                                          << ""
                                          << R"({"ids":[101],"archived":true})";
        // Here the family travels in the body on the same path as the personal call. Deleting,
        // restoring and purging put it in the path instead.
        QTest::newRow("archive family") << Op([](H& h) {
            return okOf(h.run<ArchiveMediaUsecase>(ArchiveMediaParams{ids({201}), false, 7}));
        }) << QByteArray("POST") << "/media/archive"
                                        << ""
                                        << R"({"ids":[201],"archived":false,"family_id":7})";
        // Two ids is the smallest stack accepted; a single one is refused locally, as the table of
        // invalid parameters shows.
        QTest::newRow("stack two ids") << Op([](H& h) {
            return okOf(h.run<StackMediaUsecase>(StackMediaParams{ids({101, 102}), std::nullopt}));
        }) << QByteArray("POST") << "/media/stack"
                                       << ""
                                       << R"({"ids":[101,102]})";
        // The stack is arranged in the store: both members carry 201 as their stack id, the same
        // value the request sends as "stack_id".
        QTest::newRow("unstack family") << Op([](H& h) {
            h.media().find(201)->stackId = 201;
            h.media().find(202)->stackId = 201;
            return okOf(h.run<UnstackMediaUsecase>(UnstackMediaParams{201, 7}));
        }) << QByteArray("POST") << "/media/unstack"
                                        << ""
                                        << R"({"stack_id":201,"family_id":7})";
        // The member to promote is 102, in stack 101. Only the member is sent, without the stack
        // it belongs to.
        QTest::newRow("set primary") << Op([](H& h) {
            h.media().find(101)->stackId = 101;
            h.media().find(102)->stackId = 101;
            return okOf(h.run<SetPrimaryMediaUsecase>(SetPrimaryMediaParams{102, std::nullopt}));
        }) << QByteArray("POST") << "/media/set-primary"
                                     << ""
                                     << R"({"member_id":102})";
        // The second flag decides whether a description is sent, not the text. With the flag on,
        // an empty text goes out as "", and the shot time, whose flag is off, leaves no key.
        QTest::newRow("batch empty description") << Op([](H& h) {
            return okOf(h.run<BatchEditMediaUsecase>(
                BatchEditMediaParams{ids({101}), MediaBatchOps{false, {}, true, QString()}}));
        }) << QByteArray("POST") << "/media/batch"
                                                 << ""
                                                 << R"({"ids":[101],"ops":{"description":""}})";
        // The reverse case: the description flag is off, so the text "x" must not appear in the
        // body although it is filled in.
        QTest::newRow("batch shot time alone")
            << Op([](H& h) {
                   return okOf(h.run<BatchEditMediaUsecase>(BatchEditMediaParams{
                       ids({101}), MediaBatchOps{true, QStringLiteral("2024-05-01 10:30:00"), false,
                                                 QStringLiteral("x")}}));
               })
            << QByteArray("POST") << "/media/batch"
            << ""
            << R"({"ids":[101],"ops":{"set_shot_at":"2024-05-01 10:30:00"}})";
        // The choice not to expand stacks is sent as an explicit false, not left out.
        QTest::newRow("delete personal") << Op([](H& h) {
            return okOf(h.run<DeleteMediaUsecase>(DeleteMediaParams{ids({101}), std::nullopt, false}));
        }) << QByteArray("POST") << "/media/delete"
                                         << ""
                                         << R"({"ids":[101],"expand_stacks":false})";
        // The family moves into the path, so the body holds no "family_id".
        QTest::newRow("delete family") << Op([](H& h) {
            return okOf(h.run<DeleteMediaUsecase>(DeleteMediaParams{ids({201}), 7, true}));
        }) << QByteArray("POST") << "/families/7/media/delete"
                                       << ""
                                       << R"({"ids":[201],"expand_stacks":true})";
        // The caller asks for 50 entries, yet the expected query says limit=200; the offset of 400
        // goes through unchanged. The family row asks for 200 and expects the same query.
        QTest::newRow("trash personal") << Op([](H& h) {
            return okOf(h.run<GetTrashUsecase>(GetTrashParams{50, 400, std::nullopt}));
        }) << QByteArray("GET") << "/media/trash"
                                        << "limit=200&offset=400"
                                        << "";
        // The family listing has no "media" segment in its path, unlike the family paths for
        // delete, restore and purge.
        QTest::newRow("trash family") << Op([](H& h) {
            return okOf(h.run<GetTrashUsecase>(GetTrashParams{200, 400, 7}));
        }) << QByteArray("GET") << "/families/7/trash"
                                      << "limit=200&offset=400"
                                      << "";
        // The parameters offer no choice about stacks, so the true in the body comes from the
        // client code and not from the caller.
        QTest::newRow("restore always expands stacks") << Op([trash](H& h) {
            trash(h, 101);
            return okOf(h.run<RestoreMediaUsecase>(RestoreMediaParams{ids({101}), std::nullopt}));
        }) << QByteArray("POST") << "/media/restore"
                                                       << ""
                                                       << R"({"ids":[101],"expand_stacks":true})";
        QTest::newRow("restore family") << Op([trash](H& h) {
            trash(h, 201);
            return okOf(h.run<RestoreMediaUsecase>(RestoreMediaParams{ids({201}), 7}));
        }) << QByteArray("POST") << "/families/7/media/restore"
                                        << ""
                                        << R"({"ids":[201],"expand_stacks":true})";
        // The personal path has a "trash" segment that the family path lacks, so one cannot be
        // derived from the other by adding a prefix. Neither body mentions stacks.
        QTest::newRow("purge personal") << Op([trash](H& h) {
            trash(h, 101);
            return okOf(h.run<PurgeMediaUsecase>(PurgeMediaParams{ids({101}), std::nullopt}));
        }) << QByteArray("POST") << "/media/trash/purge"
                                        << ""
                                        << R"({"ids":[101]})";
        QTest::newRow("purge family") << Op([](H& h) {
            return okOf(h.run<PurgeMediaUsecase>(PurgeMediaParams{ids({201}), 7}));
        }) << QByteArray("POST") << "/families/7/media/purge"
                                      << ""
                                      << R"({"ids":[201]})";
        // The empty expected body makes wire() demand that no bytes were sent at all, which is
        // stricter than an empty JSON object.
        QTest::newRow("empty personal")
            << Op([](H& h) { return okOf(h.run<EmptyTrashUsecase>(EmptyTrashParams{})); })
            << QByteArray("POST") << "/media/trash/empty"
            << ""
            << "";
        QTest::newRow("empty family")
            << Op([](H& h) { return okOf(h.run<EmptyTrashUsecase>(EmptyTrashParams{7})); })
            << QByteArray("POST") << "/families/7/media/empty"
            << ""
            << "";
        // A missing "since" leaves its key out. The expected text "{}" is not empty, so wire()
        // compares JSON here instead of demanding an absent body.
        QTest::newRow("quarantine check without since")
            << Op([](H& h) { return okOf(h.run<QuarantineRestoreCheckUsecase>(QuarantineRestoreParams{})); })
            << QByteArray("POST") << "/media/quarantine/restore-check"
            << ""
            << "{}";
        // With a family, only the time stays in the body; the 7 goes into the path.
        QTest::newRow("quarantine restore family since") << Op([](H& h) {
            return okOf(h.run<QuarantineRestoreUsecase>(QuarantineRestoreParams{1700000000, 7}));
        }) << QByteArray("POST") << "/families/7/media/quarantine/restore"
                                                         << ""
                                                         << R"({"since":1700000000})";
        // This use case takes a bare id instead of a parameter struct. The cast makes run() deduce
        // qint64, where a plain literal would give int.
        QTest::newRow("edits") << Op([](H& h) { return okOf(h.run<GetEditVersionsUsecase>(qint64(101))); })
                               << QByteArray("GET") << "/media/101/edits"
                               << ""
                               << "";
        // Two edits are set up in the store before version 1 is activated. The version is named by
        // "version_no" in the body.
        QTest::newRow("activate") << Op([](H& h) {
            h.media().find(101)->editCount = 2;
            return okOf(h.run<ActivateEditVersionUsecase>(ActivateEditVersionParams{101, 1}));
        }) << QByteArray("POST") << "/media/101/edit/activate"
                                  << ""
                                  << R"({"version_no":1})";
        // Deleting names the edit in the path and sends no body, whereas activating puts a version
        // number in the body.
        QTest::newRow("delete edit") << Op([](H& h) {
            h.media().find(101)->editCount = 2;
            return okOf(h.run<DeleteEditVersionUsecase>(DeleteEditVersionParams{101, 10102}));
        }) << QByteArray("DELETE") << "/media/101/edits/10102"
                                     << ""
                                     << "";
        // Both coordinates and a place are given. Only the place may be sent, so the body must
        // hold neither 1.0 nor 2.0.
        QTest::newRow("location place wins over coordinates") << Op([](H& h) {
            return okOf(h.run<SetMediaLocationUsecase>(SetMediaLocationParams{101, 1.0, 2.0, 4}));
        }) << QByteArray("PUT") << "/media/101/location"
                                                              << ""
                                                              << R"({"geo_place_id":4})";
        QTest::newRow("exif") << Op([](H& h) {
            return okOf(h.run<GetMediaExifUsecase>(GetMediaExifParams{101}));
        }) << QByteArray("GET")
                              << "/media/101/exif"
                              << ""
                              << "";
        // The target is the family's album because a copy has to cross into another space; copying
        // from A to B is answered with 400 in the refusals table.
        QTest::newRow("copy") << Op([](H& h) {
            return okOf(h.run<CopyMediaBetweenAlbumsUsecase>(
                CopyMediaBetweenAlbumsParams{ids({101}), h.albumA, h.albumF}));
        }) << QByteArray("POST")
                              << "/media/copy-between-albums"
                              << ""
                              << R"({"media_ids":[101],"source_album_id":%A,"target_album_id":%F})";
        // Unlike a copy, a move may stay within one space, so both albums are personal here.
        QTest::newRow("move") << Op([](H& h) {
            return okOf(h.run<MoveMediaBetweenAlbumsUsecase>(
                MoveMediaBetweenAlbumsParams{ids({101}), h.albumA, h.albumB}));
        }) << QByteArray("POST")
                              << "/media/move-between-albums"
                              << ""
                              << R"({"media_ids":[101],"source_album_id":%A,"target_album_id":%B})";
    }
    // Each row gets its own harness, so ids and store changes of one row cannot reach the next.
    // The harness empties the request record at the end of its setup, which is what makes the
    // count of one meaningful.
    void wire() {
        QFETCH(Op, op);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);
        MediaOpsHarness h;
        QVERIFY(op(h));
        const auto sent = h.server->requests();
        // This must come before the checks below: QCOMPARE leaves the test on a mismatch, so
        // first() is not called on an empty list.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, method);
        QCOMPARE(sent.first().path, path);
        QCOMPARE(sent.first().query.toString(), query);
        if (body.isEmpty()) {
            QVERIFY(sent.first().body.isEmpty());
        } else {
            // The album ids are known only now that the harness exists. QFETCH made a local copy,
            // so the replacements do not alter the table.
            body.replace(QStringLiteral("%A"), QString::number(h.albumA))
                .replace(QStringLiteral("%B"), QString::number(h.albumB))
                .replace(QStringLiteral("%F"), QString::number(h.albumF));
            // Comparing parsed objects makes key order and spacing irrelevant; only keys and
            // values count.
            QCOMPARE(QJsonDocument::fromJson(sent.first().body).object(),
                     QJsonDocument::fromJson(body.toUtf8()).object());
        }
    }

    // Refused locally: "Invalid params", no status, no code, nothing sent.
    void invalidParams_data() {
        QTest::addColumn<Op>("op");
        using H = MediaOpsHarness;
        // A failure reported by the server would carry an HTTP status. Requiring that status and
        // error code are both absent, besides the message, tells a local refusal from a remote
        // one.
        const auto refused = [](const auto& result) {
            return !result.ok() && result.failure().message == kInvalidParams &&
                   !result.failure().statusCode && !result.failure().errorCode;
        };
        // One below the minimum of two.
        QTest::newRow("stack one id") << Op([refused](H& h) {
            return refused(h.run<StackMediaUsecase>(StackMediaParams{ids({101}), std::nullopt}));
        });
        // Zero is refused as an id here, and the next row does the same with a negative one.
        QTest::newRow("unstack id 0") << Op([refused](H& h) {
            return refused(h.run<UnstackMediaUsecase>(UnstackMediaParams{0, std::nullopt}));
        });
        QTest::newRow("primary member -1") << Op([refused](H& h) {
            return refused(h.run<SetPrimaryMediaUsecase>(SetPrimaryMediaParams{-1, std::nullopt}));
        });
        // A default value has both flags off, so there is nothing to change even though an id is
        // given.
        QTest::newRow("batch both flags false") << Op([refused](H& h) {
            return refused(h.run<BatchEditMediaUsecase>(BatchEditMediaParams{ids({101}), MediaBatchOps{}}));
        });
        // An empty "set_shot_at" would wipe the date of every chosen file.
        QTest::newRow("batch shot time absent") << Op([refused](H& h) {
            return refused(h.run<BatchEditMediaUsecase>(
                BatchEditMediaParams{ids({101}), MediaBatchOps{true, {}, false, {}}}));
        });
        // A valid description does not rescue the call: the whole edit is refused, not just the
        // shot time.
        QTest::newRow("batch shot time empty") << Op([refused](H& h) {
            return refused(h.run<BatchEditMediaUsecase>(
                BatchEditMediaParams{ids({101}), MediaBatchOps{true, QString(), true, QStringLiteral("d")}}));
        });
        // Equal source and target are caught before sending, for copies here and for moves in the
        // next row. Two different personal albums do pass this check, and a copy between them is
        // then refused by the server.
        QTest::newRow("copy same album") << Op([refused](H& h) {
            return refused(h.run<CopyMediaBetweenAlbumsUsecase>(
                CopyMediaBetweenAlbumsParams{ids({101}), h.albumA, h.albumA}));
        });
        QTest::newRow("move same album") << Op([refused](H& h) {
            return refused(h.run<MoveMediaBetweenAlbumsUsecase>(
                MoveMediaBetweenAlbumsParams{ids({101}), h.albumA, h.albumA}));
        });
        // From here on, each row leaves the id list empty and fills in the other values, so that
        // every operation taking a list is shown to reject an empty one.
        QTest::newRow("archive no ids") << Op([refused](H& h) {
            return refused(h.run<ArchiveMediaUsecase>(ArchiveMediaParams{{}, true, std::nullopt}));
        });
        QTest::newRow("stack no ids") << Op([refused](H& h) {
            return refused(h.run<StackMediaUsecase>(StackMediaParams{{}, 7}));
        });
        QTest::newRow("batch no ids") << Op([refused](H& h) {
            return refused(h.run<BatchEditMediaUsecase>(
                BatchEditMediaParams{{}, MediaBatchOps{false, {}, true, QString()}}));
        });
        QTest::newRow("delete no ids") << Op([refused](H& h) {
            return refused(h.run<DeleteMediaUsecase>(DeleteMediaParams{{}, 7, true}));
        });
        QTest::newRow("restore no ids") << Op([refused](H& h) {
            return refused(h.run<RestoreMediaUsecase>(RestoreMediaParams{{}, std::nullopt}));
        });
        QTest::newRow("purge no ids") << Op([refused](H& h) {
            return refused(h.run<PurgeMediaUsecase>(PurgeMediaParams{{}, std::nullopt}));
        });
        QTest::newRow("copy no ids") << Op([refused](H& h) {
            return refused(
                h.run<CopyMediaBetweenAlbumsUsecase>(CopyMediaBetweenAlbumsParams{{}, h.albumA, h.albumF}));
        });
        QTest::newRow("move no ids") << Op([refused](H& h) {
            return refused(
                h.run<MoveMediaBetweenAlbumsUsecase>(MoveMediaBetweenAlbumsParams{{}, h.albumA, h.albumB}));
        });
        // This row has its own check because the message differs: kUnexpectedError, not
        // kInvalidParams. One coordinate of 52.5 without its partner or a place is not enough to
        // send.
        QTest::newRow("location without place or both coordinates") << Op([](H& h) {
            const auto result =
                h.run<SetMediaLocationUsecase>(SetMediaLocationParams{101, 52.5, std::nullopt, std::nullopt});
            return !result.ok() && result.failure().message == kUnexpectedError &&
                   !result.failure().statusCode;
        });
    }
    void invalidParams() {
        QFETCH(Op, op);
        MediaOpsHarness h;
        QVERIFY(op(h));
        // The message alone would not prove that the refusal was local; the empty request record
        // does.
        QVERIFY(h.server->requests().isEmpty());
    }

    void trashedMediaLeaveTheGallery() {
        MediaOpsHarness h;
        // Both totals start at 6, not 10, because the four family photos are not part of the
        // caller's personal figures.
        QCOMPARE(h.statisticsTotal(), 6);
        QCOMPARE(h.timelineTotal(), 6);
        const auto result =
            h.run<DeleteMediaUsecase>(DeleteMediaParams{ids({101, 102, 103}), std::nullopt, true});
        QVERIFY(okOf(result));
        QCOMPARE(result.value().files, 3);
        // The three newest photos are gone, and the rest keep their newest-first order. The list
        // and both totals are asked separately, since each has its own endpoint.
        QCOMPARE(h.listed(), ids({104, 105, 106}));
        QCOMPARE(h.statisticsTotal(), 3);
        QCOMPARE(h.timelineTotal(), 3);
        // The trash lists them newest-trashed first; restoring one brings it back.
        const auto page = h.run<GetTrashUsecase>(GetTrashParams{200, 0, std::nullopt});
        QVERIFY(okOf(page));
        QCOMPARE(page.value().total, 3);
        QCOMPARE(page.value().retentionDays, 30);
        QVERIFY(page.value().autoPurgeEnabled);
        // Only 102 is restored. It returns to its place by shot time, ahead of 104, while 101 and
        // 103 stay in the trash.
        QVERIFY(okOf(h.run<RestoreMediaUsecase>(RestoreMediaParams{ids({102}), std::nullopt})));
        QCOMPARE(h.listed(), ids({102, 104, 105, 106}));
    }

    void deleteTakesTheWholeStackWhenAsked() {
        MediaOpsHarness h;
        QVERIFY(okOf(h.run<StackMediaUsecase>(StackMediaParams{ids({104, 105}), std::nullopt})));
        // The stack shows as its primary.
        QCOMPARE(h.listed(), ids({101, 102, 103, 104, 106}));
        // The first id given, 104, has become the stack's id. Filtering by it reveals both
        // members, while the plain list above hides 105.
        QCOMPARE(h.listed({{QStringLiteral("stack_id"), 104}}), ids({104, 105}));
        // Only the primary is named. Because the last argument asks for stacks to be expanded, 105
        // must follow it into the trash. A trashed medium keeps its record, so find() can still be
        // dereferenced on the next line.
        QVERIFY(okOf(h.run<DeleteMediaUsecase>(DeleteMediaParams{ids({104}), std::nullopt, true})));
        QVERIFY(h.media().find(105)->trashed());
    }

    // Takes the newest and the oldest photo, so the remaining four close up from both ends. The
    // two listings do not overlap: archived media leave the plain one and are alone in the
    // filtered one.
    void archivedShowOnlyUnderArchivedOnly() {
        MediaOpsHarness h;
        QVERIFY(okOf(h.run<ArchiveMediaUsecase>(ArchiveMediaParams{ids({101, 106}), true, std::nullopt})));
        QCOMPARE(h.listed(), ids({102, 103, 104, 105}));
        QCOMPARE(h.listed({{QStringLiteral("archived_only"), true}}), ids({101, 106}));
    }

    void newShotTimeMovesTheFile() {
        MediaOpsHarness h;
        // Both bounds are the same date and still have to match a photo taken at 08:15 that day,
        // so the range includes its last day. It is checked as empty first, so a later hit can
        // only come from the edit.
        const QJsonObject day{{QStringLiteral("date_from"), QStringLiteral("2023-01-02")},
                              {QStringLiteral("date_to"), QStringLiteral("2023-01-02")}};
        QVERIFY(h.listed(day).isEmpty());
        // Both flags are on, so one request changes the shot time and the description together.
        QVERIFY(okOf(h.run<BatchEditMediaUsecase>(
            BatchEditMediaParams{ids({101}), MediaBatchOps{true, QStringLiteral("2023-01-02 08:15:00"), true,
                                                           QStringLiteral("Snow")}})));
        QCOMPARE(h.listed(day), ids({101}));
        QCOMPARE(h.listed().last(), 101); // now the oldest
        // The description is read from the store, which shows that it was saved and not merely
        // accepted.
        QCOMPARE(h.media().extra(101).description, QStringLiteral("Snow"));
    }

    void purgedFingerprintReadsMissingAndQuarantineBringsItBack() {
        MediaOpsHarness h;
        // The seeded photos are given no hash, so this test adds a medium with a known one. Its
        // 5000 bytes also differ from their 1000, which makes it recognisable in the quarantine
        // figures.
        StandinSyncMedia upload;
        upload.accountId = h.accountId;
        upload.hash = QStringLiteral("abc123");
        upload.sizeBytes = 5000;
        upload.fileName = QStringLiteral("a.jpg");
        upload.createdAt = QStringLiteral("2024-05-09T10:00:00Z");
        const qint64 id = standinAddSyncMedia(*h.server, upload);
        // Returns the whole answer as compact text, so callers can search it for a status word.
        // Only one hash is asked about, so the word found belongs to this file.
        const auto fingerprint = [&h] {
            QUrlQuery q;
            q.addQueryItem(QStringLiteral("hashes[]"), QStringLiteral("abc123"));
            const QJsonObject answer = h.get("GET", QStringLiteral("/sync/check"), {}, q);
            return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        };
        QVERIFY(fingerprint().contains(QStringLiteral("exists")));
        // The file goes through the trash first and is purged from there. After that the
        // fingerprint reads as missing and the store holds no record, where a merely trashed file
        // would still have one.
        QVERIFY(okOf(h.run<DeleteMediaUsecase>(DeleteMediaParams{ids({id}), std::nullopt, true})));
        QVERIFY(okOf(h.run<PurgeMediaUsecase>(PurgeMediaParams{ids({id}), std::nullopt})));
        QVERIFY(fingerprint().contains(QStringLiteral("missing")));
        QVERIFY(!h.media().find(id));

        const auto check = h.run<QuarantineRestoreCheckUsecase>(QuarantineRestoreParams{});
        QVERIFY(okOf(check));
        // The 1 and the 5000 are the one purged file and its size.
        QCOMPARE(check.value(), QuarantineRestoreCheckEntity(true, 1, 5000, 0));
        // "since" is a lower bound on time. An hour ahead lies after the purge just made, so
        // nothing qualifies and the count is 0.
        const auto later = h.run<QuarantineRestoreCheckUsecase>(
            QuarantineRestoreParams{QDateTime::currentSecsSinceEpoch() + 3600, std::nullopt});
        QCOMPARE(later.value().files, 0);
        // Without a "since" there is no time limit, so the file purged above is included.
        QVERIFY(okOf(h.run<QuarantineRestoreUsecase>(QuarantineRestoreParams{})));
        QVERIFY(h.listed().contains(id));
    }

    void moveAndCopyBetweenAlbums() {
        MediaOpsHarness h;
        // Within a space: relinked, and in its new album's page.
        const auto moved = h.run<MoveMediaBetweenAlbumsUsecase>(
            MoveMediaBetweenAlbumsParams{ids({101, 999}), h.albumA, h.albumB});
        QVERIFY(okOf(moved));
        // 999 does not exist, yet the call as a whole succeeds. Errors are reported per item, in
        // the order the ids were given, and only 101 counts as moved.
        QCOMPARE(moved.value().moved, 1);
        QCOMPARE(moved.value().items.at(0), MediaMoveItemResultEntity(101, QStringLiteral("relinked")));
        QCOMPARE(moved.value().items.at(1).status, QStringLiteral("error"));
        // A relinked file stays in the same space, so no id is reported as having left it.
        QVERIFY(moved.value().leftContextIds().isEmpty());
        // B started empty, so its page must hold exactly the moved photo.
        QList<qint64> page;
        MediaOpsHarness::collectIds(h.get("GET", QStringLiteral("/albums/%1/media").arg(h.albumB)), page);
        QCOMPARE(page, ids({101}));

        // Into the family: moved, and the record changes space.
        const auto across = h.run<MoveMediaBetweenAlbumsUsecase>(
            MoveMediaBetweenAlbumsParams{ids({102}), h.albumA, h.albumF});
        QVERIFY(okOf(across));
        // Crossing into the family does take 102 out of the personal space, so this time its id is
        // reported, and the store confirms the new space.
        QCOMPARE(across.value().leftContextIds(), ids({102}));
        QCOMPARE(h.media().spaceOf(102), std::optional<qint64>(StandinMediaStore::familySpace(7)));

        // A copy of what the family holds already is a duplicate.
        h.media().addToAlbum(h.albumA, 102);
        // The same request is sent twice. At first the family has no 103, so it is copied and
        // counted as landed; the second time the family holds that copy and the item is reported
        // as a duplicate.
        const auto copied = h.run<CopyMediaBetweenAlbumsUsecase>(
            CopyMediaBetweenAlbumsParams{ids({103}), h.albumA, h.albumF});
        QVERIFY(okOf(copied));
        QCOMPARE(copied.value().landed(), 1);
        QCOMPARE(copied.value().items.first().status, QStringLiteral("copied"));
        const auto again = h.run<CopyMediaBetweenAlbumsUsecase>(
            CopyMediaBetweenAlbumsParams{ids({103}), h.albumA, h.albumF});
        QCOMPARE(again.value().items.first().status, QStringLiteral("duplicate"));
    }

    void refusals_data() {
        QTest::addColumn<StatusOp>("op");
        QTest::addColumn<int>("status");
        using H = MediaOpsHarness;
        // The albums differ, so the local check lets the call through and the 400 has to come from
        // the server. value_or(0) turns a failure without a status into 0, which matches no row.
        QTest::newRow("copy within a space") << StatusOp([](H& h) {
            return h
                .run<CopyMediaBetweenAlbumsUsecase>(
                    CopyMediaBetweenAlbumsParams{ids({101}), h.albumA, h.albumB})
                .failure()
                .statusCode.value_or(0);
        }) << 400;
        // The family already holds 4 x 1000 bytes, so a quota of 4500 leaves 500. Copying two
        // photos needs 2000 and must be refused.
        QTest::newRow("copy past the family's quota") << StatusOp([](H& h) {
            h.server->state<StandinFamiliesStore>().byId(7)->quotaBytes = 4500;
            return h
                .run<CopyMediaBetweenAlbumsUsecase>(
                    CopyMediaBetweenAlbumsParams{ids({101, 102}), h.albumA, h.albumF})
                .failure()
                .statusCode.value_or(0);
        }) << 413;
        // A move into the family counts against its quota as well: one photo would bring 4000 up
        // to 5000, above 4500.
        QTest::newRow("move past the family's quota") << StatusOp([](H& h) {
            h.server->state<StandinFamiliesStore>().byId(7)->quotaBytes = 4500;
            return h
                .run<MoveMediaBetweenAlbumsUsecase>(
                    MoveMediaBetweenAlbumsParams{ids({101}), h.albumA, h.albumF})
                .failure()
                .statusCode.value_or(0);
        }) << 413;
        // The harness creates only family 7, so 8 is unknown and answered with 404.
        QTest::newRow("trash of a family not joined") << StatusOp([](H& h) {
            return h.run<GetTrashUsecase>(GetTrashParams{200, 0, 8}).failure().statusCode.value_or(0);
        }) << 404;
        // The caller is added to a second family as a viewer only. No medium with id 1 was added
        // either, yet the expected answer is 403, about the role, and not a complaint about the
        // id.
        QTest::newRow("trash for a viewer") << StatusOp([](H& h) {
            auto& families = h.server->state<StandinFamiliesStore>();
            families.addMember(families.addFamily(QStringLiteral("Other"), 0, 9), h.accountId,
                               QStringLiteral("viewer"));
            return h.run<DeleteMediaUsecase>(DeleteMediaParams{ids({1}), 9, true})
                .failure()
                .statusCode.value_or(0);
        }) << 403;
    }
    void refusals() {
        QFETCH(StatusOp, op);
        QFETCH(int, status);
        MediaOpsHarness h;
        // The exact status is compared, so a call refused for another reason does not pass.
        QCOMPARE(op(h), status);
    }
};

// Runs the tests with a QCoreApplication, which gives asynchronous calls an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestMediaOps)
#include "tst_media_ops.moc"
