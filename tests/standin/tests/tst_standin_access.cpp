/*
 * Checks which callers may read, change or upload media, by sending the same requests under
 * different tokens and family roles. Data is put straight into the server's stores, the requests
 * then go over HTTP, and the stores are read again to see whether a change took effect. The
 * table-driven tests build a new bench for each row, so no row depends on what an earlier one left
 * behind. The last test covers the roles catalogue and the switch that turns it off.
 */
#include "standin_bench.h"

#include "standin_families.h"
#include "standin_media_store.h"

#include <QJsonArray>
#include <QtTest>

namespace {
qint64 shot(int y, int m, int d) {
    // Noon UTC keeps the calendar date the same in time zones less than 12 hours away. For
    // example, 2024-01-05 gives 1704456000.
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
}
} // namespace

// The stand-in checks the token and the caller's rights where the server does.
class TestStandinAccess : public QObject {
    Q_OBJECT
private slots:
    void othersMediaReadAsMissing_data() {
        QTest::addColumn<QString>("path");
        // The "%1" is filled with the id of the photo once the test has added it, since the id is
        // not known when the rows are built.
        QTest::newRow("thumbnail") << QStringLiteral("/gallery/thumb/%1");
        QTest::newRow("original") << QStringLiteral("/media/%1/original");
        QTest::newRow("sized photo") << QStringLiteral("/media/%1/photo?w=100&h=100&dpr=1.0");
        QTest::newRow("download") << QStringLiteral("/media/%1/download");
    }
    void othersMediaReadAsMissing() {
        QFETCH(QString, path);
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        StandinMediaRecord photo;
        photo.shotAtSecs = shot(2024, 1, 5);
        const qint64 id = media.addMedia(media.personalSpace(b.accountId), photo);
        const auto [otherId, otherToken] = b.signUp(QStringLiteral("bo"));
        Q_UNUSED(otherId);
        // The owner's 200 comes first: it proves that the id and the path are good, so the 404
        // below can only come from who is asking.
        QCOMPARE(b.get(path.arg(id)).status, 200);
        QCOMPARE(b.get(path.arg(id), {}, otherToken).status, 404);
        // An unknown token is answered 401, not 404: the caller is not recognised at all, whereas
        // the other account is recognised but has no claim to the photo.
        QCOMPARE(b.get(path.arg(id), {}, QStringLiteral("not-a-token")).status, 401);
        // Nor does the other account see it in its gallery or change it.
        const QJsonObject list{
            {QStringLiteral("page"), 1}, {QStringLiteral("per_page"), 100}, {QStringLiteral("type"), 0}};
        // The second account has no media of its own, so a total above 0 would mean that the first
        // account's photo had leaked into its list.
        QCOMPARE(b.post(QStringLiteral("/gallery/list"), list, otherToken)
                     .object()
                     .value(QStringLiteral("pagination"))
                     .toObject()
                     .value(QStringLiteral("total"))
                     .toInt(),
                 0);
        QCOMPARE(b.post(QStringLiteral("/gallery/file/favorite"),
                        {{QStringLiteral("file_id"), id}, {QStringLiteral("is_favorite"), true}}, otherToken)
                     .status,
                 404);
        // The status alone would not show a change made before the refusal, so the record itself
        // is read.
        QVERIFY(!media.find(id)->favorite);
    }

