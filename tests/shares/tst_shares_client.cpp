// The links against the stand-in over real HTTP: what the readers make of the list's answers (and
// what the list shows), the bodies the create-link state holder sends, the notice each refusal
// gives, the request log of a create, two deletions of one link at once, and where the stand-in
// files each link.
#include "shares_standin_harness.h"

#include "await_result.h"
#include "core/error/make_request.h"
#include "domain/albums/album_entities.h"
#include "l10n/app_localizations.h"
#include "presentation/shares/create_share_cubit.h"
#include "presentation/shares/shares_bloc.h"

#include <QSignalSpy>
#include <QtTest>

#include <ctime>

namespace {
// JSON written with single quotes, as the tables read best.
inline QByteArray json(const char* text) {
    // Each single quote becomes a double one, so a text inside the JSON can't hold an apostrophe
    // of its own.
    return QByteArray(text).replace('\'', '"');
}
enum class Target { album, personalFile, familyFile, memory };

// The row for a file in a family space has this number written out in its expected body
// ('family_id':41), so the two must change together.
constexpr qint64 kFamilyId = 41;
// 2024-03-20 12:00 in Berlin (winter time; summer time begins on the 31st).
constexpr qint64 kNowMs = 1710932400000;

// A short text of a link as the list keeps it.
QString describe(const ShareListItem& item) {
    // An absent value shows as "-", while an empty text would leave nothing after its letter. That
    // is how the rows can tell an empty title read as absent from one kept as empty.
    const ShareEntity& s = item.share;
    QString expiry = QStringLiteral("-");
    // The time spec goes into the text too, so an expiry with the right second but held in UTC
    // would read "10 other" and not match "10 local".
    if (s.expiresAt)
        expiry = QStringLiteral("%1%2").arg(s.expiresAt->toSecsSinceEpoch())
                     .arg(s.expiresAt->timeSpec() == Qt::LocalTime ? QStringLiteral(" local") : QStringLiteral(" other"));
    // The calls with several arguments fill their places in one pass, so a percent sign in one of
    // those values isn't taken for a place by its neighbours. The last call fills %7 to %10 in
    // that order: expiry, title, cover, address.
    return QStringLiteral("%1|%2|%3|pw%4|dl%5|v%6|exp %7|t %8|c %9|%10")
        .arg(s.id)
        .arg(s.publicId, s.kindText())
        .arg(int(s.hasPassword))
        .arg(int(s.allowDownload))
        .arg(s.viewCount)
        .arg(expiry, item.title.value_or(QStringLiteral("-")), item.coverThumbUrl.value_or(QStringLiteral("-")),
             s.shareUrl);
}
} // namespace

// Lets QTest::addColumn and QFETCH carry a Target in a table. It has to stand at global scope,
// outside the unnamed namespace, and before the first use of the type in a column.
Q_DECLARE_METATYPE(Target)

class TestSharesClient : public QObject {
    Q_OBJECT
    std::unique_ptr<SharesStandinHarness> h;
    // Every cubit made by cubitDeps() holds this same clock, so moving it here moves the time the
    // cubit reads when a link is created. init() sets it back before each row.
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    // The expected notices are written in English, so the texts are looked up in English whatever
    // the language of the machine.
    std::shared_ptr<AppLocalizations> m_english = AppLocalizations::forLanguageCode(QStringLiteral("en"));
    // Both ids are set once in initTestCase and stay good for the whole run, since init() clears
    // the links but not the albums or memories.
    qint64 m_albumId = 0;
    qint64 m_memoryId = 0;

