// The state machines of the sign-in and sign-up forms.
#include "async_test.h"
#include "fake_navigation_service.h"

#include "presentation/auth/signin_bloc.h"
#include "presentation/auth/signup_bloc.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Answers in place of the real use case: each request is recorded and the preset answer comes
// back. The override does not call the base class, so the null handed to its constructor is not
// used here.
class FakeSignin : public SigninUsecase {
public:
    FakeSignin()
        : SigninUsecase(nullptr) {}
    // Holds one of three outcomes: true for success, false for a refusal without a message, or a
    // Failure with one. It is read at call time, so a test may change it between two submits.
    Result<bool> answer = true;
    QList<SigninRequestEntity> calls;
    // The request is taken by value, so the coroutine owns its copy however long the caller's
    // object lives.
    QCoro::Task<Result<bool>> operator()(SigninRequestEntity request) override {
        calls.append(request);
        // A copy is returned, which leaves the answer in place for a second submit.
        co_return Result<bool>(answer);
    }
};

// The sign-up twin of FakeSignin, with the same rule: record the request, then give the preset
// answer.
class FakeSignup : public SignupUsecase {
public:
    FakeSignup()
        : SignupUsecase(nullptr) {}
    Result<bool> answer = true;
    QList<SignupRequestEntity> calls;
    QCoro::Task<Result<bool>> operator()(SignupRequestEntity request) override {
        calls.append(request);
        co_return Result<bool>(answer);
    }
};

// Keeps the messages in order and keeps repeats, so tests can check both how many notices appeared
// and their text.
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown.append(message); }
};
} // namespace

class TestAuthForms : public QObject {
    Q_OBJECT
private slots:
    // Submits twice with the same Failure. Both attempts must produce a notice, while the email,
    // the password and the signed-out state stay as they were and the roles are not loaded.
    void signinFailureShowsTheMessageAndKeepsTheForm() {
        auto usecase = std::make_shared<FakeSignin>();
        usecase->answer = Failure::withMessage(QStringLiteral("Incorrect email or password."));
        auto snackbar = std::make_shared<RecordingSnackbar>();
        auto navigation = std::make_shared<FakeNavigationService>();
        int roles = 0;
        // The callback counts into a local by reference, so the counter is declared before the
        // bloc and outlives it.
        SigninBloc bloc({usecase, snackbar, navigation, {}, [&roles] { ++roles; }});
        bloc.initialize();
        bloc.changeEmail(QStringLiteral("a@b.cd"));
        bloc.changePassword(QStringLiteral("wrong"));
        bloc.submit();
        // The first attempt has to end before the second starts; otherwise the two failures could
        // not be counted separately.
        QTRY_VERIFY(!bloc.isLoading());
        bloc.submit();
        QTRY_COMPARE(snackbar->shown.size(), 2); // each failure is its own notice
        QCOMPARE(snackbar->shown.first(), QStringLiteral("Incorrect email or password."));
        QCOMPARE(bloc.email(), QStringLiteral("a@b.cd"));
        QCOMPARE(bloc.password(), QStringLiteral("wrong"));
        QVERIFY(!bloc.isAuthenticated());
        QCOMPARE(roles, 0);
    }

    void signinSuccessPreloadsRolesAndOpensHome() {
        auto usecase = std::make_shared<FakeSignin>();
        auto navigation = std::make_shared<FakeNavigationService>();
        int roles = 0;
        int personal = 0;
        // The fourth entry is the personal callback and the fifth the roles callback. Separate
        // counters show that each one runs exactly once.
        SigninBloc bloc({usecase, nullptr, navigation, [&personal] { ++personal; }, [&roles] { ++roles; }});
        bloc.initialize();
        bloc.submit(); // empty texts are sent as they are
        QTRY_VERIFY(bloc.isAuthenticated());
        QCOMPARE(usecase->calls.size(), 1);
        QCOMPARE(usecase->calls.first().email, QString());
        QCOMPARE(roles, 1);
        QCOMPARE(personal, 1);
        // The whole list is compared, so a second move or another route fails the test too.
        QCOMPARE(navigation->moves, QStringList{QStringLiteral("/home-view")});
    }

    // An answer of false carries no Failure and so no text to show: loading ends, the user stays
    // signed out and the snackbar stays empty.
    void signinFalseShowsNothing() {
        auto usecase = std::make_shared<FakeSignin>();
        usecase->answer = false;
        auto snackbar = std::make_shared<RecordingSnackbar>();
        SigninBloc bloc({usecase, snackbar, nullptr, {}, {}});
        bloc.initialize();
        bloc.submit();
        QTRY_VERIFY(!bloc.isLoading());
        QVERIFY(!bloc.isAuthenticated());
        QVERIFY(snackbar->shown.isEmpty());
    }

