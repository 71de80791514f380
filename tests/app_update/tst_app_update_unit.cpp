// The update holder against a scripted installer, and the name a package is saved under.
#include "data/services/update_package_name.h"
#include "domain/services/desktop_update_installer.h"
#include "domain/services/media_processing_service.h"
#include "presentation/app_update/app_update_cubit.h"

#include <QCoroSignal>
#include <QtTest>

namespace {

class FakeProcessing : public IMediaProcessingService {
public:
    // install() is not involved in these counts: holder() expects one start after two start()
    // calls, and one stop whether the holder is closed, closed again or destroyed.
    int starts = 0;
    int stops = 0;
    void track(qint64) override {}
    void untrack(qint64) override {}
    void startRealtime() override { ++starts; }
    void stopRealtime() override { ++stops; }
};

// An installation that ends when the test says how.
class ScriptedInstaller : public QObject, public IDesktopUpdateInstaller {
    Q_OBJECT
public:
    // Gets one entry per install() call, so its size is compared with the row's "installs" number.
    QList<AppUpdateEvent> calls;
    // The callback of the latest install(), kept even after the holder is closed or destroyed so
    // that a late report can be played. It is empty until a download has begun, and calling an
    // empty std::function throws, so a "progress" step needs a "download" before it.
    std::function<void(double)> progress;

    QCoro::Task<std::optional<DesktopUpdateResult>> install(AppUpdateEvent offer,
                                                            std::function<void(double)> onProgress) override {
        calls.append(offer);
        progress = std::move(onProgress);
        // The offer and the callback are stored before this suspension, so the very next step can
        // use them. The coroutine resumes on the next finish(); one emitted while nothing waits
        // here is lost.
        const int outcome = co_await qCoro(this, &ScriptedInstaller::finish);
        if (outcome < 0)
            co_return std::nullopt; // launched: the application quits
        // A non-negative outcome is an enum value that holder() sent as an int; negative numbers
        // are kept for the launched case.
        co_return static_cast<DesktopUpdateResult>(outcome);
    }
signals:
    void finish(int outcome);
};

// Builds the text the rows compare, such as "downloading/2.4.0/0.25". Numbers take their short
// form, so 1.0 is written "1", and an absent version leaves its place empty, as in "available//0".
QString describe(const AppUpdateCubit& cubit) {
    return QStringLiteral("%1/%2/%3").arg(cubit.phaseName(), cubit.versionText()).arg(cubit.progress());
}

} // namespace

class TestAppUpdateUnit : public QObject {
    Q_OBJECT
private slots:
    // Steps: "offer:<platform>:<version>" ("-" for an absent version), "download", "progress:<p>",
    // "failed", "page", "launched", "retry", "close", "destroy". Each emitted state is
    // "<phase>/<version>/<progress>".
    void holder_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("emitted");
        QTest::addColumn<int>("installs");

