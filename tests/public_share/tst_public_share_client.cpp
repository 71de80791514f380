// The public link client over the real public HTTP client against the stand-in: the strict reader,
// the password carried into the item addresses, the record the grid and the viewer take, the
// failures of the endpoint, and the public id kept to one path segment.
#include "public_share_standin_harness.h"

#include "core/error/make_request.h"
#include "core/network/url_privacy.h"

#include <QtTest>

namespace {
// JSON written with single quotes, as the tables read best.
QByteArray json(const char* text) {
    // Replaces each single quote, so a table text cannot hold an apostrophe as part of a value.
    return QByteArray(text).replace('\'', '"');
}

// One line per answer: the flag and each item, or the failure.
QString describe(const Result<PublicShareEntity>& result) {
    // A failure that came without an HTTP status prints "status=none", which keeps an unreadable
    // 200 answer apart from an error status sent by the server.
    if (!result.ok())
        return QStringLiteral("failure: %1 status=%2")
            .arg(result.failure().message,
                 result.failure().statusCode ? QString::number(*result.failure().statusCode) : QStringLiteral("none"));
    QStringList items;
    // An item prints as id:type:WxH:seconds:date:'thumb':original, with "-" for a missing date or
    // original. The two addresses go in through one arg() call, which fills both places in a
    // single pass; chained calls would take a "%20" inside the first address for another place
    // marker.
    for (const PublicShareItemEntity& item : result.value().items)
        items << QStringLiteral("%1:%2:%3x%4:%5s:%6:'%7':%8")
                     .arg(item.id)
                     .arg(item.fileType)
                     .arg(item.width)
                     .arg(item.height)
                     .arg(item.durationSec)
                     .arg(item.shotAt ? item.shotAt->toUTC().toString(Qt::ISODate) : QStringLiteral("-"))
                     .arg(item.thumbUrl, item.originalUrl.value_or(QStringLiteral("-")));
    return QStringLiteral("download=%1 items=[%2]")
        .arg(result.value().allowDownload ? "true" : "false", items.join(QLatin1Char(' ')));
}
} // namespace

