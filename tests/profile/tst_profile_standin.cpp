// The profile's state holders against the stand-in through the real HTTP client: the edit form's
// requests and refusals, the password change, the deletion (refused and accepted) and an e-mail
// change that keeps the local data.
#include "async_test.h"
#include "fakes.h"
#include "test_api_client.h"

#include "data/auth/auth_repository_impl.h"
#include "data/auth/local_account_guard.h"
#include "data/profile/profile_repository_impl.h"
#include "presentation/change_password/change_password_bloc.h"
#include "presentation/edit_profile/edit_profile_bloc.h"
#include "presentation/profile/profile_bloc.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Counts the calls and wipes nothing. The harness hands one instance to both the account guard and
// the auth repository, so a wipe asked for by either lands in the same number.
class CountingReset : public ILocalDataResetService {
public:
    int wipes = 0;
    QCoro::Task<void> wipeUserData() override {
        // The count rises when the wipe is asked for, and the task then ends without waiting on
        // anything.
        ++wipes;
        co_return;
    }
};

// Keeps every message in the order it was shown. The tests compare the whole list, so a notice too
// many fails just as a missing or wrong one does.
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown.append(message); }
};

struct Harness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<CountingReset> reset = std::make_shared<CountingReset>();
    std::shared_ptr<RecordingSnackbar> snackbar = std::make_shared<RecordingSnackbar>();
    // This initialiser reads reset, so reset has to stay declared above guard: members are
    // initialised in the order they are declared. prefs comes from the base class and is ready
    // before both.
    std::shared_ptr<LocalAccountGuard> guard =
        std::make_shared<LocalAccountGuard>(prefs, reset, std::vector<std::function<void()>>{});
    std::shared_ptr<ProfileRepositoryImpl> profile;
    std::shared_ptr<AuthRepositoryImpl> auth;

    Harness() {
        registerAllStandinRoutes(*server);
        QVERIFY(server->start(0));
        // The address is read only after the start, since port 0 leaves the choice of a free port
        // to the system.
        const QUrl base = server->baseUrl();
        auto client = makeClient(base);
        const QString baseText = base.toString();
        // The profile repository gets the same guard as the auth repository below. An e-mail
        // change saved through the one must be known at the next sign-in through the other; with
        // two guards the two would have to agree through prefs alone.
        profile = std::make_shared<ProfileRepositoryImpl>(std::make_shared<ProfileApi>(client, baseText), guard, notifier);
        AuthRepositoryImpl::Dependencies deps;
        deps.storage = tokens;
        deps.api = std::make_shared<AuthApi>(client, baseText);
        deps.profile = profile;
        deps.appearance = appearance;
        deps.localData = reset;
        deps.accountGuard = guard;
        deps.logger = logger;
        deps.expiry = notifier;
        auth = std::make_shared<AuthRepositoryImpl>(std::move(deps));
    }

    // A reference to the store the routes answer from, so a change made here shows in the server's
    // next answer.
    StandinAuthStore& store() { return server->state<StandinAuthStore>(); }

    // Creates the account and signs in through the real repository, so tokens and stored account
    // come about by the same path as in the app. The password is fixed; a test that signs in again
    // has to use the same one.
    void signIn(const QString& name, const QString& email) {
        StandinAccount& account = store().addAccount(name, email, QStringLiteral("Secret#12"));
        standinFillProfileFigures(account);
        const Result<bool> in = await(auth->signin({email, QStringLiteral("Secret#12")}));
        // ok() is tested first, so value() is not read from a failed result.
        QVERIFY(in.ok() && in.value());
    }

    ProfileBloc::Dependencies profileDeps() {
        ProfileBloc::Dependencies deps;
        deps.getProfile = std::make_shared<GetProfileUsecase>(profile);
        // Deletion needs both repositories: the profile one removes the account on the server, the
        // auth one signs out afterwards. A refused deletion must not reach the second.
        deps.deleteAccount = std::make_shared<DeleteAccountUsecase>(profile, auth);
        deps.logout = std::make_shared<LogoutUsecase>(auth);
        deps.snackbar = snackbar;
        return deps;
    }
    EditProfileBloc::Dependencies editDeps() {
        return {std::make_shared<UpdateProfileUsecase>(profile), snackbar};
    }
    ChangePasswordBloc::Dependencies passwordDeps() {
        return {std::make_shared<ChangePasswordUsecase>(auth), snackbar};
    }
    // The body of the newest request to the path, or an empty object if none came, which then
    // fails a comparison of keys. The method is not looked at, so a caller has to know that its
    // own request was the last one there.
    QJsonObject lastBodyTo(const QString& path) {
        const QList<StandinRequest> requests = server->requestsTo(path);
        return requests.isEmpty() ? QJsonObject() : requests.last().object();
    }
};
} // namespace