        QTest::newRow("linux in any case is offered")
            << QStringList{"offer:LINUX:2.4.0", "offer:Linux:2.5.0"}
            << QStringList{"available/2.4.0/0", "available/2.5.0/0"} << 0;
        // "offer::2.4.0" splits into three parts with an empty platform. The download that follows
        // has no offer to work on, hence no state and no installation.
        QTest::newRow("macos, empty and absent platforms are ignored")
            << QStringList{"offer:macos:2.4.0", "offer::2.4.0", "download"} << QStringList{} << 0;
        QTest::newRow("an offer without a version is offered")
            << QStringList{"offer:linux:-"} << QStringList{"available//0"} << 0;
        // Five steps give four states: download() itself emits -1, and the reported -1 that
        // follows changes nothing, so it adds no second entry.
        QTest::newRow("-1 first, then the reported progress")
            << QStringList{"offer:linux:2.4.0", "download", "progress:-1", "progress:0.25", "progress:1"}
            << QStringList{"available/2.4.0/0", "downloading/2.4.0/-1", "downloading/2.4.0/0.25",
                           "downloading/2.4.0/1"}
            << 1;
        // The 9.0 offer and the second download leave no state behind. After the failure, retry()
        // goes back to "available" with 2.4.0 and does not install by itself, so the count stays
        // at 1.
        QTest::newRow("an offer during a download is dropped; retry offers the last version")
            << QStringList{"offer:linux:2.4.0", "download", "offer:linux:9.0", "download", "failed", "retry"}
            << QStringList{"available/2.4.0/0", "downloading/2.4.0/-1", "error/2.4.0/0", "available/2.4.0/0"}
            << 1;
        // The idle state has lost its version, so the download and the retry after it have nothing
        // to act on; only a new offer brings the holder back.
        QTest::newRow("page opened: idle, forgotten, hidden until the next offer")
            << QStringList{"offer:linux:2.4.0", "download", "page", "download", "retry", "offer:linux:2.5.0"}
            << QStringList{"available/2.4.0/0", "downloading/2.4.0/-1", "idle//0", "available/2.5.0/0"} << 1;
        QTest::newRow("retry outside an error does nothing")
            << QStringList{"retry", "offer:linux:2.4.0", "retry"} << QStringList{"available/2.4.0/0"} << 0;
        // The installer answers nullopt here. No state follows it, and the 3.0 offer is dropped
        // because a download still counts as running.
        QTest::newRow("launched: the holder stays downloading while the application quits")
            << QStringList{"offer:linux:2.4.0", "download", "progress:0.5", "launched", "offer:linux:3.0"}
            << QStringList{"available/2.4.0/0", "downloading/2.4.0/-1", "downloading/2.4.0/0.5"} << 1;
        // The installer still holds its callback and its suspended coroutine after close(), so the
        // late progress and the failure do reach the holder's side and must change nothing.
        QTest::newRow("closed during the install: nothing more is emitted")
            << QStringList{"offer:linux:2.4.0", "download", "close", "progress:0.5", "failed", "offer:linux:3.0"}
            << QStringList{"available/2.4.0/0", "downloading/2.4.0/-1"} << 1;
        // Only installer steps may follow "destroy", as the holder pointer is null by then. Both
        // the callback and the resumed coroutine run after the holder is gone.
        QTest::newRow("destroyed during the install: the installation ends untouched")
            << QStringList{"offer:linux:2.4.0", "download", "destroy", "progress:0.5", "page"}
            << QStringList{"available/2.4.0/0", "downloading/2.4.0/-1"} << 1;
    }
    void holder() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, emitted);
        QFETCH(int, installs);

        // The test keeps its own references to both fakes, so they outlive the holder and can
        // still be driven and read after "destroy".
        auto processing = std::make_shared<FakeProcessing>();
        auto installer = std::make_shared<ScriptedInstaller>();
        auto cubit = std::make_unique<AppUpdateCubit>(AppUpdateCubit::Dependencies{processing, installer});
        QStringList seen;
        QObject::connect(cubit.get(), &AppUpdateCubit::stateChanged, cubit.get(),
                         [&seen, &cubit] { seen.append(describe(*cubit)); });
        // A second start() must not start realtime again, so the count below is 1 and not 2.
        cubit->start();
        cubit->start();
        QCOMPARE(processing->starts, 1);

        for (const QString& step : steps) {
            // Empty parts are kept, which lets a row give an empty platform. An "offer" step must
            // have both fields, because parts 1 and 2 are read without a check.
            const QStringList parts = step.split(QLatin1Char(':'));
            const QString verb = parts.first();
            if (verb == QLatin1String("offer")) {
                AppUpdateEvent offer;
                offer.platform = parts.at(1);
                // "-" leaves the optional unset, which is a different input from an empty version.
                if (parts.at(2) != QLatin1String("-"))
                    offer.version = parts.at(2);
                offer.url = QStringLiteral("https://downloads.example/quillane.deb");
                emit processing->appUpdateAnnounced(offer);
            } else if (verb == QLatin1String("download")) {
                cubit->download();
            } else if (verb == QLatin1String("progress")) {
                installer->progress(parts.at(1).toDouble());
            } else if (verb == QLatin1String("failed")) {
                // The enum travels as an int and install() casts it back, so its value must not be
                // negative or it would be taken for "launched".
                emit installer->finish(int(DesktopUpdateResult::failed));
            } else if (verb == QLatin1String("page")) {
                emit installer->finish(int(DesktopUpdateResult::openedDownloadPage));
            } else if (verb == QLatin1String("launched")) {
                emit installer->finish(-1);
            } else if (verb == QLatin1String("retry")) {
                cubit->retry();
            } else if (verb == QLatin1String("close")) {
                cubit->close();
                // Checked before events are processed: close() has to stop realtime before it
                // returns.
                QCOMPARE(processing->stops, 1);
            } else if (verb == QLatin1String("destroy")) {
                cubit.reset();
                QCOMPARE(processing->stops, 1);
            }
            // Lets posted events run before the next step, so that each step starts from a settled
            // state.
            QCoreApplication::processEvents();
        }
        // The whole list is compared, so an extra, repeated or missing state fails the row as well
        // as a wrong one.
        QCOMPARE(seen, emitted);
        QCOMPARE(installer->calls.size(), installs);
        // Closing again must not add a stop, even in the row that has already closed the holder.
        // In the destroyed row the single stop came from the destructor.
        if (cubit) {
            cubit->close();
            cubit->close();
        }
        QCOMPARE(processing->stops, 1);
    }

    void packageName_data() {
        QTest::addColumn<QString>("version"); // "-": absent
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");   // empty: refused

        QTest::newRow("version and .deb") << "2.4.0" << "https://d.example/files/Setup.deb" << "quillane-update-2.4.0.deb";
        QTest::newRow("no extension is a Debian package") << "2.4.0" << "https://d.example/latest" << "quillane-update-2.4.0.deb";
        // The trailing slash leaves no file name and so no extension, which is handled like the
        // row above.
        QTest::newRow("a folder path") << "2.4.0" << "https://d.example/latest/" << "quillane-update-2.4.0.deb";
        QTest::newRow("empty version") << "" << "https://d.example/q.deb" << "quillane-update.deb";
        // The extension is matched in any case, while the name made always ends in lower-case
        // ".deb".
        QTest::newRow("absent version") << "-" << "https://d.example/q.DEB" << "quillane-update.deb";
        // An unsuitable version is left out whole rather than trimmed to its good characters: the
        // result is not "quillane-update-x.deb".
        QTest::newRow("a version with path parts has no version part") << "../../x" << "https://d.example/q.deb" << "quillane-update.deb";
        QTest::newRow("a version with a slash") << "2.4/../0" << "https://d.example/q.deb" << "quillane-update.deb";
        QTest::newRow("debian version characters") << "2.4.0+ds1~rc-1_b" << "https://d.example/q.deb" << "quillane-update-2.4.0+ds1~rc-1_b.deb";
        // Only the path "/get" is looked at, and it has no extension; ".dmg" belongs to the query.
        QTest::newRow("a dot in the query is not an extension") << "2.4.0" << "https://d.example/get?f=a.dmg" << "quillane-update-2.4.0.deb";
        // A foreign package type yields no name at all instead of being saved as ".deb".
        QTest::newRow(".dmg is refused") << "2.4.0" << "https://d.example/Quillane.dmg" << "";
        QTest::newRow(".pkg is refused") << "2.4.0" << "https://d.example/Setup.pkg" << "";
        QTest::newRow(".sh is refused") << "2.4.0" << "https://d.example/install.sh" << "";
        QTest::newRow(".AppImage is refused") << "2.4.0" << "https://d.example/Quillane.AppImage" << "";
    }
    void packageName() {
        QFETCH(QString, version);
        QFETCH(QString, url);
        QFETCH(QString, name);
        // "-" becomes nullopt while an empty text stays a present but empty version, so both
        // inputs are covered although they give the same name.
        const std::optional<QString> v = version == QLatin1String("-") ? std::nullopt : std::optional<QString>(version);
        const std::optional<QString> made = UpdatePackageName::forOffer(v, QUrl(url));
        // A refusal is turned into an empty string to fit the column, so a row that expects ""
        // expects no name.
        QCOMPARE(made.value_or(QString()), name);
    }
};

QTEST_GUILESS_MAIN(TestAppUpdateUnit)
#include "tst_app_update_unit.moc"
