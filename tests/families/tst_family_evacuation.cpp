// The evacuation of a liquidating family against the stand-in: the export of its archives through the
// real HTTP client to real files, the countdown, the owner's cancellation, and the move page's state
// holder (every album page, the order, what really moved).
#include <algorithm>
#include "await_result.h"
#include "standin_albums.h"
#include "standin_families_harness.h"
#include "standin_media_store.h"

#include "data/albums/albums_repository_impl.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/family_evacuation/evacuation_move_bloc.h"
#include "presentation/family_evacuation/family_evacuation_bloc.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A qint64, so that sizes built from it are 64-bit and fit the qint64 test columns without a cast.
constexpr qint64 kKiB = 1024;

// Archives are compared by digest, which keeps the message of a failed comparison short where the
// contents run to hundreds of KiB.
QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A file that is missing or cannot be opened reads as empty, the same as an empty file; tests that
// care about the difference check for the file itself.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder must exist already. An existing file is replaced, and the data is on disk on return
// because QFile closes itself when it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The names begin with a dot, which makes them hidden files on Unix; without QDir::Hidden the list
// would be empty there and the checks for leftovers would pass for nothing. A folder that does not
// exist gives an empty list too.
QStringList temporaries(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".quillane-partial-*")}, QDir::Files | QDir::Hidden);
}

// Lists files, not folders, in name order, so a folder that merely bears an archive's name is left
// out and results can be compared with a fixed list.
QStringList archives(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
}

// Takes the first argument of each recorded signal, in order of emission, so a comparison checks
// the texts, their order and their number at once.
QStringList texts(const QSignalSpy& spy) {
    QStringList out;
    for (const auto& call : spy)
        out.append(call.at(0).toString());
    return out;
}

// Gives a test its own server, signed-in account, liquidating family and temporary documents
// folder. The blocs made from it are declared after it in the tests, so they are destroyed first,
// while server and folder still exist.
struct Harness : StandinFamiliesHarness {
    QTemporaryDir documents;
    qint64 familyId = 0;
    qint64 ownerId = 0;

    // A liquidating family ana is a full member of (or owns), with a plan of three archives.
    explicit Harness(bool anaOwns = false) {
        // Without ownership a second account is made to own the family, and the signed-in one
        // joins it as a full member below.
        ownerId = anaOwns ? anaId : addAccount(QStringLiteral("owner"));
        StandinFamily& family = families().addFamily(QStringLiteral("Old Mill"), ownerId);
        if (!anaOwns)
            families().addMember(family, anaId, QStringLiteral("member_full"));
        family.status = QStringLiteral("liquidating");
        // Twelve days ahead, well inside the 30-day period; countdown() replaces this with its own
        // end times.
        family.liquidationEndsAt = QDateTime::currentSecsSinceEpoch() + 12 * 24 * 3600;
        familyId = family.id;
        exportScript().chunkBytes = 600 * kKiB;
        // Each entry is index, size and number of items. The items add up to 10 + 20 + 5 = 35,
        // which the first test reads back as totalItems(). The second archive is the largest, and
        // the tests that stall or cut a transfer rely on that.
        exportScript().chunks = {{0, 300 * kKiB, 10}, {1, 500 * kKiB, 20}, {2, 200 * kKiB, 5}};
    }
    // Returns a reference into the server's own data, so a change made here takes effect for the
    // requests that follow, even between a load and an export.
    StandinExportScript& exportScript() { return families().exports[familyId]; }
    // Must match the path the bloc builds below the documents folder. Otherwise the checks would
    // look in an empty place, and those for missing files would pass wrongly.
    QString folder() const {
        return documents.path() + QStringLiteral("/family_evacuation/") + QString::number(familyId);
    }
    // The number is the index from the plan, not the position in it: a chunk planned with index 7
    // is looked for in clan_export_7.zip even when it is the second.
    QString archive(qint64 index) const {
        return folder() + QStringLiteral("/clan_export_%1.zip").arg(index);
    }
    // The expected content follows from family, index and length, so an archive saved under the
    // wrong index or cut short does not match.
    QByteArray body(qint64 index, qint64 bytes) const { return standinExportBytes(familyId, index, 0, bytes); }
    QString chunkPath() const {
        return QStringLiteral("/families/%1/evacuation/export-chunk").arg(familyId);
    }
    // Lists the indexes in the order the requests came in and keeps repeats, so callers can check
    // the sequence as well as a request sent twice.
    QList<qint64> requestedChunks() const {
        QList<qint64> indexes;
        for (const auto& request : server->requestsTo(chunkPath()))
            indexes.append(request.query.queryItemValue(QStringLiteral("index")).toLongLong());
        return indexes;
    }

