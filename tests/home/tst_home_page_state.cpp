// What every build of the home page does: the home holder, the sync auto-start and the error notices.
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/home/home_bloc.h"
#include "presentation/home/home_page_state.h"

#include <QtTest>

namespace {
// Stands in for the sync service. Tests set its state and announce it with push(), and the page's
// listener runs within that call, so results can be checked on the next line.
class FakeSync : public QObject, public ISyncAutoStart {
    Q_OBJECT
public:
    int autoStarts = 0;
    SyncErrorSnapshot current;

    void requestAutoStart() override { ++autoStarts; }
    SyncErrorSnapshot errorSnapshot() const override { return current; }
    QMetaObject::Connection
    onSyncStateChanged(QObject* context, std::function<void(const SyncErrorSnapshot&)> listener) override {
        // The context ties the connection to its owner: once that object is destroyed, the
        // listener is no longer called. The listener is given current as it stands at the time of
        // the signal.
        return connect(this, &FakeSync::changed, context, [this, listener] { listener(current); });
    }
    void push(std::optional<QString> error, quint64 sequence) {
        // The state is replaced before the signal goes out, because the listener reads it from
        // current.
        current = {std::move(error), sequence};
        emit changed();
    }
signals:
    void changed();
};

class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};
} // namespace

class TestHomePageState : public QObject {
    Q_OBJECT
private slots:
    // The locator is shared by all tests in the process, so it is emptied on both sides of each
    // one and fromTheLocator leaves no registrations behind.
    void init() { sl().reset(); }
    void cleanup() { sl().reset(); }

    void oneAutoStartPerBuild() {
        auto sync = std::make_shared<FakeSync>();
        auto snackbar = std::make_shared<RecordingSnackbar>();
        for (int build = 1; build <= 3; ++build) {
            // A rebuilt page (theme or language change) is a new page state.
            auto home = std::make_shared<HomeBloc>();
            // The page ends with each pass while sync lives on, so the count grows 1, 2, 3.
            HomePageState page(home, sync, snackbar);
            QVERIFY(!home->success());
            page.build();
            QVERIFY(home->success());
            QCOMPARE(sync->autoStarts, build);
        }
    }

    // The sequence number, not the text, tells a new error from a repeated state. Sequences 1, 1
    // and 2 with the same text give two notices, and the push without an error adds none.
    void sameErrorTwiceGivesTwoNotices() {
        auto sync = std::make_shared<FakeSync>();
        auto snackbar = std::make_shared<RecordingSnackbar>();
        HomePageState page(std::make_shared<HomeBloc>(), sync, snackbar);
        page.build();
        sync->push(QStringLiteral("Upload failed"), 1);
        sync->push(QStringLiteral("Upload failed"), 1); // the same state again: no notice
        sync->push(QStringLiteral("Upload failed"), 2);
        sync->push(std::nullopt, 2);
        QCOMPARE(snackbar->shown, (QStringList{"Upload failed", "Upload failed"}));
    }

    void errorHeldBeforeTheBuildIsNotShownAgain() {
        auto sync = std::make_shared<FakeSync>();
        // Set directly, without a signal, so the page first meets this error when it is built.
        // Sequence 4 then counts as already seen, and 5 is the first to be shown.
        sync->current = {QStringLiteral("Old"), 4};
        auto snackbar = std::make_shared<RecordingSnackbar>();
        HomePageState page(std::make_shared<HomeBloc>(), sync, snackbar);
        page.build();
        sync->push(QStringLiteral("Old"), 4);
        QVERIFY(snackbar->shown.isEmpty());
        sync->push(QStringLiteral("New"), 5);
        QCOMPARE(snackbar->shown, QStringList{"New"});
    }

    void fromTheLocator() {
        auto sync = std::make_shared<FakeSync>();
        sl().registerSingleton<ISyncAutoStart>(sync);
        sl().registerSingleton<ISnackbarService>(std::make_shared<RecordingSnackbar>());
        // A factory makes a new HomeBloc for each page, whereas the sync is a singleton. Hence the
        // two pages have different blocs but add to one count.
        sl().registerFactory<HomeBloc>([](ServiceLocator&) { return std::make_shared<HomeBloc>(); });
        HomePageState first;
        first.build();
        QVERIFY(first.homeBloc()->success());
        HomePageState second;
        second.build();
        QCOMPARE(sync->autoStarts, 2);
        QVERIFY(first.homeBloc() != second.homeBloc());
    }
};

QTEST_MAIN(TestHomePageState)
#include "tst_home_page_state.moc"