    // Each row gives the two typed texts and the error expected under each field, where an empty
    // text means no error. A weak password repeated exactly still puts the complexity error under
    // both fields.
    void signupFieldRules_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("confirmError");
        // The expected texts come from translateError, so the rows hold no wording of their own.
        const QString complexity = translateError(ValidationError::PasswordComplexity);
        const QString mismatch = translateError(ValidationError::PasswordsDoNotMatch);
        QTest::newRow("valid and equal") << "Abcdef1!"
                                         << "Abcdef1!"
                                         << ""
                                         << "";
        QTest::newRow("no special") << "Abcdefg1"
                                    << "Abcdefg1" << complexity << complexity;
        // Eight characters with upper case, lower case and a digit, so the percent sign is the one
        // thing that can fail it.
        QTest::newRow("percent is not special") << "Abcdef1%"
                                                << "Abcdef1%" << complexity << complexity;
        // All the character kinds are present but the length is 7, one less than in the valid row.
        QTest::newRow("seven characters") << "Abcde1!"
                                          << "Abcde1!" << complexity << complexity;
        // The password passes its own rule, so the confirmation alone carries an error.
        QTest::newRow("different") << "Abcdef1!"
                                   << "Abcdef1@"
                                   << "" << mismatch;
    }
    void signupFieldRules() {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, passwordError);
        QFETCH(QString, confirmError);
        SignupBloc bloc({std::make_shared<FakeSignup>(), nullptr, nullptr, {}});
        bloc.initialize();
        // The password goes first, so the confirmation is checked against its final value. The
        // reverse order has its own test below.
        bloc.changePassword(password);
        bloc.changeConfirmPassword(confirm);
        QCOMPARE(bloc.passwordError(), passwordError);
        QCOMPARE(bloc.confirmPasswordError(), confirmError);
    }

    // The confirmation's error depends on two fields, so a password change must recompute it. Here
    // it goes from mismatch to none to mismatch, although the confirmation is typed once.
    void changingThePasswordRechecksTheConfirmation() {
        SignupBloc bloc({std::make_shared<FakeSignup>(), nullptr, nullptr, {}});
        bloc.initialize();
        bloc.changeConfirmPassword(QStringLiteral("Abcdef1!")); // typed first: compared with ""
        QCOMPARE(bloc.confirmPasswordErrorValue(), std::optional(ValidationError::PasswordsDoNotMatch));
        bloc.changePassword(QStringLiteral("Abcdef1!"));
        QCOMPARE(bloc.confirmPasswordErrorValue(), std::nullopt);
        bloc.changePassword(QStringLiteral("Abcdef1?"));
        QCOMPARE(bloc.confirmPasswordErrorValue(), std::optional(ValidationError::PasswordsDoNotMatch));
    }

    void untouchedFieldsShowNoError() {
        SignupBloc bloc({std::make_shared<FakeSignup>(), nullptr, nullptr, {}});
        bloc.initialize();
        // There is an @ but no dot after it, which is enough to make the email invalid.
        bloc.changeEmail(QStringLiteral("nodot@host"));
        QCOMPARE(bloc.emailErrorValue(), std::optional(ValidationError::InvalidEmail));
        QCOMPARE(bloc.displayNameErrorValue(), std::nullopt);
        QCOMPARE(bloc.passwordErrorValue(), std::nullopt);
        bloc.changeDisplayName(QStringLiteral("   ")); // blanks pass and are sent as they are
        QCOMPARE(bloc.displayNameErrorValue(), std::nullopt);
        // Clearing a field that was edited counts as a change, so the required error appears,
        // unlike at the start when the field was equally empty.
        bloc.changeDisplayName(QString());
        QCOMPARE(bloc.displayNameErrorValue(), std::optional(ValidationError::FullNameRequired));
    }

    // The state holder sends the form as it stands, for the server to judge (the desktop's button is
    // always enabled): untouched fields go out empty, and an invalid form goes out too.
    void formIsSentAsItStands() {
        auto usecase = std::make_shared<FakeSignup>();
        // With false the bloc stays unregistered, and the same form can be submitted again below.
        usecase->answer = false;
        SignupBloc bloc({usecase, nullptr, nullptr, {}});
        bloc.initialize();
        bloc.submit();
        QTRY_VERIFY(!bloc.isLoading());
        QCOMPARE(usecase->calls.size(), 1);
        QCOMPARE(usecase->calls.first().displayName, QString());
        QCOMPARE(usecase->calls.first().email, QString());
        QCOMPARE(usecase->calls.first().password, QString());
        QVERIFY(!bloc.isRegistered());
        bloc.changeDisplayName(QStringLiteral("Ann"));
        bloc.changeEmail(QStringLiteral("ann@example"));
        bloc.changePassword(QStringLiteral("Abcdef1!"));
        // The email has no dot after the @, so the form is invalid, yet the next submit must still
        // reach the use case.
        QVERIFY(!bloc.isFormValid());
        usecase->answer = true;
        bloc.submit();
        QTRY_VERIFY(bloc.isRegistered());
        QCOMPARE(usecase->calls.size(), 2);
        QCOMPARE(usecase->calls.last().email, QStringLiteral("ann@example"));
    }

    void refusedSignupKeepsTheValues() {
        auto usecase = std::make_shared<FakeSignup>();
        usecase->answer = Failure::withMessage(QStringLiteral("A user with this email already exists."));
        auto snackbar = std::make_shared<RecordingSnackbar>();
        SignupBloc bloc({usecase, snackbar, nullptr, {}});
        bloc.initialize();
        bloc.changeDisplayName(QStringLiteral("Ann"));
        bloc.changeEmail(QStringLiteral("ann@example.com"));
        bloc.changePassword(QStringLiteral("Abcdef1!"));
        bloc.changeConfirmPassword(QStringLiteral("Abcdef1!"));
        bloc.submit();
        // Waits for the list to equal this one entry, so a missing or repeated notice fails.
        QTRY_COMPARE(snackbar->shown, QStringList{QStringLiteral("A user with this email already exists.")});
        QVERIFY(!bloc.isLoading());
        QCOMPARE(bloc.email(), QStringLiteral("ann@example.com"));
        // A refusal by the server does not become a field error: the form stays valid and can be
        // sent again.
        QVERIFY(bloc.isFormValid());
    }
};

// The macro supplies main and the application object, whose event loop the QTRY checks run while
// they wait.
QTEST_MAIN(TestAuthForms)
#include "tst_auth_forms.moc"