    // Takes the usual dependencies from the locator and replaces the clock and the documents
    // folder. A folder left out means the temporary one, while an empty string is passed on as it
    // is; the optional keeps the two apart, and the test without a documents folder needs that.
    std::unique_ptr<FamilyEvacuationBloc> evacuation(std::function<QDateTime()> now = {},
                                                     std::optional<QString> documentsDir = std::nullopt) {
        FamilyEvacuationBloc::Deps deps = FamilyEvacuationBloc::depsFromLocator();
        deps.now = std::move(now);
        const QString dir = documentsDir.value_or(documents.path());
        // The path is copied into the lambda, since the bloc calls it later, when this function's
        // locals are gone.
        deps.documentsDir = [dir] { return dir; };
        auto bloc = std::make_unique<FamilyEvacuationBloc>(std::move(deps));
        bloc->setFamilyId(familyId);
        return bloc;
    }

    std::unique_ptr<EvacuationMoveBloc> move() {
        auto albums = std::make_shared<FamilyAlbumsRepositoryImpl>(sl().get<FamiliesApi>());
        auto bloc = std::make_unique<EvacuationMoveBloc>(
            EvacuationMoveBloc::Deps{std::make_shared<FetchFamilyAlbumsUsecase>(albums),
                                     std::make_shared<FetchFamilyAlbumMediaUsecase>(albums),
                                     sl().get<EvacuateToPersonalUsecase>()});
        bloc->setFamilyId(familyId);
        return bloc;
    }
};
} // namespace

// Runs the two state holders of the evacuation without any view. A test prepares the server
// through Harness, awaits a handler such as handleLoad() and then compares three things: the
// bloc's state, the notices it emitted, and what is on disk or on the server. handleLoad() comes
// first, because exporting, cancelling and submitting work on what it fetched.
class TestFamilyEvacuation : public QObject {
    Q_OBJECT
private slots:
    void exportSavesEveryArchiveWhole() {
        Harness h;
        auto bloc = h.evacuation();
        // The spy is attached before the load, so a notice sent while loading would show up in the
        // list as well.
        QSignalSpy notices(bloc.get(), &FamilyEvacuationBloc::noticeRequested);
        await(bloc->handleLoad());
        QVERIFY(bloc->canExport());
        QCOMPARE(bloc->totalItems(), 35);
        QList<QPair<int, int>> progress;
        connect(bloc.get(), &FamilyEvacuationBloc::stateChanged, bloc.get(), [&] {
            // The state changes many times within one chunk; a pair is added just when the chunk
            // number differs from the last one. Number 0 is skipped, as no chunk has begun then.
            if (bloc->isDownloading() && bloc->exportCurrentChunk() > 0 &&
                (progress.isEmpty() || progress.last().first != bloc->exportCurrentChunk()))
                progress.append({bloc->exportCurrentChunk(), bloc->exportTotalChunks()});
        });
        await(bloc->handleExport());

        QCOMPARE(bloc->state().exportStatus, FamilyEvacuationExportStatus::done);
        // Progress counts chunks from 1, while the archives on disk are numbered by their index
        // from 0.
        QCOMPARE(progress, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
        QCOMPARE(archives(h.folder()), (QStringList{"clan_export_0.zip", "clan_export_1.zip", "clan_export_2.zip"}));
        const qint64 sizes[] = {300 * kKiB, 500 * kKiB, 200 * kKiB};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sha256(fileBytes(h.archive(i))), sha256(h.body(i, sizes[i])));
        QVERIFY(temporaries(h.folder()).isEmpty());
        // The text carries the number of archives, 3, and the comparison also demands that it
        // comes exactly once.
        const QString done = currentLocalizationsOrEnglish()->evacuationExportDone(3);
        QCOMPARE(texts(notices), QStringList{done});

        // A reload after the export does not tell of it again.
        await(bloc->handleLoad());
        QCOMPARE(texts(notices), QStringList{done});
    }