// Each test function, and each data row of those that need a server, builds its own harness, so no
// link, scripted answer or logged request carries over from one row to the next.
class TestPublicShareClient : public QObject {
    Q_OBJECT

private slots:
    void readsTheAnswer_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing: the defaults") << json("{}") << "download=false items=[]";
        // An empty object is a valid item: id 0, type "image", zero sizes and duration, an empty
        // thumbnail address and no date or original.
        QTest::newRow("an item of defaults") << json("{'items':[{}]}") << "download=false items=[0:image:0x0:0s:-:'':-]";
        // Id and sizes lose their fraction (7.9 gives 7, 640.7 gives 640), unlike the duration,
        // which the rows below show to be rounded. The extra keys public_id, target_type and
        // has_password must not disturb the reading.
        QTest::newRow("numbers truncated, kept keys")
            << json("{'public_id':'p','target_type':'album','allow_download':true,'has_password':false,'items':"
                    "[{'id':7.9,'public_id':'m','file_type':'video','width':640.7,'height':480,'duration_sec':7,"
                    "'shot_at':'2024-05-01T10:00:00Z','thumb_url':'http://h/t/7','original_url':'http://h/o/7'}]}")
            << "download=true items=[7:video:640x480:7s:2024-05-01T10:00:00Z:'http://h/t/7':http://h/o/7]";
        QTest::newRow("2.5 s rounds up") << json("{'items':[{'duration_sec':2.5}]}") << "download=false items=[0:image:0x0:3s:-:'':-]";
        // Halves move away from zero on both sides, so -2.5 gives -3 and not -2; a plain "add 0.5
        // and cut" would fail here.
        QTest::newRow("-2.5 s rounds away from zero")
            << json("{'items':[{'duration_sec':-2.5}]}") << "download=false items=[0:image:0x0:-3s:-:'':-]";
        QTest::newRow("2.4 s rounds down") << json("{'items':[{'duration_sec':2.4}]}") << "download=false items=[0:image:0x0:2s:-:'':-]";
        // A date text that cannot be parsed costs only the date, while a value of the wrong JSON
        // type, as in the rows further down, fails the whole answer.
        QTest::newRow("an unparsable shot_at: no date")
            << json("{'items':[{'shot_at':'last summer'}]}") << "download=false items=[0:image:0x0:0s:-:'':-]";
        QTest::newRow("nulls are missing values")
            << json("{'allow_download':null,'items':[{'thumb_url':null,'shot_at':null}]}") << "download=false items=[0:image:0x0:0s:-:'':-]";
        QTest::newRow("items null") << json("{'items':null}") << "download=false items=[]";
        // One wrong type anywhere rejects the whole answer instead of dropping the item. The
        // status is "none" although the server answered 200, because the failure arises while
        // reading the body and not from the HTTP exchange.
        const QString unreadable = QStringLiteral("failure: Unexpected error occurred status=none");
        QTest::newRow("a text where a number belongs") << json("{'items':[{'width':'640'}]}") << unreadable;
        QTest::newRow("a text for the duration") << json("{'items':[{'duration_sec':'2.5'}]}") << unreadable;
        QTest::newRow("a number for the thumbnail") << json("{'items':[{'thumb_url':42}]}") << unreadable;
        QTest::newRow("a text for the download flag") << json("{'allow_download':'yes'}") << unreadable;
        QTest::newRow("a number for the public id") << json("{'public_id':5}") << unreadable;
        QTest::newRow("an object for the items") << json("{'items':{}}") << unreadable;
        QTest::newRow("an item that is no object") << json("{'items':[3]}") << unreadable;
        QTest::newRow("a list for the body") << json("[]") << unreadable;
        QTest::newRow("no body at all") << QByteArray() << unreadable;
    }
    void readsTheAnswer() {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        PublicShareStandinHarness h;
        // Scripts the body for the open link, so the row tests the reader alone and the library
        // behind the link plays no part.
        h.answer(h.openLink, 200, body);
        // Fetched without a password, so the addresses in the expected text are exactly those of
        // the body.
        QCOMPARE(describe(await(h.repository->getShare(h.openLink, std::nullopt))), expected);
    }

    void carriesThePasswordIntoAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        // The trailing blank belongs to the password and must survive as a final %20; trimming it
        // would lock the visitor out of the thumbnails.
        QTest::newRow("blanks encoded") << "http://h/t/1" << "sea view " << "http://h/t/1?pw=sea%20view%20";
        QTest::newRow("an existing pw replaced") << "http://h/t/1?size=256&pw=old" << "new" << "http://h/t/1?size=256&pw=new";
        // The repeated name keeps its first position but takes the last value: a=1 and a=3 become
        // a=3 ahead of b. The encoded ampersand in b stays encoded, otherwise "y" would turn into
        // a parameter of its own, and pw goes to the end.
        QTest::newRow("other names kept, once each, with their last value")
            << "http://h/t/1?a=1&b=x%26y&a=3" << "p" << "http://h/t/1?a=3&b=x%26y&pw=p";
        // A bare "+" could be read back as a blank, "&" would end the value, "#" would start the
        // fragment and "%" an escape, so all four have to be encoded.
        QTest::newRow("query delimiters stay in the value")
            << "http://h/t/1" << "a+b&c=d#e%" << "http://h/t/1?pw=a%2Bb%26c%3Dd%23e%25";
        QTest::newRow("beyond ASCII") << "http://h/t/1" << "pässwört" << "http://h/t/1?pw=p%C3%A4ssw%C3%B6rt";
        // With no password the address is returned untouched, even a pw it already holds and the
        // order of its parameters.
        QTest::newRow("no password: as sent") << "http://h/t/1?pw=old&size=9" << "" << "http://h/t/1?pw=old&size=9";
        // An empty address has to stay empty; "?pw=secret" alone would look like an address to
        // whoever tests for a missing thumbnail.
        QTest::newRow("no address: none") << "" << "secret" << "";
    }
    void carriesThePasswordIntoAddresses() {
        QFETCH(QString, url);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        QCOMPARE(UrlPrivacy::withPassword(url, password), expected);
        // Neither the cache key nor the log line keeps it.
        QVERIFY(password.isEmpty() || !UrlPrivacy::withoutPassword(QUrl(expected)).toString().contains(QStringLiteral("pw=")));
    }

    void makesTheSharedMediaRecord_data() {
        QTest::addColumn<std::optional<QString>>("original");
        QTest::addColumn<QString>("fileUrl");
        QTest::newRow("the original is the file") << std::optional<QString>(QStringLiteral("http://h/o/3")) << "http://h/o/3";
        // Without an original the record still needs a file to show, so the thumbnail address
        // fills both places.
        QTest::newRow("no original: the thumbnail") << std::optional<QString>() << "http://h/t/3";
    }
    void makesTheSharedMediaRecord() {
        QFETCH(std::optional<QString>, original);
        QFETCH(QString, fileUrl);
        // Built by hand rather than fetched, so the conversion is tested without any server.
        PublicShareItemEntity item;
        item.id = 3;
        item.fileType = QStringLiteral("video");
        item.width = 1920;
        item.height = 1080;
        item.durationSec = 12;
        item.shotAt = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
        item.thumbUrl = QStringLiteral("http://h/t/3");
        item.originalUrl = original;
        const MediaFilePtr file = item.toMediaFileEntity();
        QCOMPARE(file->fileUrl.text(), fileUrl);
        QCOMPARE(file->thumbUrl.text(), QStringLiteral("http://h/t/3"));
        QVERIFY(file->isVideo());
        QCOMPARE(file->durationSec, 12);
        QCOMPARE(file->shotAt, item.shotAt);
        // What the public answer has no value for must stay unset, and the editing rights must
        // stay off; the viewer is handed this same record type.
        QVERIFY(!file->hlsUrl && !file->photoUrl && !file->clipUrl && !file->albumId && !file->stackId);
        QVERIFY(!file->isFavorite && !file->canEdit && !file->canEditLocation && !file->hasEdits);
        // A lone item counts as a stack of one, not zero, while its stack id stays empty.
        QCOMPARE(file->stackCount, 1);
        QVERIFY(file->fileHash.isEmpty());
    }

    // The endpoint's answers as the repository reports them.
    void reportsTheEndpoint() {
        PublicShareStandinHarness h;
        // Repository calls come back as a Result holding a share or a failure, so the checks below
        // need no exception handling; the direct client calls further down do.
        const auto fetch = [&](const QString& id, std::optional<QString> password) {
            return await(h.repository->getShare(id, std::move(password)));
        };
        // Without the password, with a wrong one, with an empty one (sent as none): 401 and the layer's text.
        for (const std::optional<QString>& password : {std::optional<QString>(), std::optional<QString>(QStringLiteral("sea view")),
                                                       std::optional<QString>(QString())}) {
            const Result<PublicShareEntity> result = fetch(h.protectedLink, password);
            QVERIFY(!result.ok());
            QCOMPARE(result.failure().statusCode, 401);
            QVERIFY(!result.failure().message.isEmpty());
            // The text must come from the handling of the 401 and not be the catch-all message
            // that unreadable bodies produce.
            QVERIFY(result.failure().message != kUnexpectedError);
            QVERIFY(!result.failure().errorCode && result.failure().stackTrace.isEmpty());
        }
        // Three attempts make three requests, in the order of the list above, so index 0 is the
        // missing password and index 2 the empty one.
        const QList<StandinRequest> asked = h.server->requestsTo(h.pathOf(h.protectedLink));
        QCOMPARE(asked.size(), 3);
        QVERIFY(!asked.at(0).query.hasQueryItem(QStringLiteral("pw")));
        QVERIFY(!asked.at(2).query.hasQueryItem(QStringLiteral("pw")));

        // The right password, blank and all: the items, their addresses carrying it.
        const qint64 viewsBefore = h.shares().byPublicId(h.protectedLink)->viewCount;
        const Result<PublicShareEntity> shown = fetch(h.protectedLink, PublicShareStandinHarness::kPassword);
        QVERIFY2(shown.ok(), qPrintable(describe(shown)));
        // Four photos and two videos are what the harness put into the album.
        QCOMPARE(shown.value().photoCount(), 4);
        QCOMPARE(shown.value().videoCount(), 2);
        QCOMPARE(h.shares().byPublicId(h.protectedLink)->viewCount, viewsBefore + 1);
        for (const PublicShareItemEntity& item : shown.value().items) {
            // The ending is compared in its encoded form: "sea view " has two blanks and so gives
            // two %20, the last one at the very end of the address.
            QVERIFY2(item.thumbUrl.endsWith(QStringLiteral("/thumb?pw=sea%20view%20")), qPrintable(item.thumbUrl));
            QVERIFY(item.originalUrl && item.originalUrl->endsWith(QStringLiteral("/original?pw=sea%20view%20")));
        }
        // The thumbnail answers with the password only, whatever token comes along.
        const QString thumb = shown.value().items.constFirst().thumbUrl;
        HttpRequest withPw = HttpRequest::to("GET", thumb);
        withPw.responseType = HttpResponseType::Bytes;
        QCOMPARE(await(h.client->send(withPw)).statusCode, 200);
        // Tried first without and then with the account's token: both must give 401, since the
        // token of the link's owner is no substitute for the password.
        for (const bool token : {false, true}) {
            HttpRequest without = HttpRequest::to("GET", UrlPrivacy::withoutPassword(QUrl(thumb)).toString());
            without.responseType = HttpResponseType::Bytes;
            if (token)
                without.headers.append({"Authorization", "Bearer " + await(h.tokens->getAuthToken()).value_or(QString()).toUtf8()});
            // The client reports an error status by throwing, so getting past the send means that
            // the picture was served.
            try {
                await(h.client->send(without));
                QFAIL("a thumbnail without the password was served");
            } catch (const TransportError& error) {
                QCOMPARE(error.statusCode(), 401);
            }
        }

        // Unknown, deleted and expired links: 404.
        StandinShare& expired = h.addLink(QStringLiteral("album"), h.albumId);
        expired.expiresAt = QDateTime::currentSecsSinceEpoch() - 60;
        const QString expiredId = expired.publicId;
        const QString deleted = h.addLink(QStringLiteral("album"), h.albumId).publicId;
        // Removal takes the numeric id, so the share is looked up by its public id first.
        h.shares().remove(h.shares().byPublicId(deleted)->id);
        // All three must give the same status, so a visitor cannot tell an unknown link from one
        // that once existed.
        for (const QString& id : {QStringLiteral("nosuchlink"), deleted, expiredId}) {
            const Result<PublicShareEntity> result = fetch(id, std::nullopt);
            QVERIFY(!result.ok());
            QCOMPARE(result.failure().statusCode, 404);
        }

        // No request to the endpoint carried the session; the log masks the password.
        for (const StandinRequest& r : h.server->requests())
            if (r.path.startsWith(QLatin1String("/public/share/")))
                QVERIFY(!r.hasHeader("Authorization"));
        const QString log = h.requestLog->join(QLatin1Char('\n'));
        // Checked before the search for traces: without a masked entry in the log, the absence of
        // the password would prove nothing.
        QVERIFY(log.contains(QStringLiteral("pw=*****")));
        // The password's core as typed, percent-encoded and form-encoded with a plus; the trailing
        // blank is left off so that a trimmed copy is found too.
        for (const char* trace : {"sea view", "sea%20view", "sea+view"})
            QVERIFY2(!log.contains(QLatin1String(trace)), trace);
    }

    // Whatever an id holds, it reaches the stand-in as the one segment after "/public/share/"; a dot
    // segment, which no address can carry as such, is sent nowhere.
    void keepsThePublicIdToOneSegment_data() {
        QTest::addColumn<QString>("publicId");
        QTest::addColumn<bool>("sent");
        // If the id were pasted in raw, the slash would start a second segment and "?pw=x" would
        // become a query; the test also checks that the request has no pw.
        QTest::newRow("a slash and a question mark") << "a/b?pw=x" << true;
        QTest::newRow("a hash") << "a#b" << true;
        QTest::newRow("dots and a slash") << "../shares" << true;
        // The percent sign itself needs encoding here. Left alone, "a%2Fb" would be decoded to
        // "a/b" on arrival and miss the link registered under the literal text.
        QTest::newRow("an encoded slash") << "a%2Fb" << true;
        QTest::newRow("a blank and a plus") << "a b+c" << true;
        // Dots are special only when they make up the whole segment, so this id is sent as usual.
        QTest::newRow("dots inside") << "a..b" << true;
        QTest::newRow("two dots") << ".." << false;
        QTest::newRow("a dot") << "." << false;
        QTest::newRow("nothing") << "" << false;
    }
    void keepsThePublicIdToOneSegment() {
        QFETCH(QString, publicId);
        QFETCH(bool, sent);
        PublicShareStandinHarness h;
        // Takes the open link's photo as the target, so the link with the odd id has one real item
        // to return.
        const qint64 id = h.shares().byPublicId(h.openLink)->targetId;
        // The ids "." and ".." are registered as well, so their failure below cannot be put down
        // to a missing link. The empty id is skipped because addLink takes it for "no id given".
        if (!publicId.isEmpty())
            h.addLink(QStringLiteral("file"), id, {}, publicId);
        const Result<PublicShareEntity> result = await(h.repository->getShare(publicId, std::nullopt));
        if (!sent) {
            // The message is taken from the result itself, so this pins only that it is a failure
            // without an HTTP status.
            QCOMPARE(describe(result), QStringLiteral("failure: %1 status=none").arg(result.failure().message));
            // Holds because the harness fills the stores directly and sends no request while it
            // sets up.
            QVERIFY(h.server->requests().isEmpty());
            return;
        }
        QVERIFY2(result.ok(), qPrintable(describe(result)));
        // An ok result with one item shows that the server found the link under the exact id,
        // whatever characters it holds.
        QCOMPARE(result.value().items.size(), 1);
        QCOMPARE(h.server->requests().size(), 1);
        QVERIFY(!h.server->requests().constFirst().query.hasQueryItem(QStringLiteral("pw")));
    }
};

// Runs on a plain core application, so no display is needed.
QTEST_GUILESS_MAIN(TestPublicShareClient)
#include "tst_public_share_client.moc"
