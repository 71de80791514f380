// Each screen that makes a state holder of its own takes it from the locator's row: the application
// started against the stand-in, each screen made in an empty window as its host makes it (a page
// then given its argument, as the navigator does). The row's build count rises by one, the holder is
// of that row's class and made from the screen's argument, and it goes when the screen goes.
#include "../gallery_ui/gallery_app_harness.h"

#include "core/di/service_locator.h"
#include "domain/people/people_entities.h"

#include <QMetaProperty>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The rows look for id 11 in whatever the holders expose: `person.id`, `personId` and, when Ada
// and Bo are handed over together, `targetId`.
const PersonEntity kAda(11, QStringLiteral("Ada"), 3, std::nullopt, std::nullopt);
const PersonEntity kBo(12, QStringLiteral("Bo"), 1, std::nullopt, std::nullopt);
// In a row's `shows`: the holder's property is the screen itself.
const QString kTheScreen = QStringLiteral("<the screen>");

// One case of the test. `name` is the tag it runs under; the other fields say how to make the
// screen, where its holder is found and what that holder must look like.
struct ScreenRow {
    const char* name;
    const char* file; // under presentation/
    QVariantMap properties;
    QVariant argument; // a page's argument; invalid for none
    // Name of the screen's own property through which the holder is read.
    const char* holderProperty;
    // Used twice: to find the locator's row, and to compare with the class name the made holder
    // reports, so both must spell it the same.
    const char* type;
    // An empty `QVariant()` as the expected value means the property must be null. With the map
    // left out, only the class, the build count and the lifetime are checked.
    QVariantMap shows = {}; // the holder's properties ("person.id": a field of a value) as made
};

// Called again for every case, which then picks its row by index, so the list must come out in the
// same order each time.
QList<ScreenRow> screens() {
    const QVariant ada = QVariant::fromValue(kAda);
    const QVariantList both{ada, QVariant::fromValue(kBo)};
    return {
        {"links of a space", "shares/SharesScreenWidget.qml", {{"familyId", 7}}, {}, "bloc", "SharesBloc",
         {{"familyId", 7}}},
        {"create-link sheet", "shares/CreateShareSheet.qml", {}, {}, "cubit", "CreateShareCubit"},
        {"people, narrow", "people/PeoplePageContentWidget.qml", {{"familyId", 7}}, {}, "bloc", "PeopleBloc",
         {{"familyId", 7}}},
        {"people, desktop", "people/PeopleDesktopView.qml", {{"familyId", 7}}, {}, "bloc", "PeopleBloc",
         {{"familyId", 7}}},
        {"hidden people page", "people_hidden/PeopleHiddenPage.qml", {}, 8, "bloc", "PeopleHiddenBloc",
         {{"familyId", 8}}},
        {"hidden people page, personal", "people_hidden/PeopleHiddenPage.qml", {}, {}, "bloc", "PeopleHiddenBloc",
         {{"familyId", QVariant()}}},
        {"hidden people dialog", "people_hidden/PeopleHiddenDialogWidget.qml", {{"familyId", 8}}, {}, "bloc",
         "PeopleHiddenBloc", {{"familyId", 8}}},
        {"person page", "person_detail/PersonDetailPage.qml", {}, QVariantMap{{"person", ada}, {"familyId", 7}},
         "bloc", "PersonDetailBloc", {{"person.id", 11}, {"familyId", 7}}},
        {"person, desktop", "person_detail/PersonDetailDesktopView.qml", {{"person", ada}, {"familyId", 7}}, {},
         "bloc", "PersonDetailBloc", {{"person.id", 11}, {"familyId", 7}}},
        {"rename dialog", "person_detail/PersonRenameDialog.qml", {{"person", ada}}, {}, "bloc",
         "PersonDetailBloc", {{"person.id", 11}, {"familyId", QVariant()}}},
        {"hide or delete progress", "people/PersonProgressDialog.qml", {{"person", ada}}, {}, "bloc",
         "PersonDetailBloc", {{"person.id", 11}}},
        {"cover page", "person_cover/PersonCoverPage.qml", {}, QVariantMap{{"person", ada}, {"familyId", 7}},
         "cubit", "PersonCoverCubit", {{"personId", 11}, {"familyId", 7}}},
        {"cover dialog", "person_cover/PersonCoverDialog.qml", {{"person", ada}, {"familyId", 7}}, {}, "cubit",
         "PersonCoverCubit", {{"personId", 11}, {"familyId", 7}}},
        {"merge page", "person_merge/PersonMergePage.qml", {}, both, "bloc", "PersonMergeBloc",
         {{"targetId", 11}, {"sourceCount", 1}}},
        {"merge dialog", "person_merge/PersonMergeDialog.qml", {{"people", both}}, {}, "bloc", "PersonMergeBloc",
         {{"targetId", 11}, {"sourceCount", 1}}},
        {"partners", "partners/PartnersPage.qml", {}, {}, "bloc", "PartnersBloc"},
        {"public link", "public_share/PublicSharePage.qml", {},
         QVariantMap{{"publicId", QStringLiteral("no-such-link")}, {"title", QStringLiteral("Trip")}}, "cubit",
         "PublicShareCubit"},
        {"archive export", "archive_export/ArchiveExportPage.qml", {}, {}, "bloc", "ArchiveExportBloc",
         {{"dialogContext", kTheScreen}}},
        {"memories strip, desktop home", "global_gallery/HomeDesktopGalleryView.qml", {}, {}, "memories",
         "MemoriesCubit"},
        {"memories strip, narrow gallery", "global_gallery/GlobalGalleryPage.qml", {}, {}, "memories",
         "MemoriesCubit"},
        {"search", "search/SearchScreenWidget.qml", {{"familyId", 9}}, {}, "bloc", "SearchBloc", {{"familyId", 9}}},
        {"map", "geo_map/GeoMapScreenWidget.qml", {{"familyId", 7}}, {}, "bloc", "GeoMapBloc"},
    };
}