    void nothingToExport_data() {
        // Both rows end alike: the page loads, but there is nothing to export. A failing plan must
        // not turn the whole load into a failure.
        QTest::addColumn<bool>("planFails");
        QTest::newRow("no plan") << true;
        QTest::newRow("a plan without chunks") << false;
    }
    void nothingToExport() {
        QFETCH(bool, planFails);
        Harness h;
        h.exportScript().chunks.clear(); // and the family has no media: no chunks
        if (planFails)
            h.server->setFault(QStringLiteral("/families/%1/evacuation/export-plan").arg(h.familyId),
                               StandinFault{.status = 500, .method = "GET"});
        auto bloc = h.evacuation();
        QSignalSpy notices(bloc.get(), &FamilyEvacuationBloc::noticeRequested);
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, FamilyEvacuationStatus::loaded);
        QVERIFY(!bloc->canExport());
        // A copy of the complete state, so that the comparison after handleExport() proves it a
        // no-op: no change of status, no progress.
        const FamilyEvacuationState before = bloc->state();
        await(bloc->handleExport());
        QCOMPARE(bloc->state(), before);
        // Not even the parent folder may be made, so folders are created after the check that
        // there is something to export.
        QVERIFY(!QDir(h.documents.path() + QStringLiteral("/family_evacuation")).exists());
        QVERIFY(notices.isEmpty()); // a missing plan is silent
    }

    void failedPlanOnReloadKeepsTheOldOne() {
        Harness h;
        auto bloc = h.evacuation();
        await(bloc->handleLoad());
        const auto plan = bloc->state().exportPlan;
        // Makes sure there was a full plan to keep; two missing plans would compare equal below.
        QVERIFY(plan && plan->chunks.size() == 3);
        // Set after the first load, so that just the second request for the plan fails while the
        // family itself still loads.
        h.server->setFault(QStringLiteral("/families/%1/evacuation/export-plan").arg(h.familyId),
                           StandinFault{.status = 500, .method = "GET"});
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().exportPlan, plan);
        QVERIFY(bloc->canExport());
    }

    // Chunk 2 goes wrong after chunk 1 was saved: an earlier archive of chunk 2 is kept byte for byte,
    // nothing half-written remains, and a new start begins again at chunk 1.
    // The plan's sizes are estimates: an archive of another length than planned is whole when it has
    // the length its answer announces; it is kept, and the difference is logged.
    void planSizesAreEstimates_data() {
        // The value is subtracted from the planned 512000 bytes: 1 gives an archive of 511999
        // bytes, and -4 KiB one of 516096.
        QTest::addColumn<qint64>("shortBy");
        QTest::newRow("shorter than planned") << qint64(1);
        QTest::newRow("longer than planned") << qint64(-4 * kKiB);
    }
    void planSizesAreEstimates() {
        QFETCH(qint64, shortBy);
        Harness h;
        h.exportScript().shortBy.insert(1, shortBy);
        auto bloc = h.evacuation();
        await(bloc->handleLoad());
        await(bloc->handleExport());

        QCOMPARE(bloc->state().exportStatus, FamilyEvacuationExportStatus::done);
        const qint64 size = 500 * kKiB - shortBy;
        QCOMPARE(sha256(fileBytes(h.archive(1))), sha256(h.body(1, size)));
        // The archive after the odd one is checked too: a difference in size must not end the
        // export.
        QCOMPARE(sha256(fileBytes(h.archive(2))), sha256(h.body(2, 200 * kKiB)));
        QVERIFY(temporaries(h.folder()).isEmpty());
        // Gathers every warning of the run and compares the list as a whole, so the exact text is
        // required once and an additional warning fails the test.
        QStringList warnings;
        for (const LogEntry& entry : h.logger->entries())
            if (entry.level == LogEntry::Level::Warning)
                warnings << entry.message;
        QCOMPARE(warnings, QStringList{QStringLiteral("Export archive 1 of family %1 has %2 bytes; the plan said %3")
                                           .arg(h.familyId)
                                           .arg(size)
                                           .arg(500 * kKiB)});
    }

    void brokenChunkKeepsWhatWasThere_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("connection dropped inside the chunk") << "drop";
        QTest::newRow("empty answer, plan without sizes") << "empty";
        QTest::newRow("unknown chunk") << "missing";
    }
    void brokenChunkKeepsWhatWasThere() {
        QFETCH(QString, fault);
        Harness h;
        // The connection ends after 120 of the 500 KiB, so a partly written temporary file has to
        // be removed.
        if (fault == "drop")
            h.exportScript().dropAfter.insert(1, 120 * kKiB);
        // Shortening by the full 500 KiB leaves an answer of no bytes. The scripted plan gives no
        // sizes, so the plan cannot reveal the loss and the emptiness itself has to count as a
        // failure.
        if (fault == "empty") {
            h.exportScript().shortBy.insert(1, 500 * kKiB);
            h.script(QStringLiteral("/families/%1/evacuation/export-plan").arg(h.familyId), "GET",
                     QJsonObject{{"chunks", QJsonArray{QJsonObject{{"index", 0}}, QJsonObject{{"index", 1}},
                                                       QJsonObject{{"index", 2}}}}});
        }
        // Index 7 is in place while the plan is loaded. Once the bloc has it, the index goes back
        // to 1, and the server does not know the chunk the bloc then asks for.
        if (fault == "missing")
            h.exportScript().chunks[1].index = 7; // planned, then gone from the server's plan
        // The folder is made by hand, because an archive of an earlier export has to lie there
        // before the bloc has run.
        QVERIFY(QDir().mkpath(h.folder()));
        const QByteArray older("an archive of the last export");
        writeFile(h.archive(fault == "missing" ? 7 : 1), older);

        auto bloc = h.evacuation();
        QSignalSpy notices(bloc.get(), &FamilyEvacuationBloc::noticeRequested);
        await(bloc->handleLoad());
        if (fault == "missing")
            h.exportScript().chunks[1].index = 1;
        await(bloc->handleExport());

        QCOMPARE(bloc->state().exportStatus, FamilyEvacuationExportStatus::failure);
        // After the failure the number still names the chunk that broke: the second, whichever
        // index it has.
        QCOMPARE(bloc->exportCurrentChunk(), 2);
        // The old bytes survive because new data goes to a temporary file first and takes the
        // archive's name when it is complete. Writing straight to the archive would have lost
        // them.
        QCOMPARE(fileBytes(h.archive(fault == "missing" ? 7 : 1)), older);
        QCOMPARE(sha256(fileBytes(h.archive(0))), sha256(h.body(0, 300 * kKiB)));
        // The export stops at the broken chunk, so the third was not fetched.
        QVERIFY(!QFile::exists(h.archive(2)));
        // Waited for, since the removal of the temporary file may come slightly after the handler
        // has finished.
        QTRY_VERIFY(temporaries(h.folder()).isEmpty());
        QCOMPARE(notices.size(), 1);
        QVERIFY(!notices.first().first().toString().isEmpty());
        QVERIFY(bloc->canExport());
        // The network stack may send a request once more when the server closes the connection early.
        QList<qint64> asked = h.requestedChunks();
        // std::unique joins equal neighbours only: 0, 1, 1 becomes 0, 1, while a return to an
        // earlier chunk, as in 0, 1, 0, would remain and fail the comparison.
        asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
        QCOMPARE(asked, (QList<qint64>{0, fault == "missing" ? 7 : 1}));

        h.server->clearRequests();
        // Lifts the dropped connection; the other two faults stay. That does not matter, as the
        // check below just needs the new run to ask for index 0 again, although that archive is
        // already saved.
        h.exportScript().dropAfter.clear();
        await(bloc->handleExport());
        // (A request of the broken chunk sent again by the network stack may still come in late.)
        QVERIFY(h.requestedChunks().contains(0));
    }

    // The tests run with every right (as root, too), so refusals are made with names already taken.
    void fileSystemFailureEndsTheExport_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("no documents folder") << "noDocuments";
        QTest::newRow("the family folder cannot be made") << "fileAsFolder";
        QTest::newRow("an archive cannot be written") << "folderAsArchive";
    }
    void fileSystemFailureEndsTheExport() {
        QFETCH(QString, obstacle);
        Harness h;
        // Puts a file where the family's folder should be, so making the folder must fail. The
        // parent is created first, or the file could not be written.
        if (obstacle == "fileAsFolder") {
            QVERIFY(QDir().mkpath(h.documents.path() + QStringLiteral("/family_evacuation")));
            writeFile(h.folder(), "not a folder");
        }
        // mkpath() also creates the family's folder, so the export gets as far as the first
        // archive and finds a folder under its name.
        if (obstacle == "folderAsArchive")
            QVERIFY(QDir().mkpath(h.archive(0)));
        auto bloc = obstacle == "noDocuments" ? h.evacuation({}, QString()) : h.evacuation();
        QSignalSpy notices(bloc.get(), &FamilyEvacuationBloc::noticeRequested);
        await(bloc->handleLoad());
        await(bloc->handleExport());
        QCOMPARE(bloc->state().exportStatus, FamilyEvacuationExportStatus::failure);
        QCOMPARE(texts(notices), QStringList{currentLocalizationsOrEnglish()->errorGeneric()});
        QVERIFY(bloc->canExport());
        QVERIFY(archives(h.folder()).isEmpty() || obstacle == "folderAsArchive");
        // Asks for a file and not for mere existence, because in the last row a folder of that
        // name is still there.
        QVERIFY(!QFileInfo(h.archive(0)).isFile());
    }

    void closingThePageStopsTheExport() {
        Harness h;
        // Chunk 2 stalls half-way; chunk 1 is smaller than that and passes.
        h.server->setFault(h.chunkPath(),
                           StandinFault{.method = "GET", .stallAfterBytes = 400 * kKiB, .stallMs = 120000});
        auto bloc = h.evacuation();
        await(bloc->handleLoad());
        // Started without awaiting, because the export cannot end while the server stalls. The two
        // waits below bring the test to the point where the second archive is partly written.
        bloc->startExport();
        QTRY_COMPARE(bloc->exportCurrentChunk(), 2);
        QTRY_VERIFY(!temporaries(h.folder()).isEmpty());
        bloc->startExport(); // ignored while one runs
        QCOMPARE(h.requestedChunks(), (QList<qint64>{0, 1}));

        // Destroying the bloc is all that happens here: there is no cancel call. Ending the
        // transfer and removing the partial file have to follow from the destruction.
        bloc.reset();
        // The server's view: the connection for index 1 was closed from this side, well before the
        // stall would have ended.
        QTRY_VERIFY(h.exportScript().closedConnections.contains(1));
        QTRY_VERIFY(temporaries(h.folder()).isEmpty());
        QCOMPARE(archives(h.folder()), QStringList{"clan_export_0.zip"});
        // Leaves time for a stray request, so the comparison below shows that the third chunk was
        // not started after the closing.
        QTest::qWait(100);
        QCOMPARE(h.requestedChunks(), (QList<qint64>{0, 1}));
    }

    void countdown_data() {
        // Days left are whole days, rounded down and held between 0 and 30, and elapsed days are
        // 30 minus that. 36 hours make 1.5 days, so 1 is left and 29 have gone; 45 days are cut to
        // 30 and 0.
        QTest::addColumn<qint64>("endInSeconds"); // -1: no end time
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<int>("elapsed");
        QTest::newRow("no end") << qint64(-1) << 30 << 0;
        QTest::newRow("past") << qint64(-3600) << 0 << 30;
        QTest::newRow("36 hours") << qint64(36 * 3600) << 1 << 29;
        QTest::newRow("29 days 23 hours") << qint64((29 * 24 + 23) * 3600) << 29 << 1;
        QTest::newRow("beyond 30 days") << qint64(45 * 24 * 3600) << 30 << 0;
    }
    void countdown() {
        QFETCH(qint64, endInSeconds);
        QFETCH(int, daysLeft);
        QFETCH(int, elapsed);
        Harness h;
        // A fixed clock, given both to the end time and to the bloc, so the results do not shift
        // with the time the test takes.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
        StandinFamily* family = h.families().byId(h.familyId);
        // -1 stands for no end time and not for a second ago; the row for the past uses -3600 for
        // this reason.
        if (endInSeconds == -1)
            family->liquidationEndsAt.reset();
        else
            family->liquidationEndsAt = now.toSecsSinceEpoch() + endInSeconds;
        auto bloc = h.evacuation([now] { return now; });
        await(bloc->handleLoad());
        QCOMPARE(bloc->daysLeft(), daysLeft);
        QCOMPARE(bloc->elapsedDays(), elapsed);
    }

    void cancelLiquidation_data() {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the owner cancels") << true << false;
        QTest::newRow("the server refuses") << true << true;
        QTest::newRow("a member") << false << false;
    }
    void cancelLiquidation() {
        QFETCH(bool, owner);
        QFETCH(bool, refused);
        // The same flag decides who owns the family, so isOwner() below must follow from the
        // loaded data.
        Harness h(owner);
        auto bloc = h.evacuation();
        QSignalSpy notices(bloc.get(), &FamilyEvacuationBloc::noticeRequested);
        QSignalSpy closes(bloc.get(), &FamilyEvacuationBloc::closeRequested);
        await(bloc->handleLoad());
        QCOMPARE(bloc->isOwner(), owner);
        if (!owner)
            return; // no button to press
        if (refused)
            h.server->setFault(QStringLiteral("/families/%1/ownership/cancel-liquidation").arg(h.familyId),
                               StandinFault{.status = 409,
                                            .body = R"({"error_code":"LOCKED","message":"Deletion already under way"})",
                                            .method = "POST"});
        await(bloc->handleCancelLiquidation());
        const QString status = h.families().byId(h.familyId)->status;
        if (refused) {
            // The action is over and the button usable again, while the page keeps the detail it
            // had. That differs from firstLoadFailing(), where the failure leaves no detail at
            // all.
            QCOMPARE(bloc->state().actionStatus, FamilyEvacuationActionStatus::idle);
            QCOMPARE(bloc->state().status, FamilyEvacuationStatus::failure);
            QVERIFY(bloc->hasDetail());
            QCOMPARE(notices.size(), 1);
            QVERIFY(closes.isEmpty());
            QCOMPARE(status, QStringLiteral("liquidating"));
        } else {
            QCOMPARE(texts(notices), QStringList{currentLocalizationsOrEnglish()->evacuationCancelSuccess()});
            // Success closes the page once, after telling of it; a refusal leaves it open, so the
            // user can still save the family's media.
            QCOMPARE(closes.size(), 1);
            QCOMPARE(status, QStringLiteral("active"));
        }
    }

    void firstLoadFailing() {
        Harness h;
        // The family's own request fails here. Compare nothingToExport(), where a failing plan is
        // silent and the page still loads.
        h.server->setFault(QStringLiteral("/families/%1").arg(h.familyId), StandinFault{.status = 500, .method = "GET"});
        auto bloc = h.evacuation();
        QSignalSpy notices(bloc.get(), &FamilyEvacuationBloc::noticeRequested);
        await(bloc->handleLoad());
        QCOMPARE(bloc->statusName(), QStringLiteral("failure"));
        QVERIFY(!bloc->hasDetail());
        QCOMPARE(bloc->familyName(), QString());
        QCOMPARE(notices.size(), 1);
    }

    // --- moving to the personal space

    void moveOffersEveryItemOnce() {
        Harness h;
        seedEvacuationFamilies(*h.server, h.anaId); // 250 items in one album, 4 in another, one in both
        StandinFamily* closing = nullptr;
        for (StandinFamily& family : h.families().all())
            if (family.name == QStringLiteral("Old Mill Cousins"))
                closing = &family;
        QVERIFY(closing);
        // move() and the paths read familyId, so from here on the harness works on the seeded
        // family and not on the one it created itself.
        h.familyId = closing->id;
        auto bloc = h.move();
        await(bloc->handleLoad());
        QCOMPARE(bloc->statusName(), QStringLiteral("loaded"));
        const MediaFileList& media = bloc->state().media;
        // 250 + 4 - 1 = 253: the item in both albums counts once. Reaching this number also needs
        // every page of the large album.
        QCOMPARE(media.size(), 253);
        QSet<qint64> ids;
        for (const auto& file : media)
            ids.insert(file->id);
        QCOMPARE(ids.size(), 253);
        // Once an undated item has been seen, a later dated one is an error. This also guards the
        // date comparison below: when an item is dated, the one before it is dated too, so both
        // values may be read.
        bool undatedSeen = false;
        for (qsizetype i = 0; i < media.size(); ++i) {
            undatedSeen = undatedSeen || !media.at(i)->shotAt;
            QVERIFY2(!undatedSeen || !media.at(i)->shotAt, "an undated item before a dated one");
            if (i > 0 && media.at(i)->shotAt)
                QVERIFY(*media.at(i - 1)->shotAt >= *media.at(i)->shotAt);
        }
        QCOMPARE(bloc->mediaModel()->count(), 253);
    }

    void moveOrdersNewestFirstUndatedLast() {
        Harness h;
        auto& media = h.server->state<StandinMediaStore>();
        auto& albums = h.server->state<StandinAlbumsStore>();
        const qint64 space = StandinMediaStore::familySpace(h.familyId);
        const auto add = [&](int year) {
            StandinMediaRecord record;
            // Year 0 stands for an item without a date and is stored as 0 seconds; other years
            // give the morning of 1 March in UTC.
            record.shotAtSecs = year ? QDateTime(QDate(year, 3, 1), QTime(9, 0), Qt::UTC).toSecsSinceEpoch() : 0;
            return media.addMedia(space, record);
        };
        // Added in an order that is neither the expected one nor its reverse, so a list sorted by
        // id would fail.
        const qint64 y2021 = add(2021), undated = add(0), y2023 = add(2023);
        StandinAlbum& first = albums.addFamily(h.familyId, QStringLiteral("One"));
        StandinAlbum& second = albums.addFamily(h.familyId, QStringLiteral("Two"));
        for (const qint64 id : {y2021, undated})
            media.addToAlbum(first.id, id);
        // The 2021 item is in both albums. Read one after the other, they give 2021, undated,
        // 2023, 2021, so the result needs both sorting and the removal of the repeat.
        for (const qint64 id : {y2023, y2021})
            media.addToAlbum(second.id, id);
        auto bloc = h.move();
        await(bloc->handleLoad());
        QList<qint64> order;
        for (const auto& file : bloc->state().media)
            order.append(file->id);
        QCOMPARE(order, (QList<qint64>{y2023, y2021, undated}));
    }

    void moveWithNothingToOffer_data() {
        QTest::addColumn<bool>("noAlbums");
        QTest::newRow("no albums") << true;
        QTest::newRow("albums without items") << false;
    }
    void moveWithNothingToOffer() {
        QFETCH(bool, noAlbums);
        Harness h;
        // One row has the server answer with an empty album list, the other adds an album that
        // holds nothing; both must end in the same state, distinct from a failure.
        if (noAlbums)
            h.script(QStringLiteral("/families/%1/albums").arg(h.familyId), "GET", QJsonObject{{"albums", QJsonArray{}}});
        else
            h.server->state<StandinAlbumsStore>().addFamily(h.familyId, QStringLiteral("Empty"));
        auto bloc = h.move();
        await(bloc->handleLoad());
        QCOMPARE(bloc->statusName(), QStringLiteral("empty"));
    }

    void moveOutcomes_data() {
        // An empty script means no disturbance. Two of the notices are placeholders, replaced in
        // the test by the localized text; the other two are compared word for word and so depend
        // on the English texts.
        QTest::addColumn<QString>("script"); // "", "oneFails", "quota", "server"
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("stillSelected");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("notice");
        QTest::newRow("everything moved") << "" << 3 << 0 << true << "Moved 3 to your archive";
        QTest::newRow("one item fails") << "oneFails" << 2 << 1 << false << "Moved 2 to your archive";
        QTest::newRow("personal space full") << "quota" << 0 << 3 << false << "quota text";
        QTest::newRow("server error") << "server" << 0 << 3 << false << "server's message";
    }
    void moveOutcomes() {
        QFETCH(QString, script);
        QFETCH(int, moved);
        QFETCH(int, stillSelected);
        QFETCH(bool, closes);
        QFETCH(QString, notice);
        Harness h;
        auto& media = h.server->state<StandinMediaStore>();
        const qint64 space = StandinMediaStore::familySpace(h.familyId);
        StandinAlbum& album = h.server->state<StandinAlbumsStore>().addFamily(h.familyId, QStringLiteral("All"));
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i) {
            StandinMediaRecord record;
            // The times are a second apart, so the order is definite; the last item added is the
            // newest.
            record.shotAtSecs = 1'600'000'000 + i;
            ids.append(media.addMedia(space, record));
            media.addToAlbum(album.id, ids.last());
        }
        StandinAccount* ana = h.server->state<StandinAuthStore>().byId(h.anaId);
        // One item is refused by the server while the request as a whole succeeds, so the bloc has
        // to look at the result of each item.
        if (script == "oneFails")
            h.families().moveScript.insert(ids.at(2), QStringLiteral("error"));
        if (script == "quota") {
            // One byte allowed and one used: there is no room for any item.
            ana->quotaBytes = 1;
            ana->usedBytes = 1;
        }
        if (script == "server")
            h.server->setFault(QStringLiteral("/families/%1/evacuation/to-personal").arg(h.familyId),
                               StandinFault{.status = 500,
                                            .body = R"({"error_code":"INTERNAL_ERROR","message":"Move failed"})",
                                            .method = "POST"});

        auto bloc = h.move();
        QSignalSpy notices(bloc.get(), &EvacuationMoveBloc::noticeRequested);
        QSignalSpy closed(bloc.get(), &EvacuationMoveBloc::closeRequested);
        await(bloc->handleLoad());
        for (const qint64 id : ids)
            bloc->toggle(id);
        await(bloc->handleSubmit());
        QTRY_COMPARE(bloc->statusName(), QStringLiteral("loaded"));

        const auto l10n = currentLocalizationsOrEnglish();
        if (notice == "quota text")
            notice = l10n->evacuationMoveQuotaFull();
        // The expected text is the app's own for an internal error, not the "Move failed" from the
        // answer's body.
        if (notice == "server's message")
            notice = l10n->errorInternal();
        QCOMPARE(texts(notices), QStringList{notice});
        QCOMPARE(closed.size(), closes ? 1 : 0);
        // What could not be moved stays selected, so it can be submitted again without choosing it
        // anew. The close signal comes just when nothing remains.
        QCOMPARE(bloc->selectedCount(), stillSelected);
        QCOMPARE(bloc->anythingMoved(), moved > 0);
        if (script == "oneFails") {
            QCOMPARE(bloc->state().selectedIds, QList<qint64>{ids.at(2)});
            QTRY_COMPARE(bloc->state().media.size(), 1); // the list reloads without the moved ones
        }
        // Counts on the server which items now belong to the personal space, so the notice and the
        // bloc's own numbers are checked against what really happened.
        int inPersonal = 0;
        for (const qint64 id : ids)
            inPersonal += media.spaceOf(id) == media.personalSpace(h.anaId) ? 1 : 0;
        QCOMPARE(inPersonal, moved);
    }

    void toggleTwiceEmptiesTheSelection() {
        Harness h;
        auto bloc = h.move();
        // Nothing has been loaded here: toggle() accepts an id without looking for it in the list,
        // so the test needs no media.
        bloc->toggle(5);
        QCOMPARE(bloc->selectedCount(), 1);
        bloc->toggle(5);
        QCOMPARE(bloc->selectedCount(), 0);
        await(bloc->handleSubmit()); // nothing selected: nothing sent
        QVERIFY(h.server->requestsTo(QStringLiteral("/families/%1/evacuation/to-personal").arg(h.familyId)).isEmpty());
    }
};

// No window is involved, so a core application is enough; its event loop is still needed for the
// HTTP transfers and the waits.
QTEST_GUILESS_MAIN(TestFamilyEvacuation)
#include "tst_family_evacuation.moc"
