// The real installer against the stand-in's download host over TLS (a certificate made for the
// run) serving this build's Debian package, on a virtual clock, with a recording launcher and
// browser.
#include "async_test.h"
#include "build_config.h"
#include "fake_platform_services.h"
#include "fake_timer_scheduler.h"

#include "core/network/network_http_client.h"
#include "core/services/app_logger.h"
#include "data/services/desktop_update_installer_impl.h"
#include "data/services/installer_launcher.h"
#include "data/services/update_package_check.h"
#include "standin_update.h"

#include <QDir>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString kSite = QStringLiteral("https://site.quillane.test");

// Records the package handed to it, with its folder's and file's modes and bytes at that moment.
class RecordingLauncher : public IInstallerLauncher {
public:
    // The values pass through the int columns of install_data() and are cast back in install().
    enum class Answer { launched, refused, throws };
    Answer answer = Answer::launched;
    QStringList paths;
    QByteArray bytes;
    mode_t folderMode = 0;
    mode_t fileMode = 0;
    // Reads everything during the call, because after a refusal or an exception the installer
    // deletes the folder and there would be nothing left to look at. The path is recorded first,
    // so failed launches show up in paths too.
    QCoro::Task<bool> launch(QString packagePath) override {
        paths.append(packagePath);
        QFile file(packagePath);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        struct stat info {};
        // The mask drops the file type bits: a folder's 040700 becomes 0700. If stat fails the
        // mode stays 0, which then fails the comparison in install().
        if (::stat(QFile::encodeName(QFileInfo(packagePath).absolutePath()).constData(), &info) == 0)
            folderMode = info.st_mode & 0777;
        if (::stat(QFile::encodeName(packagePath).constData(), &info) == 0)
            fileMode = info.st_mode & 0777;
        // Thrown inside a coroutine, so the exception is kept in the task and reaches the
        // installer where it awaits the result.
        if (answer == Answer::throws)
            throw std::runtime_error("no xdg-open");
        co_return answer == Answer::launched;
    }
};

// A browser that opens, refuses or throws. A refusal goes through the base class first, so the
// address is still recorded and the row can name the page that was tried; a throw comes before
// that and leaves no address.
class ScriptedOpener : public FakeUrlOpener {
public:
    enum class Answer { opens, refuses, throws };
    Answer answer = Answer::opens;
    bool open(const QUrl& url) override {
        if (answer == Answer::throws)
            throw std::runtime_error("no browser");
        const bool handed = FakeUrlOpener::open(url);
        return handed && answer == Answer::opens;
    }
};

// The update folders left in the temporary folder.
QStringList updateFolders() {
    // Gives bare folder names, which callers join to the temporary folder's path.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("quillane-update-*")}, QDir::Dirs | QDir::Hidden);
}

} // namespace