    // Each call makes new use cases over the one repository of the harness, so two blocs in a case
    // have the repository in common and no list state.
    SharesBlocDeps blocDeps() {
        return {std::make_shared<GetSharesUsecase>(h->sharesRepository), std::make_shared<DeleteShareUsecase>(h->sharesRepository)};
    }
    CreateShareCubitDeps cubitDeps() { return {std::make_shared<CreateShareUsecase>(h->sharesRepository), m_clock}; }
    void waitSettled(CreateShareCubit& cubit) {
        // This counts on create() having set the submitting status before it returns; otherwise
        // the wait would end at once. A timeout leaves only this helper, not the calling case, so
        // the callers compare the status name afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(cubit.state().status != CreateShareStatus::submitting, 10000);
    }
    ShareTarget target(Target kind) {
        switch (kind) {
        case Target::album: {
            AlbumEntity album;
            album.id = m_albumId;
            album.name = QStringLiteral("Harbour");
            return ShareTarget::album(album);
        }
        case Target::personalFile:
        case Target::familyFile: {
            MediaFileEntity file;
            // The file comes from the family's space or the personal one, and the family id goes
            // along only in the first case. The file and the id have to agree, as the rows expect
            // a family_id for one and none for the other.
            const bool family = kind == Target::familyFile;
            file.id = h->mediaOf(family ? StandinMediaStore::familySpace(kFamilyId) : h->personalSpace(), 1).constFirst();
            return ShareTarget::file(file, QStringLiteral("5 Mar 2024"), family ? std::optional<qint64>(kFamilyId) : std::nullopt);
        }
        case Target::memory: {
            MemoryEntity memory;
            memory.id = m_memoryId;
            return ShareTarget::memory(memory, QStringLiteral("On this day"));
        }
        }
        // Reached by no value of the enum; it gives the function a result after a switch that has
        // no default.
        return {};
    }

private slots:
    // Runs once for the whole class. The family is joined here because the family list, the family
    // file rows and the filing case all need the account to be a member of it.
    void initTestCase() {
        h = std::make_unique<SharesStandinHarness>();
        m_albumId = h->addAlbum(QStringLiteral("Harbour"));
        StandinMemory memory;
        memory.type = QStringLiteral("on_this_day");
        m_memoryId = h->addMemory(h->personalSpace(), memory);
        h->joinFamily(kFamilyId, QStringLiteral("owner"));
    }
    // Runs before each row of a table as well as before each plain case. Cases rely on it:
    // createBodies reads the first link kept as its own, and notices expects no link at all.
    // Without the clock reset every createBodies row would start two minutes later than the one
    // before.
    void init() {
        h->server->clearFaults();
        h->server->clearRequests();
        h->shares().shares.clear();
        m_clock->now = kNowMs;
    }