    void familyRolesDecide_data() {
        QTest::addColumn<QString>("role");       // the caller's role; empty: not a member
        QTest::addColumn<int>("listStatus");     // the family's gallery page
        QTest::addColumn<int>("favoriteStatus"); // marking a family medium as favourite
        QTest::addColumn<int>("hideStatus");     // hiding it
        QTest::addColumn<int>("uploadStatus");   // uploading a photo into the family
        // An outsider gets 404 throughout, as if the family and its media did not exist. A viewer
        // gets 403 for what the role does not allow, because a member may know that they are
        // there.
        QTest::newRow("not a member") << QString() << 404 << 404 << 404 << 404;
        QTest::newRow("viewer") << QStringLiteral("member_view") << 200 << 200 << 403 << 403;
        QTest::newRow("editor") << QStringLiteral("editor") << 200 << 200 << 200 << 200;
        QTest::newRow("owner") << QStringLiteral("owner") << 200 << 200 << 200 << 200;
    }
    void familyRolesDecide() {
        QFETCH(QString, role);
        QFETCH(int, listStatus);
        QFETCH(int, favoriteStatus);
        QFETCH(int, hideStatus);
        QFETCH(int, uploadStatus);
        StandinBench b;
        auto& families = b.server.state<StandinFamiliesStore>();
        StandinFamily& family = families.addFamily(QStringLiteral("Harbour House"), 900001);
        // With an empty role the family and its media still exist, but the caller is not added to
        // it. That makes the 404s a matter of membership and not of missing data.
        if (!role.isEmpty())
            families.addMember(family, b.accountId, role);
        auto& media = b.server.state<StandinMediaStore>();
        media.generate(StandinMediaStore::familySpace(family.id), 20, QDate(2024, 6, 1), 1, 5);
        // The favourite and hide requests name only this id, not the family, so the server has to
        // work out the family and the caller's role from the medium.
        const qint64 id = media.space(StandinMediaStore::familySpace(family.id)).first().id;
        const QString prefix = QStringLiteral("/families/%1").arg(family.id);
        const QJsonObject list{
            {QStringLiteral("page"), 1}, {QStringLiteral("per_page"), 100}, {QStringLiteral("type"), 0}};
        QCOMPARE(b.post(prefix + QStringLiteral("/gallery/list"), list).status, listStatus);
        QCOMPARE(b.post(QStringLiteral("/gallery/file/favorite"),
                        {{QStringLiteral("file_id"), id}, {QStringLiteral("is_favorite"), true}})
                     .status,
                 favoriteStatus);
        QCOMPARE(b.post(QStringLiteral("/gallery/file/hidden"),
                        {{QStringLiteral("file_id"), id}, {QStringLiteral("is_hidden"), true}})
                     .status,
                 hideStatus);
        // Ties the stored flag to the status. For a viewer hideStatus is 403, so the flag must
        // still be false; for an editor it is 200, so it must be true.
        QCOMPARE(media.find(id)->hidden, hideStatus == 200);
        // The upload goes out under the bench's own account, the one given the role above. The
        // bytes need not be a picture: an editor's upload of this text is expected to answer 200.
        const StandinFetched sent = b.upload(QByteArray("not really a photo"), QStringLiteral("IMG_9.jpg"),
                                             QStringLiteral("2024-06-01T08:00:00Z"),
                                             {{QStringLiteral("family_id"), QString::number(family.id)},
                                              {QStringLiteral("target_context"), QStringLiteral("family")}});
        QCOMPARE(sent.status, uploadStatus);
        if (uploadStatus == 200) {
            // A 200 does not say where the file went. Looking up the space of the returned id
            // shows that it landed in the family and not in the caller's personal space.
            const qint64 uploaded = sent.object().value(QStringLiteral("media_file_id")).toInteger();
            QCOMPARE(media.spaceOf(uploaded),
                     std::optional<qint64>(StandinMediaStore::familySpace(family.id)));
        }
    }

    void rolesCatalogueIsServedInEnglish() {
        StandinBench b;
        const StandinFetched roles = b.get(QStringLiteral("/families/roles"));
        QCOMPARE(roles.status, 200);
        const QJsonArray list = roles.object().value(QStringLiteral("roles")).toArray();
        QCOMPARE(list.size(), 5);
        QCOMPARE(list.first().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Owner"));
        // The number of roles is checked exactly, but this is a lower bound, so functions can be
        // added to the catalogue without breaking the test.
        QVERIFY(roles.object().value(QStringLiteral("functions")).toArray().size() >= 19);
        // Tests that need the client's built-in catalogue turn it off.
        b.server.state<StandinFamiliesStore>().serveRoles = false;
        // The same running server answered 200 above, so the switch takes effect without a
        // restart.
        QCOMPARE(b.get(QStringLiteral("/families/roles")).status, 503);
    }
};

// Runs without a display, as only HTTP and the stores are used.
QTEST_GUILESS_MAIN(TestStandinAccess)
#include "tst_standin_access.moc"