// Counts for the unnamed registration of a type only; a named one of the same type is passed over.
// Returns -1 when there is none, which keeps a missing row apart from one that has built nothing
// yet (0).
int buildsOf(const QString& type) {
    for (const auto& registration : sl().registrations())
        if (registration.type == type && registration.name.isEmpty())
            return registration.builds;
    return -1;
}

// A property of the holder, or a field of a value it holds ("person.id").
QVariant shown(const QObject* holder, const QString& path) {
    // For "person.id" the holder's `person` is read first, then `id` is looked up in that value's
    // meta-object and read from the value itself. The first part must therefore hold a gadget by
    // value; a type with no meta-object, or an unknown field, gives an invalid QVariant. Parts
    // after the second are ignored.
    const QStringList parts = path.split(QLatin1Char('.'));
    QVariant value = holder->property(parts.first().toUtf8().constData());
    if (parts.size() == 1)
        return value;
    const QMetaObject* gadget = value.metaType().metaObject();
    const int index = gadget ? gadget->indexOfProperty(parts.at(1).toUtf8().constData()) : -1;
    return index < 0 ? QVariant() : gadget->property(index).readOnGadget(value.constData());
}
} // namespace

class TestScreenHolders : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // Held by pointer so that it can be built in `initTestCase` and dropped in `cleanupTestCase`,
    // ahead of the locator's reset.
    std::unique_ptr<GalleryAppHarness> m_app;

    // Has the host window create the screen with its initial properties, then sets the argument on
    // the finished object. The caller owns the result and deletes it.
    QObject* make(const ScreenRow& row) {
        QVariant made;
        const QString url = QStringLiteral("qrc:/Quillane/presentation/") + QLatin1String(row.file);
        // Both arguments and the result travel as QVariant, the type untyped QML functions use. If
        // the call fails, `made` stays invalid and the screen comes out null, which the caller
        // checks.
        QMetaObject::invokeMethod(m_app->window(), "make", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, url),
                                  Q_ARG(QVariant, row.properties));
        QObject* screen = made.value<QObject*>();
        // An argument of 8 is set; the `{}` of the personal hidden page is invalid, so that page
        // keeps whatever `argument` it began with.
        if (screen && row.argument.isValid())
            screen->setProperty("argument", row.argument);
        return screen;
    }

private slots:
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        m_app = std::make_unique<GalleryAppHarness>();
        // Marked before `start`, so the application already finds it so when it comes up.
        m_app->platform.markTutorialSeen();
        QVERIFY(m_app->start(m_server, QStringLiteral("holders"), QStringLiteral("holders@quillane.test"),
                             QStringLiteral(APP_TEST_DIR "/ScreenHostWindow.qml")));
    }
    // The application goes first, while the locator still has its rows, and the locator is emptied
    // after it.
    void cleanupTestCase() {
        m_app.reset();
        sl().reset();
    }
    // A binding that read a holder before it was made would say so.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("TypeError|Cannot read property|Unable to assign"))); }

    // The column carries an index into `screens()` rather than the row itself, so ScreenRow need
    // not be a registered metatype.
    void holderComesFromTheRow_data() {
        QTest::addColumn<int>("index");
        const QList<ScreenRow> rows = screens();
        for (int i = 0; i < rows.size(); ++i)
            QTest::addRow("%s", rows.at(i).name) << i;
    }
    void holderComesFromTheRow() {
        QFETCH(int, index);
        const ScreenRow row = screens().at(index);
        const QString type = QLatin1String(row.type);
        // Taken before the screen is made, because cases share rows: the narrow and desktop people
        // screens both raise PeopleBloc's count, so only the difference tells anything.
        const int before = buildsOf(type);
        QVERIFY2(before >= 0, qPrintable(type + QStringLiteral(" has no row")));

        // QPointer turns null when its object is destroyed, by whomever, so neither pointer here
        // can dangle.
        QPointer<QObject> screen = make(row);
        QVERIFY(screen);
        // Some screens ask once the event that made them is over.
        QTRY_VERIFY(screen->property(row.holderProperty).value<QObject*>());
        QPointer<QObject> holder = screen->property(row.holderProperty).value<QObject*>();
        QCOMPARE(QString::fromLatin1(holder->metaObject()->className()), type);
        // Exactly one more: a holder made without the locator would leave the count as it was, and
        // a second build would make it `before + 2`.
        QCOMPARE(buildsOf(type), before + 1);
        // Three kinds of expectation: the screen itself is compared by pointer, an empty one asks
        // for null, and the rest are compared as text, so an int 7 in the row matches a 64-bit 7
        // in the holder.
        for (auto it = row.shows.cbegin(); it != row.shows.cend(); ++it) {
            const QVariant value = shown(holder, it.key());
            if (it.value() == kTheScreen)
                QCOMPARE(value.value<QObject*>(), screen.data());
            else if (it.value().isNull())
                QVERIFY2(value.isNull(), qPrintable(it.key() + QStringLiteral(" = ") + value.toString()));
            else
                QCOMPARE(value.toString(), it.value().toString());
        }

        // The screen is deleted at once, but its holder may go only when the event loop runs,
        // hence the wait on the next check.
        delete screen.data();
        QTRY_VERIFY(!holder);
        // Checked again after teardown, so that a screen asking the locator for another holder on
        // its way out is noticed.
        QCOMPARE(buildsOf(type), before + 1);
    }
};

QTEST_MAIN(TestScreenHolders)
#include "tst_screen_holders.moc"