    void readers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("first"); // "empty": no links; else the first link
        // An unknown kind falls back to album instead of failing the list. The row also shows the
        // defaults of missing fields: no password, downloads allowed, no views, no expiry.
        QTest::newRow("a partner link reads as an album")
            << json("{'shares':[{'id':1,'public_id':'p','target_type':'partner','share_url':'u'}]}")
            << "1|p|album|pw0|dl1|v0|exp -|t -|c -|u";
        QTest::newRow("no target_type reads as an album") << json("{'shares':[{'id':2}]}")
                                                          << "2||album|pw0|dl1|v0|exp -|t -|c -|";
        // Fractions are dropped, not rounded: id 3.9 becomes 3 and 7.6 views become 7.
        QTest::newRow("file and whole numbers truncated")
            << json("{'shares':[{'id':3.9,'target_type':'file','view_count':7.6,'has_password':true,'allow_download':false}]}")
            << "3||file|pw1|dl0|v7|exp -|t -|c -|";
        // The title and the cover are read leniently, so a value of the wrong type counts as
        // absent. The numbers and flags further down are not: there a wrong type fails the load.
        QTest::newRow("an empty title and a numeric cover are absent")
            << json("{'shares':[{'id':4,'target_type':'memory','title':'','cover_thumb_url':42}]}")
            << "4||memory|pw0|dl1|v0|exp -|t -|c -|";
        QTest::newRow("a null title is absent, a text cover kept")
            << json("{'shares':[{'id':5,'title':null,'cover_thumb_url':'http://x/c.jpg'}]}")
            << "5||album|pw0|dl1|v0|exp -|t -|c http://x/c.jpg|";
        QTest::newRow("a fractional expiry is cut to seconds, in local time")
            << json("{'shares':[{'id':6,'expires_at':10.5,'title':'Kept'}]}")
            << "6||album|pw0|dl1|v0|exp 10 local|t Kept|c -|";
        // A null list and a missing one both count as loaded with no links, not as a failure.
        QTest::newRow("shares null") << json("{'shares':null}") << "empty";
        QTest::newRow("no shares key") << json("{'generation':1}") << "empty";
        // One field of the wrong type fails the whole list; the link isn't skipped or given a
        // default.
        QTest::newRow("a view count given as text") << json("{'shares':[{'id':7,'view_count':'3'}]}")
                                                    << "failure";
        QTest::newRow("a password flag given as text")
            << json("{'shares':[{'id':8,'has_password':'yes'}]}") << "failure";
        QTest::newRow("an expiry given as text") << json("{'shares':[{'id':9,'expires_at':'soon'}]}")
                                                 << "failure";
    }
    void readers() {
        QFETCH(QByteArray, body);
        QFETCH(QString, first);
        h->server->setFault(QStringLiteral("/shares"), StandinFault{.status = 200, .body = body, .method = "GET"});
        // No family id means the personal list.
        SharesBloc bloc(std::nullopt, blocDeps());
        await(bloc.load());
        if (first == u"failure") {
            // The list shows this text in its place.
            QCOMPARE(bloc.statusName(), QStringLiteral("failure"));
            // The reader's own complaint about the type doesn't reach the user; the bloc gives the
            // general text instead.
            QCOMPARE(bloc.errorMessage(), kUnexpectedError);
            return;
        }
        QCOMPARE(bloc.statusName(), QStringLiteral("loaded"));
        if (first == u"empty") {
            QVERIFY(bloc.isEmpty());
            return;
        }
        QCOMPARE(describe(bloc.state().items.constFirst()), first);
        // The model the view reads must follow the state: one link in the answer, one row.
        QCOMPARE(bloc.itemsModel()->count(), 1);
    }

    void listsOfEachSpace() {
        // The personal list asks with no query at all; a family's names the family.
        SharesBloc personal(std::nullopt, blocDeps());
        // Awaited before the second list is asked for, so the order of the two logged requests
        // below is certain.
        await(personal.load());
        SharesBloc family(kFamilyId, blocDeps());
        await(family.load());
        const QList<StandinRequest> gets = h->requests("GET");
        QCOMPARE(gets.size(), 2);
        QVERIFY(gets.at(0).query.isEmpty());
        QCOMPARE(gets.at(1).query.toString(), QStringLiteral("family_id=%1").arg(kFamilyId));
        QVERIFY(personal.isEmpty() && family.isEmpty());
    }

    void createBodies_data() {
        QTest::addColumn<Target>("kind");
        QTest::addColumn<QString>("password");
        // 0 sets no limit, 1 is 7 days, 2 is 30 days, and 3 takes the day from the customDay
        // column.
        QTest::addColumn<int>("choice"); // ShareExpiryChoice
        QTest::addColumn<QVariant>("customDay");
        QTest::addColumn<bool>("allowDownload");
        // The body is compared byte by byte, so the order of the keys counts and not just their
        // values.
        QTest::addColumn<QByteArray>("body"); // %1: the target id
        // An invalid QVariant, which stands for no day chosen.
        const QVariant noDay;
        QTest::newRow("a password with a blank inside and one at the end, no limit, downloads off")
            << Target::album << "sea view " << 0 << noDay << false
            << json("{'target_type':'album','target_id':%1,'password':'sea view ','allow_download':false}");
        QTest::newRow("an empty password is left out")
            << Target::album << "" << 0 << noDay << true
            << json("{'target_type':'album','target_id':%1,'allow_download':true}");
        QTest::newRow("three blanks are a password") << Target::album << "   " << 0 << noDay << true
            << json("{'target_type':'album','target_id':%1,'password':'   ','allow_download':true}");
        // The clock starts at 1710932400 s and is moved on by 120 s before Create. With 7 * 86400
        // = 604800 s added, the expiry is 1711537320; counted from the choice it would be 120
        // less.
        QTest::newRow("7 days from the press of Create, two minutes after the choice")
            << Target::album << "" << 1 << noDay << true
            << json("{'target_type':'album','target_id':%1,'expires_at':1711537320,'allow_download':true}");
        // 1710932520 + 30 * 86400 = 1713524520. The days are plain spans of 86400 s, so the change
        // to summer time in between moves the local hour from 12:02 to 13:02.
        QTest::newRow("30 days") << Target::album << "" << 2 << noDay << true
            << json("{'target_type':'album','target_id':%1,'expires_at':1713524520,'allow_download':true}");
        // Midnight of 25 March in Berlin is 23:00 UTC of the day before, as winter time is one
        // hour ahead.
        QTest::newRow("a custom day expires at its local midnight")
            << Target::album << "" << 3 << QVariant(QDate(2024, 3, 25)) << true
            << json("{'target_type':'album','target_id':%1,'expires_at':1711321200,'allow_download':true}");
        // The day arrives here as a QDateTime and in the other rows as a QDate; both must be
        // understood. The clocks change at two in the morning, so this midnight still lies in
        // winter time, one hour ahead of UTC.
        QTest::newRow("the day summer time begins, as the picker hands it")
            << Target::album << "" << 3 << QVariant(QDateTime(QDate(2024, 3, 31), QTime(0, 0))) << true
            << json("{'target_type':'album','target_id':%1,'expires_at':1711839600,'allow_download':true}");
        // Two hours ahead of UTC by now, so midnight is 22:00 UTC of the day before. An offset
        // taken from the present day would be an hour out.
        QTest::newRow("a custom day in summer time") << Target::album << "" << 3 << QVariant(QDate(2024, 4, 2)) << true
            << json("{'target_type':'album','target_id':%1,'expires_at':1712008800,'allow_download':true}");
        QTest::newRow("a file shared in a family space names the family")
            << Target::familyFile << "" << 0 << noDay << true
            << json("{'target_type':'file','target_id':%1,'allow_download':true,'family_id':41}");
        QTest::newRow("a file of the personal space") << Target::personalFile << "" << 0 << noDay << true
            << json("{'target_type':'file','target_id':%1,'allow_download':true}");
        QTest::newRow("a memory") << Target::memory << "" << 0 << noDay << false
            << json("{'target_type':'memory','target_id':%1,'allow_download':false}");
    }
    void createBodies() {
        QFETCH(Target, kind);
        QFETCH(QString, password);
        QFETCH(int, choice);
        QFETCH(QVariant, customDay);
        QFETCH(bool, allowDownload);
        QFETCH(QByteArray, body);
        CreateShareCubit cubit(cubitDeps());
        const ShareTarget t = target(kind);
        // The chip is chosen now; Create is pressed two minutes later.
        m_clock->advance(120000);
        // The expiry is reckoned inside this call from the clock as it stands now, which is why
        // the clock is moved before it.
        cubit.create(t, password, choice, customDay, allowDownload);
        waitSettled(cubit);
        QCOMPARE(cubit.statusName(), QStringLiteral("success"));
        const QList<StandinRequest> posts = h->requests("POST");
        QCOMPARE(posts.size(), 1);
        // The id isn't known when the table is written, so it is put in place of %1 here, in the
        // row's own copy of the body.
        QCOMPARE(posts.constFirst().body, body.replace("%1", QByteArray::number(t.targetId)));
        QCOMPARE(cubit.state().share->hasPassword, !password.isEmpty());
        QCOMPARE(h->shares().shares.constFirst().password, password);
    }

    void logOfACreate() {
        // The log has gathered the requests of earlier cases, so it is emptied to hold this create
        // alone.
        h->requestLog->clear();
        CreateShareCubit cubit(cubitDeps());
        cubit.create(target(Target::album), QStringLiteral("harbour lights 7"), 0, {}, true);
        waitSettled(cubit);
        QCOMPARE(cubit.statusName(), QStringLiteral("success"));
        const QString log = h->requestLog->join(QLatin1Char('\n'));
        // Shows that the request was logged at all; with an empty log the two checks below would
        // pass without proving anything.
        QVERIFY(log.contains(QStringLiteral("/shares")));
        // The password's words are looked for one by one, so a log that kept just a part of it is
        // caught too. The search minds case, so the album's name "Harbour" would not count as a
        // find.
        QVERIFY(!log.contains(QStringLiteral("harbour")));
        QVERIFY(!log.contains(QStringLiteral("lights")));
    }

    void notices_data() {
        // Not just a label: notices() picks the target and the fault by comparing this text, so a
        // row can't be reworded without changing the branches there.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("notice");
        QTest::newRow("403 for an album") << "album in a family that may not share" << "You don't have permission to share this";
        QTest::newRow("403 for a memory") << "memory in a family that may not share" << "You don't have permission to share this";
        QTest::newRow("400 for a memory") << "memory without files" << "No available photos left in this memory";
        QTest::newRow("404 for a memory") << "unknown memory"
                                          << "This memory is no longer available. Refresh your memories and try again";
        // The same status as the memory row above but the general notice: 400 and 404 have a text
        // of their own for memories only, while 403 reads alike for both.
        QTest::newRow("404 for an album") << "unknown album" << "Couldn't create the link";
        QTest::newRow("400 for an album") << "album answered 400" << "Couldn't create the link";
        QTest::newRow("no status") << "connection dropped" << "Couldn't create the link";
    }
    void notices() {
        QFETCH(QString, refusal);
        QFETCH(QString, notice);
        constexpr qint64 kViewOnly = 43;
        const qint64 viewSpace = h->joinFamily(kViewOnly, QStringLiteral("member_view"));
        ShareTarget t;
        // The longer beginning keeps this branch apart from "album answered 400", which must reach
        // the last one.
        if (refusal.startsWith(u"album in")) {
            AlbumEntity album;
            album.id = h->addAlbum(QStringLiteral("Theirs"), kViewOnly);
            t = ShareTarget::album(album);
        } else if (refusal.startsWith(u"memory")) {
            MemoryEntity memory;
            StandinMemory m;
            m.title = QStringLiteral("Garden");
            // The memory in the family is refused for the role. The other lies in the personal
            // space, where the role is no hindrance, and is added with 0 files, so the lack of
            // photos is what the server answers about.
            memory.id = refusal.startsWith(u"memory in") ? h->addMemory(viewSpace, m) : h->addMemory(h->personalSpace(), m, 0);
            t = ShareTarget::memory(memory, QStringLiteral("Garden"));
        } else if (refusal == u"unknown memory") {
            MemoryEntity memory;
            memory.id = 987654;
            t = ShareTarget::memory(memory, QStringLiteral("Gone"));
        } else {
            AlbumEntity album;
            // The two rows with a fault share the real album, which would succeed by itself, so
            // the fault alone decides their outcome.
            album.id = refusal == u"unknown album" ? 987654 : m_albumId;
            t = ShareTarget::album(album);
        }
        if (refusal == u"album answered 400")
            h->server->setFault(QStringLiteral("/shares"), StandinFault{.status = 400, .body = json("{'error_code':'VALIDATION_FAILED'}"), .method = "POST"});
        if (refusal == u"connection dropped")
            h->server->setFault(QStringLiteral("/shares"), StandinFault{.dropConnection = true, .method = "POST"});

        CreateShareCubit cubit(cubitDeps());
        cubit.create(t, QString(), 0, {}, true);
        waitSettled(cubit);
        QCOMPARE(cubit.statusName(), QStringLiteral("failure"));
        QCOMPARE(cubit.failureNotice(m_english.get()), notice);
        // A refused create must leave no link behind on the server.
        QVERIFY(h->shares().shares.isEmpty());
        // Back to the form: nothing of the failure stays but its status.
        cubit.backToForm();
        QCOMPARE(cubit.statusName(), QStringLiteral("form"));
        QVERIFY(cubit.errorMessage().isEmpty());
    }

    void revokingOneLinkTwiceAtOnce() {
        StandinShare one;
        one.space = h->personalSpace();
        one.ownerId = h->accountId;
        one.targetType = QStringLiteral("album");
        one.targetId = m_albumId;
        // The two links differ in nothing but the id the store gives them, so the row left at the
        // end can be told by its id alone.
        const qint64 id = h->shares().add(one).id;
        h->shares().add(one);
        SharesBloc bloc(std::nullopt, blocDeps());
        await(bloc.load());
        QCOMPARE(bloc.itemsModel()->count(), 2);
        QStringList notices;
        int seen = 0;
        // The signal comes for other changes of state too, and the bloc keeps just the latest
        // message. A message is therefore noted only when the counter has moved, which gives one
        // entry for each notice.
        connect(&bloc, &SharesBloc::stateChanged, this, [&] {
            if (bloc.toastCounter() != seen) {
                seen = bloc.toastCounter();
                notices << bloc.toastMessage();
            }
        });
        // Both in flight before either answer.
        bloc.deleteShare(double(id), QStringLiteral("Link deleted"), QStringLiteral("Couldn't delete the link"));
        // The case doesn't go back to the event loop between the two calls, so no answer can be
        // handled before the second request is made.
        bloc.deleteShare(double(id), QStringLiteral("Link deleted"), QStringLiteral("Couldn't delete the link"));
        QTRY_COMPARE_WITH_TIMEOUT(bloc.toastCounter(), 2, 10000);
        // Which answer comes first isn't fixed, so the notices are compared in sorted order.
        notices.sort();
        QCOMPARE(notices, (QStringList{"Couldn't delete the link", "Link deleted"}));
        // The deletion that was refused must not bring the row back, nor take the other link with
        // it.
        QCOMPARE(bloc.itemsModel()->count(), 1);
        QVERIFY(bloc.state().items.constFirst().share.id != id);
        // Both calls went to the server; the second wasn't dropped on the client.
        QCOMPARE(h->requests("DELETE", QStringLiteral("/shares/%1").arg(id)).size(), 2);
    }

    void linksFiledUnderTheSpaceOfTheRequest() {
        // A file link made in the family is the family's; a family memory shared without a family id
        // is found all the same and filed under the personal space.
        StandinMemory m;
        m.title = QStringLiteral("Harbour days");
        MemoryEntity memory;
        memory.id = h->addMemory(StandinMediaStore::familySpace(kFamilyId), m);
        CreateShareCubit fileCubit(cubitDeps());
        fileCubit.create(target(Target::familyFile), QString(), 0, {}, true);
        // The first create has ended before the second starts, so the links are made one after the
        // other.
        waitSettled(fileCubit);
        CreateShareCubit memoryCubit(cubitDeps());
        memoryCubit.create(ShareTarget::memory(memory, QStringLiteral("Harbour days")), QString(), 0, {}, true);
        waitSettled(memoryCubit);
        QCOMPARE(fileCubit.statusName(), QStringLiteral("success"));
        QCOMPARE(memoryCubit.statusName(), QStringLiteral("success"));

        SharesBloc family(kFamilyId, blocDeps());
        await(family.load());
        SharesBloc personal(std::nullopt, blocDeps());
        await(personal.load());
        QCOMPARE(family.itemsModel()->count(), 1);
        QCOMPARE(family.state().items.constFirst().share.kind, ShareTargetType::file);
        QCOMPARE(personal.itemsModel()->count(), 1);
        const ShareListItem& shared = personal.state().items.constFirst();
        QCOMPARE(shared.share.kind, ShareTargetType::memory);
        // The title isn't part of what create sends, so the text found here is the one the server
        // took from the memory.
        QCOMPARE(shared.title, std::optional<QString>(QStringLiteral("Harbour days")));
        // Unguessable public ids, and the address built from one.
        const QString publicId = shared.share.publicId;
        QCOMPARE(publicId.size(), 22);
        QVERIFY(publicId != family.state().items.constFirst().share.publicId);
        QCOMPARE(shared.share.shareUrl, h->server->baseUrl().toString() + QStringLiteral("/s/") + publicId);
    }
};

int main(int argc, char** argv) {
    // The custom days are reckoned in a zone with a change to summer time.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read TZ again. It has to come before any local time is worked out, since
    // the expected seconds of the custom days hold for this zone alone.
    tzset();
    QCoreApplication app(argc, argv);
    TestSharesClient test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shares_client.moc"