// One download host serves the whole suite. initTestCase() starts it with the built package,
// init() resets its knobs and request list before every row, and each install() row then sets the
// knobs it needs and runs a fresh installer against it.
class TestDesktopUpdateInstaller : public QObject {
    Q_OBJECT
    std::unique_ptr<StandinDownloadHost> m_host;
    // Read from the package itself; it stands for "PKG" in the rows and forms the expected file
    // name.
    QString m_packageVersion;

private slots:
    // Runs once before the tests. A failure or a skip in here keeps all the other test functions
    // from running, including those that need no host.
    void initTestCase() {
        // The site serves the package this build makes (the package_deb fixture of CTest).
        const QString packageFile = QStringLiteral(QUILLANE_DEB_PACKAGE);
        QByteArray package = StandinDownloadHost::readPackage(packageFile);
        QVERIFY2(!package.isEmpty(), qPrintable(QStringLiteral("No package at %1: run `ctest -R package_deb` "
                                                               "(CTest runs it before this suite)").arg(packageFile)));
        // An unreadable package gives an empty version and fails the comparison below, as does a
        // package left from a build with another version.
        m_packageVersion = UpdatePackageCheck::packageVersion(packageFile).value_or(QString());
        QCOMPARE(m_packageVersion, QStringLiteral(QUILLANE_VERSION));
        m_host = std::make_unique<StandinDownloadHost>(std::move(package));
        if (!m_host->start())
            QSKIP("openssl makes the download host's certificate");
        // The download host's certificate is trusted as a site's would be; nothing else changes.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The authority is added to a copy, which has to be set as the default before the first
        // request opens its connection; without it the TLS handshake with the host would be
        // rejected.
        tls.addCaCertificate(m_host->certificate());
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    // install() sets redirectTo only in the redirect rows, so without this reset a redirect would
    // leak into the rows after it. Folders left by an earlier run would also break the check that
    // nothing remains.
    void init() {
        m_host->knobs = {};
        m_host->requestedPaths.clear();
        for (const QString& folder : updateFolders())
            QDir(QDir::temp().filePath(folder)).removeRecursively();
    }

    void install_data() {
        // Besides the forms above, "HTTP" is the package's address with the http scheme, text
        // after "PACKAGE" is appended to the address, and an empty value leaves the offer without
        // one.
        QTest::addColumn<QString>("url");        // "PACKAGE": the host's package; "HOST:<path>": the host
        QTest::addColumn<QString>("storeUrl");
        QTest::addColumn<QString>("knob");       // a knob of the host
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QString>("offered");    // the offer's version; "PKG": the package's own
        QTest::addColumn<QString>("running");    // the running build's version
        QTest::addColumn<int>("launcher");       // RecordingLauncher::Answer
        QTest::addColumn<int>("opener");         // ScriptedOpener::Answer
        QTest::addColumn<bool>("launched");
        QTest::addColumn<QString>("page");       // opened page; empty: none
        // Not looked at in the launched rows, where the installer returns no value; they carry 0
        // as a filler.
        QTest::addColumn<int>("result");         // DesktopUpdateResult when not launched
        // The paths in the order of the requests, which also shows at which step an installation
        // stopped: {pkg} alone means that the signature was never asked for.
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QString>("logged");     // a message the log must hold
        const int L = int(RecordingLauncher::Answer::launched);
        const int O = int(ScriptedOpener::Answer::opens);
        const int page = int(DesktopUpdateResult::openedDownloadPage);
        const int failed = int(DesktopUpdateResult::failed);
        const QString pkg = QString::fromLatin1(StandinDownloadHost::kPackagePath);
        const QString sig = pkg + QStringLiteral(".sig");
        const QString site = kSite + QStringLiteral("/download");
        const QString old = QStringLiteral("0.0.1");

        QTest::newRow("verified package: launched, quit after 400 ms")
            << "PACKAGE" << "" << "" << true << "PKG" << old << L << O << true << "" << 0 << QStringList{pkg, sig} << "";
        // ".sig" goes at the end of the path and before the query; appended to the whole address
        // it would end up in the query.
        QTest::newRow("address with a query: the signature beside the package, query kept")
            << "PACKAGE?channel=stable&t=1" << "" << "" << true << "PKG" << old << L << O << true << "" << 0
            << QStringList{pkg + "?channel=stable&t=1", sig + "?channel=stable&t=1"} << "";
        QTest::newRow("no length: indeterminate to the end, still verified")
            << "PACKAGE" << "" << "nolength" << true << "PKG" << old << L << O << true << "" << 0 << QStringList{pkg, sig} << "";
        // The signature is requested beside the offered address, not beside the mirror that the
        // package was redirected to.
        QTest::newRow("redirect to another https path of the host")
            << "PACKAGE" << "" << "redirect-https" << true << "PKG" << old << L << O << true << "" << 0
            << QStringList{pkg, "/downloads/mirror/quillane_2.4.0_amd64.deb", sig} << "";
        // The signature is good and the offer names the package's own version, so only the
        // comparison with the running 99.0.0 can refuse it.
        QTest::newRow("a signed older package replayed: refused, deleted, the page")
            << "PACKAGE" << "" << "" << true << "PKG" << "99.0.0" << L << O << false << site << page
            << QStringList{pkg, sig} << "Update package refused";
        // An equal version is not newer, so reinstalling the running version is refused too.
        QTest::newRow("the same version as running: refused")
            << "PACKAGE" << "" << "" << true << "PKG" << QStringLiteral(QUILLANE_VERSION) << L << O << false << site
            << page << QStringList{pkg, sig} << "Update package refused";
        // The package is newer than the running 0.0.1 and properly signed; it is refused because
        // it does not carry the offered 99.0.0.
        QTest::newRow("a package of another version than offered: refused, deleted, the page")
            << "PACKAGE" << "" << "" << true << "99.0.0" << old << L << O << false << site << page
            << QStringList{pkg, sig} << "Update package refused";
        // The package and its signature are still fetched; the refusal comes after the download,
        // when there is no offered version to match.
        QTest::newRow("an offer without a version: refused")
            << "PACKAGE" << "" << "" << true << "" << old << L << O << false << site << page << QStringList{pkg, sig}
            << "Update package refused";
        QTest::newRow("plain http address: no request, the page")
            << "HTTP" << "" << "" << true << "PKG" << old << L << O << false << site << page << QStringList{} << "";
        // Only the first address is requested: the http target is not followed.
        QTest::newRow("redirect to http: refused, the page")
            << "PACKAGE" << "" << "redirect-http" << true << "PKG" << old << L << O << false << site << page
            << QStringList{pkg} << "Desktop update failed";
        // With a declared length the early end counts as a failed transfer, so the signature is
        // not requested.
        QTest::newRow("body cut off: nothing kept, the page")
            << "PACKAGE" << "" << "cut" << true << "PKG" << old << L << O << false << site << page << QStringList{pkg}
            << "Desktop update failed";
        // Without a length the shortened body looks complete. The signature is therefore fetched,
        // and it does not match the bytes received.
        QTest::newRow("body cut off without a length: the signature refuses it")
            << "PACKAGE" << "" << "cut-nolength" << true << "PKG" << old << L << O << false << site << page
            << QStringList{pkg, sig} << "Update package refused";
        QTest::newRow("bad signature: deleted, the page")
            << "PACKAGE" << "" << "badsig" << true << "PKG" << old << L << O << false << site << page
            << QStringList{pkg, sig} << "Update package refused";
        // Logged as a failed update and not as a refused package, unlike the bad signature above,
        // because the request itself failed.
        QTest::newRow("missing signature: deleted, the page")
            << "PACKAGE" << "" << "nosig" << true << "PKG" << old << L << O << false << site << page
            << QStringList{pkg, sig} << "Desktop update failed";
        QTest::newRow("package not found: the page")
            << "PACKAGE" << "" << "404" << true << "PKG" << old << L << O << false << site << page << QStringList{pkg}
            << "Desktop update failed";
        // A usable store address takes the place of the site's page when the installation falls
        // back.
        QTest::newRow("launcher refuses: deleted, the store page")
            << "PACKAGE" << "https://store.quillane.test/app" << "" << true << "PKG" << old
            << int(RecordingLauncher::Answer::refused) << O << false << "https://store.quillane.test/app" << page
            << QStringList{pkg, sig} << "";
        QTest::newRow("launcher cannot start: logged, the page")
            << "PACKAGE" << "" << "" << true << "PKG" << old << int(RecordingLauncher::Answer::throws) << O << false
            << site << page << QStringList{pkg, sig} << "Launch installer failed";
        // The http address leads straight to the fallback page. The page was tried and is
        // recorded, but as the browser did not take it the result is "failed".
        QTest::newRow("opener refusing: failed")
            << "HTTP" << "" << "" << true << "PKG" << old << L << int(ScriptedOpener::Answer::refuses) << false << site
            << failed << QStringList{} << "";
        // The exception must not leave install(): it is logged and the answer is "failed".
        QTest::newRow("opener throwing: failed, logged")
            << "" << "" << "" << true << "PKG" << old << L << int(ScriptedOpener::Answer::throws) << false << ""
            << failed << QStringList{} << "Open download page failed";
        QTest::newRow("neither url nor store_url: the site's page")
            << "" << "" << "" << true << "PKG" << old << L << O << false << site << page << QStringList{} << "";
        QTest::newRow("a file: store_url counts as absent")
            << "" << "file:///etc/passwd" << "" << true << "PKG" << old << L << O << false << site << page
            << QStringList{} << "";
        // The type is judged from the address, before any request is made.
        QTest::newRow("not a Debian package: nothing downloaded")
            << "HOST:/downloads/Quillane.dmg" << "" << "" << true << "PKG" << old << L << O << false << site << page
            << QStringList{} << "";
        // Without a key no signature could be checked, so the installer goes to the page without
        // downloading.
        QTest::newRow("no key in the build: nothing downloaded")
            << "PACKAGE" << "" << "" << false << "PKG" << old << L << O << false << site << page << QStringList{} << "";
    }
    void install() {
        QFETCH(QString, url);
        QFETCH(QString, storeUrl);
        QFETCH(QString, knob);
        QFETCH(bool, withKey);
        QFETCH(QString, offered);
        QFETCH(QString, running);
        QFETCH(int, launcher);
        QFETCH(int, opener);
        QFETCH(bool, launched);
        QFETCH(QString, page);
        QFETCH(int, result);
        QFETCH(QStringList, requested);
        QFETCH(QString, logged);

        auto& knobs = m_host->knobs;
        // "cut-nolength" turns on two knobs: no declared length here, and the early close on the
        // next line through its "cut" prefix.
        knobs.sendLength = knob != QLatin1String("nolength") && knob != QLatin1String("cut-nolength");
        // The host closes the connection after 1000 bytes; -1 in the other rows means the body is
        // sent whole.
        knobs.closeAfterBytes = knob.startsWith(QLatin1String("cut")) ? 1000 : -1;
        knobs.wrongSignature = knob == QLatin1String("badsig");
        knobs.missingSignature = knob == QLatin1String("nosig");
        knobs.notFound = knob == QLatin1String("404");
        if (knob == QLatin1String("redirect-https"))
            knobs.redirectTo = m_host->url(QStringLiteral("/downloads/mirror/quillane_2.4.0_amd64.deb")).toString();
        if (knob == QLatin1String("redirect-http"))
            knobs.redirectTo = m_host->url().toString().replace(QLatin1String("https:"), QLatin1String("http:"));

        auto logger = std::make_shared<AppLoggerImpl>();
        auto browser = std::make_shared<ScriptedOpener>();
        browser->answer = static_cast<ScriptedOpener::Answer>(opener);
        auto launch = std::make_shared<RecordingLauncher>();
        launch->answer = static_cast<RecordingLauncher::Answer>(launcher);
        auto clock = std::make_shared<FakeClock>();
        auto timers = std::make_shared<FakeTimerScheduler>(clock);
        QList<int> quits;
        // Starts from the standard set and replaces what the test must control. The replacements
        // have to be made before the installer is built from deps.
        auto deps = DesktopUpdateInstallerImpl::Dependencies::standard(logger, browser);
        deps.launcher = launch;
        deps.timers = timers;
        // Records the exit code instead of ending the test process.
        deps.quit = [&quits](int code) { quits.append(code); };
        // An empty array plays the build without a key.
        deps.publicKeyPem = withKey ? m_host->publicKeyPem() : QByteArray();
        deps.downloadSite = kSite + QStringLiteral("/");
        deps.runningVersion = running;
        DesktopUpdateInstallerImpl installer(deps);

        AppUpdateEvent offer;
        offer.platform = QStringLiteral("linux");
        const QString version = offered == QLatin1String("PKG") ? m_packageVersion : offered;
        if (!version.isEmpty())
            offer.version = version;
        // mid(7) skips the word "PACKAGE": "PACKAGE?t=1" adds "?t=1" to the host's address, and
        // plain "PACKAGE" adds nothing.
        if (url.startsWith(QLatin1String("PACKAGE")))
            offer.url = m_host->url().toString() + url.mid(7);
        else if (url == QLatin1String("HTTP"))
            offer.url = m_host->url().toString().replace(QLatin1String("https:"), QLatin1String("http:"));
        else if (url.startsWith(QLatin1String("HOST:")))
            offer.url = m_host->url(url.mid(5)).toString();
        if (!storeUrl.isEmpty())
            offer.storeUrl = storeUrl;
        QList<double> progress;
        const std::optional<DesktopUpdateResult> answer =
            await(installer.install(offer, [&progress](double p) { progress.append(p); }));

        // A request Qt repeats on a fresh connection is the transport's business.
        m_host->requestedPaths.removeDuplicates();
        // Compared in order, so the signature has to be asked for after the package.
        QVERIFY2(m_host->requestedPaths == requested, qPrintable(m_host->requestedPaths.join(QLatin1Char(' '))));
        QCOMPARE(browser->opened.isEmpty() ? QString() : browser->opened.first().toString(), page);
        // Rows with an empty text skip this check. The others need an entry whose message equals
        // the text exactly; containing it is not enough.
        if (!logged.isEmpty()) {
            QStringList messages;
            for (const LogEntry& entry : logger->entries())
                messages.append(entry.message);
            QVERIFY2(messages.contains(logged), qPrintable(messages.join(QLatin1String(" | "))));
        }
        if (!launched) {
            QVERIFY(answer.has_value());
            QCOMPARE(int(*answer), result);
            // A path may have reached the launcher only in the rows where it refuses or throws; in
            // the other fallback rows it must not have been called.
            QVERIFY(launch->paths.isEmpty() || launcher != int(RecordingLauncher::Answer::launched));
            // Nothing is left of a download that was not handed on.
            QCOMPARE(updateFolders(), QStringList{});
            // Moves virtual time on, so that a quit wrongly scheduled after a failure would show
            // up.
            timers->advance(1000);
            QVERIFY(quits.isEmpty());
            return;
        }

        // No value means that the installer program was launched and the application is about to
        // quit.
        QVERIFY(!answer.has_value());
        QVERIFY(browser->opened.isEmpty());
        QCOMPARE(launch->paths.size(), 1);
        const QFileInfo package(launch->paths.first());
        QCOMPARE(package.fileName(), QStringLiteral("quillane-update-%1.deb").arg(m_packageVersion));
        // The package sits in a folder of its own directly under the temporary folder. With no
        // such folder value(0) is empty and the right side can be the temporary folder itself,
        // which the next check rules out.
        QCOMPARE(package.absoluteDir().absolutePath(), QDir::temp().filePath(updateFolders().value(0)));
        QVERIFY(package.absolutePath() != QDir::temp().absolutePath());
        // Both modes were taken at launch: only the owner may enter the folder or read the
        // package.
        QCOMPARE(launch->folderMode, mode_t(0700));
        QCOMPARE(launch->fileMode, mode_t(0600));
        // The complete package had to be on disk by the time the launcher was called, not merely
        // by the end of install().
        QCOMPARE(launch->bytes, m_host->package());
        // Only the package in the folder: the partial file went through the one download path.
        QCOMPARE(package.absoluteDir().entryList(QDir::Files | QDir::Hidden), QStringList{package.fileName()});

        QVERIFY(!progress.isEmpty());
        // With a known length the reports never go back and end at 1.0; equal neighbours are
        // allowed.
        if (knobs.sendLength) {
            QCOMPARE(progress.last(), 1.0);
            QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
        } else {
            // Qt's last report gives the total once the body has ended.
            for (qsizetype i = 0; i + 1 < progress.size(); ++i)
                QCOMPARE(progress.at(i), -1.0);
            QVERIFY(progress.last() == -1.0 || progress.last() == 1.0);
        }
        // Pins the delay to the millisecond: nothing one millisecond early, then exactly one quit
        // with code 0.
        timers->advance(DesktopUpdateInstallerImpl::kQuitDelayMs - 1);
        QVERIFY(quits.isEmpty());
        timers->advance(1);
        QCOMPARE(quits, QList<int>{0});
        // After a launch the installer leaves the folder in place for the program that opens the
        // package, so the test removes it.
        QDir(package.absolutePath()).removeRecursively();
    }

    // The versions the package check compares, in Debian's order.
    void debianVersionOrder_data() {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("than");
        QTest::addColumn<bool>("newer");
        QTest::newRow("minor step") << "0.2.0" << "0.1.9" << true;
        // Compared as text "0.10.0" would sort before "0.9.0"; by number 10 is greater than 9.
        QTest::newRow("numbers, not text") << "0.10.0" << "0.9.0" << true;
        // The comparison is strict, which is what refuses a package of the running version.
        QTest::newRow("equal") << "0.1.0" << "0.1.0" << false;
        QTest::newRow("older") << "0.1.0" << "0.2.0" << false;
        // In Debian's order "~" sorts even before the end of the text, so a release candidate is
        // older than its release.
        QTest::newRow("a tilde sorts before the release") << "1.0~rc1" << "1.0" << false;
        // Text that is not a version must give false, even where it looks like a command-line
        // option.
        QTest::newRow("not a version: never newer") << "--help" << "0.1" << false;
        QTest::newRow("a blank inside: never newer") << "1 .0" << "0.1" << false;
    }
    void debianVersionOrder() {
        QFETCH(QString, candidate);
        QFETCH(QString, than);
        QTEST(UpdatePackageCheck::isNewer(candidate, than), "newer");
    }

    // xdg-open itself: replaced by small programs on a path of their own.
    void xdgOpenLauncher_data() {
        QTest::addColumn<QString>("script"); // empty: the program does not exist
        QTest::addColumn<int>("outcome");    // 1 launched, 0 not, -1 throws
        QTest::newRow("exit 0") << "exit 0" << 1;
        QTest::newRow("exit 3") << "exit 3" << 0;
        // The script exits with 0 only if it gets one argument equal to the path in EXPECTED;
        // otherwise it exits with 4, which counts as not launched.
        QTest::newRow("the path is the only argument")
            << "[ \"$#\" = 1 ] && [ \"$1\" = \"$EXPECTED\" ] && exit 0; exit 4" << 1;
        // No file is written for this row, so the program cannot be started; that is reported by
        // an exception and not by false.
        QTest::newRow("missing program") << "" << -1;
    }
    void xdgOpenLauncher() {
        QFETCH(QString, script);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        QString program = dir.filePath(QStringLiteral("xdg-open"));
        // A space, quotes, ";" and "$(id)" would be split or expanded if the path went through a
        // shell command line. The file itself is never created, as the scripts only look at the
        // path.
        const QString package = dir.filePath(QStringLiteral("quillane update 'x'; $(id).deb"));
        if (!script.isEmpty()) {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n" + script.toUtf8() + "\n");
            // Closed before it is run: Linux refuses to execute a file that is still open for
            // writing.
            file.close();
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // Must be set before the launch, since the child process inherits the environment as it is
        // when it starts.
        qputenv("EXPECTED", package.toUtf8());
        XdgOpenInstallerLauncher launcher(program);
        int answer = -1;
        try {
            answer = await(launcher.launch(package)) ? 1 : 0;
        } catch (const std::exception&) {
            // Keeps "could not start" apart from "ran and returned an error", which is 0.
            answer = -1;
        }
        QCOMPARE(answer, outcome);
    }
};

QTEST_GUILESS_MAIN(TestDesktopUpdateInstaller)
#include "tst_desktop_update_installer.moc"
