// What the links screens decide without a server: which memory link addresses reach the browser,
// the title a viewer file is shared under, what each target factory takes from its record, and the
// links model's row changes.
#include "fake_platform_services.h"

#include "presentation/shares/file_share_flow.h"
#include "presentation/shares/share_links.h"
#include "presentation/shares/share_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {
// An opener that follows the rule and still fails to launch (no browser, xdg-open failing).
class FailingUrlOpener : public FakeUrlOpener {
public:
    // The base class runs first and records the address as opened or refused; only the result is
    // replaced. The test can thus still see what was handed on although the launch failed.
    bool open(const QUrl& url) override {
        FakeUrlOpener::open(url);
        return false;
    }
};

// Builds a row through the same conversion from a share record that the app's own code offers.
// Without a title the record keeps its default one, so item(2) differs from item(1, "One") in both
// id and title.
ShareListItem item(qint64 id, const char* title = nullptr) {
    ShareEntity share;
    share.id = id;
    if (title)
        share.title = QString::fromLatin1(title);
    return ShareListItem::of(share);
}
} // namespace

class TestShareLinks : public QObject {
    Q_OBJECT

private slots:
    // Three groups of rows. Empty, blank and unparsable texts never reach the opener. A file
    // address, another scheme and an address without a host reach it and are refused. Proper http
    // and https addresses are opened, and in the last row the launch itself fails, which has to
    // come back as false.
    void openingMemoryLinks_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("launchFails");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("handedOn"); // what reached the opener; "" nothing
        QTest::newRow("empty") << "" << false << false << "";
        QTest::newRow("blanks only") << "   " << false << false << "";
        QTest::newRow("does not parse") << "http://exa mple.com/s/x" << false << false << "";
        QTest::newRow("a file address") << "file:///etc/passwd" << false << false << "file:///etc/passwd";
        QTest::newRow("another scheme") << "javascript:alert(1)" << false << false << "javascript:alert(1)";
        QTest::newRow("no host") << "https:///s/abc" << false << false << "https:///s/abc";
        QTest::newRow("http") << "http://links.example/s/abc" << false << true << "http://links.example/s/abc";
        QTest::newRow("https") << "https://links.example/s/abc" << false << true << "https://links.example/s/abc";
        QTest::newRow("the opener fails") << "https://links.example/s/abc" << true << false
                                          << "https://links.example/s/abc";
    }
    void openingMemoryLinks() {
        QFETCH(QString, url);
        QFETCH(bool, launchFails);
        QFETCH(bool, opened);
        QFETCH(QString, handedOn);
        FakeUrlOpener plain;
        FailingUrlOpener failing;
        // The reference has the base type, but open() is virtual, so the failing version still
        // runs.
        FakeUrlOpener& opener = launchFails ? failing : plain;
        QCOMPARE(ShareLinks::open(opener, url), opened);
        const QList<QUrl> reached = opener.opened + opener.refused;
        QCOMPARE(reached.isEmpty() ? QString() : reached.constFirst().toString(), handedOn);
        // Only http and https addresses with a host are ever handed to the system.
        if (!launchFails)
            QCOMPARE(plain.opened.size(), opened ? 1 : 0);
    }

    // The title is the day in the order and month names of the given language, without the time: 5
    // July 2023, 14:30 becomes "5 Jul 2023" in English. Without a date the fallback text is used.
    void fileTitles_data() {
        QTest::addColumn<QDateTime>("shotAt");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << QDateTime(QDate(2023, 7, 5), QTime(14, 30)) << "en" << "5 Jul 2023";
        QTest::newRow("German") << QDateTime(QDate(2023, 3, 15), QTime(9, 0)) << "de" << "15 März 2023";
        QTest::newRow("French") << QDateTime(QDate(2023, 12, 1), QTime(9, 0)) << "fr" << "1 déc. 2023";
        QTest::newRow("undated") << QDateTime() << "en" << "File";
    }
    void fileTitles() {
        QFETCH(QDateTime, shotAt);
        QFETCH(QString, language);
        QFETCH(QString, title);
        MediaFileEntity file;
        // An invalid date leaves the field unset, which is the undated file the last row stands
        // for.
        if (shotAt.isValid())
            file.shotAt = shotAt;
        QCOMPARE(FileShareFlow::titleFor(file, QLocale(language), QStringLiteral("File")), title);
    }

    // Each record is changed step by step and converted again, so every check shows what one field
    // contributes to the target.
    void targets() {
        AlbumEntity album;
        album.id = 7;
        album.name = QStringLiteral("Harbour");
        album.itemCount = 12;
        album.familyId = 3;
        album.coverThumbUrls = {QStringLiteral("http://s/a.jpg"), QStringLiteral("http://s/b.jpg")};
        const ShareTarget fromAlbum = ShareTarget::album(album);
        // The first of the two thumbnails becomes the cover; with none the cover is left unset
        // instead of being an empty text.
        QCOMPARE(fromAlbum.coverThumbUrl, std::optional<QString>(QStringLiteral("http://s/a.jpg")));
        QCOMPARE(fromAlbum.itemCount, std::optional<qint64>(12));
        QCOMPARE(fromAlbum.familyId, std::nullopt); // albums are shared without a family id
        album.coverThumbUrls.clear();
        QCOMPARE(ShareTarget::album(album).coverThumbUrl, std::nullopt);

        // The thumbnail address contains the id, so the expected address tells which file was
        // picked as the cover.
        const auto media = [](qint64 id) {
            auto file = std::make_shared<MediaFileEntity>();
            file->id = id;
            file->thumbUrl = MediaUrl(QStringLiteral("http://s/gallery/thumb/%1").arg(id));
            return MediaFilePtr(file);
        };
        MemoryEntity memory;
        memory.id = 9;
        // No cover is set yet, so the first file stands in for it. Once file 2 is set as the cover
        // below, it takes precedence over file 1.
        memory.files = {media(1), media(2)};
        QCOMPARE(ShareTarget::memory(memory, QStringLiteral("M")).coverThumbUrl,
                 std::optional<QString>(QStringLiteral("http://s/gallery/thumb/1")));
        memory.cover = media(2);
        const ShareTarget fromMemory = ShareTarget::memory(memory, QStringLiteral("On this day"));
        QCOMPARE(fromMemory.coverThumbUrl, std::optional<QString>(QStringLiteral("http://s/gallery/thumb/2")));
        QCOMPARE(fromMemory.itemCount, std::optional<qint64>(2));
        QCOMPARE(fromMemory.title, QStringLiteral("On this day"));
        memory.cover = nullptr;
        memory.files.clear();
        QCOMPARE(ShareTarget::memory(memory, QStringLiteral("M")).coverThumbUrl, std::nullopt);
        // An empty memory still has a count, 0, while a single file further down has no count at
        // all.
        QCOMPARE(ShareTarget::memory(memory, QStringLiteral("M")).itemCount, std::optional<qint64>(0));

        // The family id is passed in by the caller here and carried over unchanged, unlike for an
        // album.
        const ShareTarget fromFile = ShareTarget::file(*media(5), QStringLiteral("5 Jul 2023"), 4);
        QCOMPARE(fromFile.familyId, std::optional<qint64>(4));
        QCOMPARE(fromFile.itemCount, std::nullopt);
    }

    // setItems is given the complete new list each time, and the model works out whether that is
    // one added row, one removed row or a new list. The spies are never cleared, so their counts
    // add up over the whole test.
    void modelRows() {
        ShareListModel model;
        // Watches the model during all the changes and reports row signals that do not fit its
        // contents as test failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setItems({item(1, "One"), item(2), item(3)});
        QCOMPARE(reset.size(), 1);
        // A made link in front moves one row.
        model.setItems({item(4, "New"), item(1, "One"), item(2), item(3)});
        QCOMPARE(inserted.size(), 1);
        // The arguments of rowsInserted are the parent, the first row and the last row, so index 1
        // is the row where the insertion began.
        QCOMPARE(inserted.constFirst().at(1).toInt(), 0);
        // A deleted one leaves its own row.
        model.setItems({item(4, "New"), item(1, "One"), item(3)});
        QCOMPARE(removed.size(), 1);
        // The list was 4, 1, 2, 3 before the change, so the link with id 2 sat in row 2.
        QCOMPARE(removed.constFirst().at(1).toInt(), 2);
        // Still the one reset from the first fill: neither the insertion nor the removal rebuilt
        // the list, which would cost a view its scroll position.
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.data(model.index(0), ShareListModel::TitleRole).toString(), QStringLiteral("New"));
        // After the removal the ids are 4, 1, 3, so row 2 now belongs to id 3. The role is read as
        // a double, the number type of QML.
        QCOMPARE(model.data(model.index(2), ShareListModel::ShareIdRole).toDouble(), 3.0);
        // Anything else is a new list.
        model.setItems({item(9)});
        QCOMPARE(reset.size(), 2);
        QCOMPARE(model.count(), 1);
    }
};

// Nothing here draws, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestShareLinks)
#include "tst_share_links.moc"