class TestProfileStandin : public QObject {
    Q_OBJECT
private slots:
    void profileLoads() {
        Harness h;
        h.signIn(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        ProfileBloc bloc(h.profileDeps());
        QCOMPARE(bloc.status(), ProfileBloc::Status::Initial);
        await(bloc.handleLoad());
        QCOMPARE(bloc.status(), ProfileBloc::Status::Loaded);
        const QVariantMap view = bloc.profile();
        QCOMPARE(view.value("roleKey").toString(), QStringLiteral("profileRoleOwner"));
        QCOMPARE(view.value("memberSinceYear").toString(), QStringLiteral("2019"));
        QCOMPARE(view.value("totalFiles").toLongLong(), 12480);
        QCOMPARE(view.value("hasActivity").toBool(), true);
        // The month counts from zero: in March QDate says 3 and the view 2.
        QCOMPARE(view.value("currentMonth").toInt(), QDate::currentDate().month() - 1);
        // The expected delta depends on the day the test runs: -1 in January, 50 in each other
        // month. A fixed number here would fail once a year.
        QCOMPARE(view.value("delta").toInt(), QDate::currentDate().month() == 1 ? -1 : 50);
        QCOMPARE(bloc.avatarInitial(), QStringLiteral("A"));
    }

    // Every answer to the save: what shows under the fields, whether a notice appears, the status.
    void editReplies_data() {
        // An empty field means that the answer names no field at all. The two error columns hold
        // translation keys, not shown texts, and an empty key means no error under that field.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<bool>("notice");
        // A field error needs both a 400 or 409 and a field the form has. The status then picks
        // the key: for username, 409 gives the taken name and 400 the required one.
        QTest::newRow("409 username") << 409 << "username" << "editProfileErrorNameTaken" << "" << false;
        QTest::newRow("400 username") << 400 << "username" << "editProfileErrorNameRequired" << "" << false;
        QTest::newRow("409 email") << 409 << "email" << "" << "editProfileErrorEmailTaken" << false;
        QTest::newRow("400 email") << 400 << "email" << "" << "editProfileErrorEmailInvalid" << false;
        QTest::newRow("409 without field") << 409 << "" << "" << "" << true;
        QTest::newRow("400 other field") << 400 << "phone" << "" << "" << true;
        // The field is named here too, yet a notice is expected: with a 500 the field does not
        // count.
        QTest::newRow("500") << 500 << "username" << "" << "" << true;
    }
    void editReplies() {
        QFETCH(int, status);
        QFETCH(QString, field);
        Harness h;
        h.signIn(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        QJsonObject body{{"error_code", "REFUSED"}, {"message", "refused"}};
        // Left out rather than sent as an empty string, so the row without a field tests a body
        // that lacks the entry.
        if (!field.isEmpty())
            body.insert("field", field);
        StandinFault fault;
        fault.status = status;
        fault.body = QJsonDocument(body).toJson();
        // Only the save is refused. Reads of the same path keep their normal answer, and after one
        // refusal the save does too.
        fault.method = "PATCH";
        fault.times = 1;
        h.server->setFault(QStringLiteral("/auth/me"), fault);

        EditProfileBloc bloc(h.editDeps());
        // These become the starting values that the changes below are measured against.
        bloc.init(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        bloc.changeName(QStringLiteral("anna"));
        bloc.changeEmail(QStringLiteral("anna@example.com"));
        await(bloc.handleSubmit());
        // QTEST compares with the row's column of that name, so the two error columns need no
        // QFETCH.
        QTEST(bloc.nameErrorKey(), "nameError");
        QTEST(bloc.emailErrorKey(), "emailError");
        QFETCH(bool, notice);
        // The notice carries the app's general text and not the server's "refused"; an error under
        // a field comes with no notice at all.
        QCOMPARE(h.snackbar->shown, notice ? QStringList{QStringLiteral("Something went wrong. Please try again later.")}
                                           : QStringList{});
        // A refusal that belongs to a field puts the form back into editing, while one that
        // belongs to no field is a failure of the whole save.
        QCOMPARE(bloc.status(), notice ? EditProfile::Status::failure : EditProfile::Status::editing);
        // The typed values stay; nothing of the server's copy was taken over.
        QCOMPARE(bloc.displayName(), QStringLiteral("anna"));
        QCOMPARE(bloc.state().initialDisplayName, QStringLiteral("ann"));
        // A refused field enables save again once it is edited; a failure keeps save enabled.
        if (!notice) {
            // The save stays blocked while a refused value stands. Both fields are edited next
            // because, depending on the row, either one may carry the error.
            QVERIFY(!bloc.canSave());
            bloc.changeName(QStringLiteral("anna2"));
            bloc.changeEmail(QStringLiteral("anna2@example.com"));
            QVERIFY(bloc.nameErrorKey().isEmpty() && bloc.emailErrorKey().isEmpty());
        }
        QVERIFY(bloc.canSave());
    }

    void editSendsOnlyWhatChanged_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("sentName");
        // The blank in "ann " counts as a change, although what goes out is the trimmed "ann". The
        // comparison with the starting value is thus made on the text as typed.
        QTest::newRow("name only") << "ann " << "ann@example.com" << QStringList{"username"} << "ann";
        QTest::newRow("email only") << "ann" << " ann@new.example " << QStringList{"email"} << "";
        // QJsonObject returns its keys sorted, so email stands before username whatever the order
        // they were put in.
        QTest::newRow("both") << "Anna" << "anna@example.com" << QStringList{"email", "username"} << "Anna";
    }
    void editSendsOnlyWhatChanged() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        Harness h;
        h.signIn(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        EditProfileBloc bloc(h.editDeps());
        // The spy has to exist before the submit, or the signal would be gone before anyone
        // counted it.
        QSignalSpy saved(&bloc, &EditProfileBloc::saved);
        bloc.init(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        // A field the row leaves alone is never touched, as with a user who does not type in it.
        if (name != QLatin1String("ann"))
            bloc.changeName(name);
        if (email != QLatin1String("ann@example.com"))
            bloc.changeEmail(email);
        await(bloc.handleSubmit());
        const QJsonObject body = h.lastBodyTo(QStringLiteral("/auth/me"));
        QTEST(QStringList(body.keys()), "keys");
        QFETCH(QString, sentName);
        // The e-mail row has no name to compare; the check of the keys has already shown that none
        // was sent.
        if (!sentName.isEmpty())
            QCOMPARE(body.value("username").toString(), sentName);
        if (body.contains("email"))
            QCOMPARE(body.value("email").toString(), email.trimmed());
        QCOMPARE(bloc.status(), EditProfile::Status::saved);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(h.snackbar->shown, QStringList{QStringLiteral("Profile updated")});
        QVERIFY(!bloc.canSave()); // the server's copy is the new starting point
    }

    void takenNameFromTheServer() {
        Harness h;
        h.store().addAccount(QStringLiteral("bob"), QStringLiteral("bob@example.com"), QStringLiteral("Secret#12"));
        h.signIn(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        EditProfileBloc bloc(h.editDeps());
        bloc.init(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        bloc.changeName(QStringLiteral("bob"));
        await(bloc.handleSubmit());
        QCOMPARE(bloc.nameErrorKey(), QStringLiteral("editProfileErrorNameTaken"));
        QVERIFY(h.snackbar->shown.isEmpty());
        bloc.changeName(QStringLiteral("bobby"));
        QVERIFY(bloc.nameErrorKey().isEmpty());
        // The same form is submitted again, which shows that a refusal leaves it usable. The
        // account is then found by its e-mail, which did not change.
        await(bloc.handleSubmit());
        QCOMPARE(h.store().byEmail(QStringLiteral("ann@example.com"))->username, QStringLiteral("bobby"));
    }

    void passwordChange() {
        Harness h;
        h.signIn(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        ChangePasswordBloc bloc(h.passwordDeps());
        // Both values are wrong at once, too short and not matching, and still nothing shows
        // before the first submit.
        bloc.changeNewPassword(QStringLiteral("abc"));
        bloc.changeConfirmPassword(QStringLiteral("abd"));
        QVERIFY(bloc.newPasswordErrorKey().isEmpty() && bloc.confirmPasswordErrorKey().isEmpty());
        await(bloc.handleSubmit());
        QCOMPARE(bloc.newPasswordErrorKey(), QStringLiteral("changePasswordErrorTooShort"));
        QCOMPARE(bloc.confirmPasswordErrorKey(), QStringLiteral("changePasswordErrorMismatch"));
        // The form refuses by itself; no request goes out for values it already knows to be wrong.
        QVERIFY(h.server->requestsTo(QStringLiteral("/auth/change-password")).isEmpty());
        // From now on the errors follow every change; emptying the confirmation clears its error.
        bloc.changeNewPassword(QStringLiteral("abcdef"));
        QVERIFY(bloc.newPasswordErrorKey().isEmpty());
        bloc.changeConfirmPassword(QString());
        QVERIFY(bloc.confirmPasswordErrorKey().isEmpty());
        // No error shows for the empty confirmation, but it still blocks the submit: the absence
        // of errors alone is not enough.
        QVERIFY(!bloc.canSubmit());

        // A refusal shows the form's own text, whatever the server said, and keeps the form.
        StandinFault fault;
        fault.status = 500;
        fault.body = R"({"error_code":"BOOM","message":"Database on fire"})";
        fault.times = 1;
        h.server->setFault(QStringLiteral("/auth/change-password"), fault);
        bloc.changeConfirmPassword(QStringLiteral("abcdef"));
        await(bloc.handleSubmit());
        QCOMPARE(bloc.state().status, ChangePassword::Status::failure);
        QCOMPARE(h.snackbar->shown, QStringList{QStringLiteral("Couldn't change the password. Please try again.")});
        QVERIFY(bloc.canSubmit());
        // The text is the same as before. The edit itself, not a different value, takes the form
        // out of failure.
        bloc.changeConfirmPassword(QStringLiteral("abcdef"));
        QCOMPARE(bloc.state().status, ChangePassword::Status::editing);

        // The scripted failure was good for one answer, so this submit reaches the real route.
        await(bloc.handleSubmit());
        QVERIFY(bloc.succeeded());
        // Only the new password travels; the confirmation is compared in the form and never sent.
        QCOMPARE(QStringList(h.lastBodyTo(QStringLiteral("/auth/change-password")).keys()), QStringList{"password"});
        StandinAccount* account = h.store().byEmail(QStringLiteral("ann@example.com"));
        QVERIFY(h.store().checkPassword(*account, QStringLiteral("abcdef")));
    }

    void deletionRefused() {
        Harness h;
        h.signIn(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        StandinFault fault;
        fault.status = 500;
        // The empty message leaves the app nothing to quote, yet the notice checked below must
        // still have a text.
        fault.body = R"({"message":""})";
        // Limited to DELETE, so the load of the profile from the same path succeeds first. Without
        // times, the refusal stays in force for the whole test.
        fault.method = "DELETE";
        h.server->setFault(QStringLiteral("/auth/me"), fault);
        ProfileBloc bloc(h.profileDeps());
        await(bloc.handleLoad());
        QList<ProfileBloc::Status> seen;
        // Connected after the load, so that the list holds the steps of the deletion alone.
        connect(&bloc, &ProfileBloc::stateChanged, this, [&] { seen.append(bloc.status()); });
        await(bloc.handleDeleteAccount());
        // The failure is only a passing state. The holder ends in Loaded again, with the profile
        // still there to show.
        QVERIFY(seen == (QList<ProfileBloc::Status>{ProfileBloc::Status::Loading,
                                                     ProfileBloc::Status::DeleteAccountFailure,
                                                     ProfileBloc::Status::Loaded}));
        QCOMPARE(h.snackbar->shown.size(), 1);
        QVERIFY(!h.snackbar->shown.first().isEmpty());
        QVERIFY(h.store().byEmail(QStringLiteral("ann@example.com")));
        // A refused deletion leaves the session whole: no logout was sent, the user is still
        // signed in and no local data was wiped.
        QVERIFY(h.server->requestsTo(QStringLiteral("/auth/logout")).isEmpty());
        QVERIFY(await(h.auth->isLoggedIn()).ok());
        QCOMPARE(h.reset->wipes, 0);
    }

    // The logout after a deletion carries a token the server no longer accepts; however long it
    // takes, its refusal ends nothing a second time.
    void deletionAcceptedWithASlowLogout() {
        Harness h;
        h.signIn(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        StandinFault slow;
        // Long enough that the clock surely moves while the logout waits, even on a busy machine.
        slow.delayMs = 2000;
        h.server->setFault(QStringLiteral("/auth/logout"), slow);
        QSignalSpy expiries(h.notifier.get(), &ISessionExpiryNotifier::expired);
        ProfileBloc bloc(h.profileDeps());
        await(bloc.handleLoad());
        // Kept instead of awaited, so the test can act while the deletion is still running.
        auto deletion = bloc.handleDeleteAccount();
        QTRY_COMPARE(h.server->requestsTo(QStringLiteral("/auth/logout")).size(), 1);
        // This moves the test's clock by a minute without waiting for it. It has to happen after
        // the logout arrived and before its delayed answer, which is the gap the 2000 ms hold
        // open.
        h.expiryClock->advance(60'000); // the logout's answer comes long after the sign-out began
        await(std::move(deletion));
        QCOMPARE(bloc.status(), ProfileBloc::Status::AccountDeleted);
        QCOMPARE(expiries.size(), 0);
        QVERIFY(!h.store().byEmail(QStringLiteral("ann@example.com")));
        // Being signed out shows as a result that is not ok, not as an ok result holding false.
        QVERIFY(!await(h.auth->isLoggedIn()).ok());
        QCOMPARE(h.reset->wipes, 1); // the sync database and the file cache
        // After the sign-out an expiry is reported again.
        h.expiryClock->advance(60'000);
        // Reported by hand to show that the zero above was not a notifier that had gone silent for
        // good.
        h.notifier->notifyExpired();
        QCOMPARE(expiries.size(), 1);
    }

    // A request under way when the server deletes the account is refused: that is the deletion, so no
    // session-expiry notice shows while the account goes.
    void aRequestRefusedDuringTheDeletionEndsNothing() {
        Harness h;
        h.signIn(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        StandinFault slowDelete;
        // The delays set the order: the activity is refused after about 300 ms, while the
        // deletion's answer is still some 500 ms away. With the two swapped, the refusal would
        // come after the deletion and test something else.
        slowDelete.delayMs = 800;
        slowDelete.method = "DELETE";
        h.server->setFault(QStringLiteral("/auth/me"), slowDelete);
        StandinFault refused;
        refused.status = 401;
        refused.body = R"({"message":"Unauthorized"})";
        refused.delayMs = 300;
        h.server->setFault(QStringLiteral("/profile/activity"), refused);
        QSignalSpy expiries(h.notifier.get(), &ISessionExpiryNotifier::expired);
        ProfileBloc bloc(h.profileDeps());
        auto deletion = bloc.handleDeleteAccount();
        auto reading = h.profile->getProfile(); // its activity is refused while the deletion waits
        QTRY_VERIFY(!h.server->requestsTo(QStringLiteral("/profile/activity")).isEmpty());
        const Result<ProfileEntity> read = await(std::move(reading));
        // Whether the read succeeds does not matter here. It is awaited so that its refusal has
        // surely been handled before the expiries are counted.
        Q_UNUSED(read);
        await(std::move(deletion));
        QCOMPARE(bloc.status(), ProfileBloc::Status::AccountDeleted);
        QCOMPARE(expiries.size(), 0);
    }

    void emailChangeKeepsTheLocalData() {
        Harness h;
        h.signIn(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        EditProfileBloc bloc(h.editDeps());
        bloc.init(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        bloc.changeEmail(QStringLiteral("Ann@New.example"));
        await(bloc.handleSubmit());
        QCOMPARE(bloc.status(), EditProfile::Status::saved);
        QVERIFY(h.prefs->getString(LocalAccountGuard::kAccountKey) == std::optional<QString>("ann@new.example"));
        QVERIFY(await(h.auth->logout()).ok());
        // The logout may wipe on its own account, so the count is taken after it and the
        // comparison below covers the sign-in alone.
        const int wipesAfterLogout = h.reset->wipes;
        const Result<bool> again = await(h.auth->signin({QStringLiteral("ann@new.example"), QStringLiteral("Secret#12")}));
        QVERIFY(again.ok() && again.value());
        QCOMPARE(h.reset->wipes, wipesAfterLogout); // the same account: its upload queue stays
    }
};

QTEST_MAIN(TestProfileStandin)
#include "tst_profile_standin.moc"
