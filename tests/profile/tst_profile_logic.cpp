// The profile's figures, the deletion word, the section's in-place navigation and the rules of the
// edit and password forms.
#include "presentation/change_password/change_password_state.h"
#include "presentation/edit_profile/edit_profile_bloc.h"
#include "presentation/edit_profile/edit_profile_state.h"
#include "presentation/profile/profile_format.h"
#include "presentation/profile/profile_section_navigation.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// 1,073,741,824 bytes. The 64-bit type carries over into kTiB (2^40) and its multiples, which a
// 32-bit int could not hold.
constexpr qint64 kGiB = 1024LL * 1024 * 1024;
constexpr qint64 kTiB = kGiB * 1024;

// Takes calendar months, 1 to 12, and stores each at month - 1, so {6, 15} puts 15 at index 5. A
// month outside that range would index outside the year. Months not listed keep the entity's
// default count.
StowenActivityEntity activityOf(int year, std::initializer_list<std::pair<int, qint64>> months) {
    StowenActivityEntity activity;
    activity.year = year;
    for (const auto& [month, count] : months)
        activity.monthlyAdded[month - 1] = count;
    return activity;
}
} // namespace

// Most tests come in pairs: the function ending in _data fills a table and the one without it runs
// once per row. QTEST compares a value with the column named in its second argument, so that name
// and the value's type must match the addColumn line; a mismatch shows only at run time.
class TestProfileLogic : public QObject {
    Q_OBJECT
private slots:
    // The quota decides the unit when there is one; without a quota the used amount does. Both
    // numbers in "used / quota" share that unit.
    void storage_data() {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("terabytes");
        QTest::addColumn<bool>("unlimited");
        QTest::newRow("1.5 GiB of no limit") << qint64(1.5 * kGiB) << qint64(0) << "1.5" << false << true;
        // A quota below zero counts as no limit, just like zero.
        QTest::newRow("negative quota") << 2 * kGiB << qint64(-1) << "2" << false << true;
        // 12.4 is shown whole, while the 1.5 above keeps its decimal.
        QTest::newRow("12.4 of 100 GiB") << qint64(12.4 * kGiB) << 100 * kGiB << "12 / 100" << false << false;
        QTest::newRow("0.5 of 2 TiB") << kTiB / 2 << 2 * kTiB << "0.5 / 2" << true << false;
        // The quota sets terabytes although the used amount is far smaller: 3 / 1024 is about
        // 0.003 TiB, which shows as 0.
        QTest::newRow("3 GiB of 2 TiB") << 3 * kGiB << 2 * kTiB << "0 / 2" << true << false;
        // The limit is inclusive: exactly 1024 GiB already switches to terabytes.
        QTest::newRow("used reaches 1 TiB") << kTiB << qint64(0) << "1" << true << true;
        // 9.96 rounded to one decimal is 10.0, which has to read "10" and not "10.0".
        QTest::newRow("just under 10") << qint64(9.96 * kGiB) << qint64(0) << "10" << false << true;
        QTest::newRow("nothing") << qint64(0) << 10 * kGiB << "0 / 10" << false << false;
    }
    void storage() {
        QFETCH(qint64, used);
        QFETCH(qint64, quota);
        const ProfileFormat::StorageFigure figure = ProfileFormat::storage(used, quota);
        QTEST(figure.value, "value");
        QTEST(figure.terabytes, "terabytes");
        QTEST(figure.unlimited, "unlimited");
    }

    // Two answers per row: the index of today's month within the activity's year, and the growth
    // in percent over the month before. Only a real rise gives a percentage.
    void delta_data() {
        QTest::addColumn<StowenActivityEntity>("activity");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("currentMonth"); // -1: none
        QTest::addColumn<int>("delta");        // -1: none
        const QDate june(2026, 6, 15);
        // The counts are for 2025 and today is in 2026, so there is neither a current month nor a
        // growth, although May and June are filled.
        QTest::newRow("another year") << activityOf(2025, {{5, 10}, {6, 15}}) << june << -1 << -1;
        // January's predecessor lies in another year. The 10 at December belongs to the end of
        // this same year and must not be taken for it.
        QTest::newRow("january") << activityOf(2026, {{1, 15}, {12, 10}}) << QDate(2026, 1, 20) << 0 << -1;
        // May has no count, so a percentage would mean dividing by zero.
        QTest::newRow("previous month 0") << activityOf(2026, {{6, 15}}) << june << 5 << -1;
        // A fall gives no figure at all rather than a negative one; the next row expects the same
        // of an unchanged count instead of 0.
        QTest::newRow("a fall") << activityOf(2026, {{5, 15}, {6, 10}}) << june << 5 << -1;
        QTest::newRow("no change") << activityOf(2026, {{5, 15}, {6, 15}}) << june << 5 << -1;
        // (15 - 10) / 10 is 50 percent.
        QTest::newRow("10 to 15") << activityOf(2026, {{5, 10}, {6, 15}}) << june << 5 << 50;
        QTest::newRow("half rounds up") << activityOf(2026, {{5, 8}, {6, 9}}) << june << 5 << 13; // 12.5
        // (4 - 3) / 3 is 33.3 percent, which rounds down.
        QTest::newRow("just under half") << activityOf(2026, {{5, 3}, {6, 4}}) << june << 5 << 33;
    }
    void delta() {
        QFETCH(StowenActivityEntity, activity);
        QFETCH(QDate, today);
        // -1 can stand for an empty answer because a month index starts at 0 and the growths that
        // are given are positive.
        QTEST(ProfileFormat::currentMonthIndex(activity, today).value_or(-1), "currentMonth");
        QTEST(ProfileFormat::delta(activity, today).value_or(-1), "delta");
    }

    void bars() {
        // A year without any additions has no tallest month to divide by, and must still give
        // twelve bars, each at the minimum height.
        const QList<double> zero = ProfileFormat::barFractions(StowenActivityEntity{});
        QCOMPARE(zero.size(), 12);
        for (double bar : zero)
            QCOMPARE(bar, 0.08);
        QCOMPARE(StowenActivityEntity{}.totalAdded(), 0);
        // Bars are measured against the tallest month: 200 of 200 is 1.0 and 100 of 200 is 0.5.
        const QList<double> bars = ProfileFormat::barFractions(activityOf(2026, {{1, 200}, {2, 100}, {3, 1}}));
        QCOMPARE(bars[0], 1.0);
        QCOMPARE(bars[1], 0.5);
        QCOMPARE(bars[2], 0.08); // 0.005 of the tallest is kept visible
        // December has no count and gets the same minimum height as a very small one.
        QCOMPARE(bars[11], 0.08);
    }

    void roleLine_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("key");
        QTest::newRow("user") << int(ProfileRole::user) << "profileRoleUser";
        QTest::newRow("admin") << int(ProfileRole::admin) << "settingsAdminBadge";
        QTest::newRow("owner") << int(ProfileRole::owner) << "profileRoleOwner";
        // An empty key is the sign for leaving the line out, so a role the client does not know
        // shows no wrong label.
        QTest::newRow("unknown: no line") << int(ProfileRole::unknown) << "";
    }
    void roleLine() {
        QFETCH(int, role);
        QTEST(ProfileFormat::roleKey(ProfileRole(role)), "key");
    }

    void grouping_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // Three digits or fewer take no separator.
        QTest::newRow("en small") << "en" << qint64(999) << "999";
        QTest::newRow("en") << "en" << qint64(12480) << "12,480";
        QTest::newRow("en million") << "en" << qint64(1234567) << "1,234,567";
        // The separator follows the language passed in, not the locale of the machine running the
        // test.
        QTest::newRow("de") << "de" << qint64(12480) << "12.480";
        QTest::newRow("de zero") << "de" << qint64(0) << "0";
    }
    void grouping() {
        QFETCH(QString, language);
        QFETCH(qint64, count);
        QTEST(ProfileFormat::grouped(count, language), "text");
    }

    // Case and outer blanks are forgiven; the letters themselves have to match the word
    // completely.
    void deletionWord_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("matches");
        const QString en = QStringLiteral("DELETE");
        const QString de = QStringLiteral("LÖSCHEN");
        QTest::newRow("en exact") << "DELETE" << en << true;
        QTest::newRow("en lower case") << "delete" << en << true;
        QTest::newRow("en blanks around") << "  DELETE \t" << en << true;
        QTest::newRow("en one letter short") << "DELET" << en << false;
        QTest::newRow("en a letter added") << "DELETES" << en << false;
        // Blanks are trimmed at the ends only, so those between the letters still count.
        QTest::newRow("en spaced letters") << "D E L E T E" << en << false;
        QTest::newRow("en empty") << "" << en << false;
        QTest::newRow("de own word") << "LÖSCHEN" << de << true;
        // The case comparison has to cover Ö and ö as well, which a comparison for ASCII letters
        // alone would miss.
        QTest::newRow("de any case") << "LöSchen" << de << true;
        // Only the word passed in counts; the English one is no fallback for another language.
        QTest::newRow("de English word") << "DELETE" << de << false;
        QTest::newRow("de without umlaut") << "LOSCHEN" << de << false;
    }
    void deletionWord() {
        QFETCH(QString, typed);
        QFETCH(QString, word);
        QTEST(ProfileFormat::deleteWordMatches(typed, word), "matches");
    }

    // Each action from a state where every value is set as far as it can be.
    void sectionNavigation_data() {
        // The setup step brings the navigation into a state, then the action is judged by the
        // view, the opened family's id (0 for none), the four flags and the number of reloads the
        // action asked for.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("view");
        QTest::addColumn<qint64>("familyId");
        QTest::addColumn<bool>("joining");
        QTest::addColumn<bool>("creating");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("password");
        QTest::addColumn<int>("reloads");
        using V = ProfileSectionNavigation::View;
        // Opening a family lies over what was there: joining stays true while the view is
        // FamilyDetail, so an opened family comes before the join page when the view is worked
        // out.
        QTest::newRow("open family keeps the rest") << "join" << "open" << int(V::FamilyDetail) << qint64(7) << true << false << false << false << 0;
        // Unlike opening, joining starts afresh: family 7 from the setup is cleared to 0, or it
        // would go on covering the join page.
        QTest::newRow("join") << "open" << "join" << int(V::Join) << qint64(0) << true << false << false << false << 0;
        QTest::newRow("create") << "join" << "create" << int(V::Create) << qint64(0) << false << true << false << false << 0;
        // Opening by id after joining ends the joining, whereas openFamily in the first row leaves
        // it set.
        QTest::newRow("joined opens by id") << "join" << "openById" << int(V::FamilyDetail) << qint64(9) << false << false << false << false << 0;
        QTest::newRow("edit") << "create" << "edit" << int(V::Edit) << qint64(0) << false << false << true << false << 0;
        // The password form takes the place of the edit form: editing turns false instead of
        // staying set beneath it.
        QTest::newRow("change password") << "edit" << "password" << int(V::ChangePassword) << qint64(0) << false << false << false << true << 0;
        QTest::newRow("back to edit") << "password" << "backToEdit" << int(V::Edit) << qint64(0) << false << false << true << false << 0;
        // The one action here that asks for a reload, and it asks exactly once.
        QTest::newRow("back to profile") << "password" << "backToProfile" << int(V::Profile) << qint64(0) << false << false << false << false << 1;
        // The password flag survives, yet the family is what shows, so the family is also looked
        // at before the password form.
        QTest::newRow("family before password") << "password" << "open" << int(V::FamilyDetail) << qint64(7) << false << false << false << true << 0;
    }
    void sectionNavigation() {
        QFETCH(QString, setup);
        QFETCH(QString, action);
        ProfileSectionNavigation nav;
        QCOMPARE(nav.view(), ProfileSectionNavigation::View::Profile);
        auto run = [&nav](const QString& name) {
            if (name == QLatin1String("open")) nav.openFamily(7);
            else if (name == QLatin1String("join")) nav.join();
            else if (name == QLatin1String("create")) nav.create();
            else if (name == QLatin1String("openById")) nav.openById(9);
            else if (name == QLatin1String("edit")) nav.edit();
            else if (name == QLatin1String("password")) { nav.edit(); nav.changePassword(); }
            else if (name == QLatin1String("backToEdit")) nav.backToEdit();
            else if (name == QLatin1String("backToProfile")) nav.backToProfile();
        };
        run(setup);
        // Connected after the setup, so that a reload requested on the way there is not counted
        // for the action.
        QSignalSpy reloads(&nav, &ProfileSectionNavigation::reloadRequested);
        run(action);
        QTEST(int(nav.view()), "view");
        QTEST(nav.openedFamilyIdOrZero(), "familyId");
        QTEST(nav.joining(), "joining");
        QTEST(nav.creating(), "creating");
        QTEST(nav.editing(), "editing");
        QTEST(nav.changingPassword(), "password");
        QTEST(int(reloads.size()), "reloads");
    }

    // The edit form as the state holder runs it, from the profile's values: each row's edits in
    // order, then whether the form counts as changed and may be saved.
    void editForm_data() {
        QTest::addColumn<QStringList>("names");  // the name field's texts, in order
        QTest::addColumn<QStringList>("emails"); // the e-mail field's texts, in order
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<QString>("nameError");
        QTest::newRow("unchanged") << QStringList{} << QStringList{} << false << false << "";
        // Changed means different from the starting values, not touched: once both texts are back
        // to the original, nothing is left to save.
        QTest::newRow("changed back") << QStringList{"anna", "ann"} << QStringList{"ann@new.example", "ann@example.com"}
                                      << false << false << "";
        // The comparison takes the text as typed, so one trailing blank already makes "ann " a
        // change.
        QTest::newRow("blank added") << QStringList{"ann "} << QStringList{} << true << true << "";
        // For the required check blanks do not count as a name, so the form is changed but cannot
        // be saved.
        QTest::newRow("only blanks") << QStringList{"   "} << QStringList{} << true << false
                                     << "editProfileErrorNameRequired";
        // The error raised by the empty text has to go again with the next valid one, or it would
        // keep blocking the save.
        QTest::newRow("emptied, then a name") << QStringList{"", "bo"} << QStringList{} << true << true << "";
        QTest::newRow("new e-mail") << QStringList{} << QStringList{"ann@new.example"} << true << true << "";
        // An empty e-mail blocks the save as well, but the name's error stays empty because each
        // field keeps its own.
        QTest::newRow("empty e-mail") << QStringList{} << QStringList{""} << true << false << "";
    }
    void editForm() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, emails);
        // Built with default dependencies: the test only edits fields and reads the outcome, and
        // never starts a save.
        EditProfileBloc bloc(EditProfileBloc::Dependencies{});
        bloc.init(QStringLiteral("ann"), QStringLiteral("ann@example.com"));
        // init() sets the comparison values along with the fields, so a freshly opened form has
        // nothing to save.
        QVERIFY(!bloc.canSave());
        for (const QString& name : names)
            bloc.changeName(name);
        for (const QString& email : emails)
            bloc.changeEmail(email);
        QTEST(bloc.state().isDirty(), "dirty");
        QTEST(bloc.canSave(), "canSave");
        QTEST(bloc.nameErrorKey(), "nameError");
        // Not while a save runs.
        QVERIFY(!bloc.state().copyWith({.status = EditProfile::Status::submitting}).canSave());
    }

    // An error in copyWith is passed as a function, which lets it tell "not mentioned" from "set
    // to none"; a plain empty value could not express both.
    void editCopyKeepsOrClearsErrors() {
        EditProfileState state;
        state.nameError = EditProfile::FieldError::nameTaken;
        // Only the name is mentioned, so the error is carried over.
        QVERIFY(state.copyWith({.displayName = QStringLiteral("x")}).nameError == state.nameError);
        // The function is given and returns an empty error, so the old one is cleared.
        QVERIFY(!state.copyWith({.nameError = [] { return EditProfileState::Error(); }}).nameError);
    }

    void emailRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error"); // -1: none
        QTest::newRow("plain") << "ann@example.com" << -1;
        // Outer blanks are ignored, while the "blank inside" row below shows that one within the
        // address is not.
        QTest::newRow("blanks around") << "  ann@example.com " << -1;
        QTest::newRow("more full stops") << "a.b@mail.example.co" << -1;
        QTest::newRow("empty") << "" << int(EditProfile::FieldError::emailRequired);
        // Trimming comes before the check for empty, so blanks alone are reported as missing
        // rather than as malformed.
        QTest::newRow("blanks only") << "   " << int(EditProfile::FieldError::emailRequired);
        QTest::newRow("no full stop after the at") << "ann@example" << int(EditProfile::FieldError::emailInvalid);
        QTest::newRow("two at signs") << "a@b@c.de" << int(EditProfile::FieldError::emailInvalid);
        QTest::newRow("blank inside") << "an n@example.com" << int(EditProfile::FieldError::emailInvalid);
        QTest::newRow("nothing before the at") << "@example.com" << int(EditProfile::FieldError::emailInvalid);
        // A full stop after the at sign is not enough; something has to follow it.
        QTest::newRow("ends with a full stop") << "ann@example." << int(EditProfile::FieldError::emailInvalid);
    }
    void emailRule() {
        QFETCH(QString, text);
        const EditProfileState::Error error = editProfileEmailError(text);
        QTEST(error ? int(*error) : -1, "error");
    }

    // Neither error appears before a submit was tried. After that the new password needs at least
    // six UTF-16 units, and a confirmation that is not empty has to equal it exactly.
    void passwordRules_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("attempted");
        QTest::addColumn<QString>("newError");
        QTest::addColumn<QString>("confirmError");
        // Both rules are broken here, too short and not equal, but the user is not told while
        // still typing for the first time.
        QTest::newRow("nothing before the first submit") << "abc" << "abd" << false << "" << "";
        QTest::newRow("three after it") << "abc" << "abc" << true << "changePasswordErrorTooShort" << "";
        QTest::newRow("five") << "abcde" << "abcde" << true << "changePasswordErrorTooShort" << "";
        QTest::newRow("six") << "abcdef" << "abcdef" << true << "" << "";
        // The emoji is a surrogate pair and counts twice: 2 + 2 + 2 makes six units, although the
        // user sees five characters.
        QTest::newRow("six UTF-16 units") << QString::fromUtf8("ab😀cd") << QString::fromUtf8("ab😀cd") << true << "" << "";
        QTest::newRow("mismatch") << "abcdef" << "abcdeg" << true << "" << "changePasswordErrorMismatch";
        // An empty confirmation is not called a mismatch; the submit is held back by canSubmit()
        // instead.
        QTest::newRow("confirmation emptied") << "abcdef" << "" << true << "" << "";
        QTest::newRow("differs only in case") << "abcdef" << "ABCDEF" << true << "" << "changePasswordErrorMismatch";
    }
    void passwordRules() {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, attempted);
        ChangePasswordState state;
        state.newPassword = password;
        state.confirmPassword = confirm;
        state.submitAttempted = attempted;
        // validated() returns a new state, so the errors have to be read from that copy.
        const ChangePasswordState validated = state.validated(false);
        QTEST(changePasswordErrorKey(validated.newPasswordError), "newError");
        QTEST(changePasswordErrorKey(validated.confirmPasswordError), "confirmError");
        // Submitting depends on both fields being filled, not on their errors: "abc" twice is too
        // short and can still be submitted, while an empty confirmation cannot.
        QCOMPARE(validated.canSubmit(), !password.isEmpty() && !confirm.isEmpty());
    }
};

// Nothing here opens a window, so an application without a GUI is enough and the suite runs
// without a display.
QTEST_GUILESS_MAIN(TestProfileLogic)
#include "tst_profile_logic.moc"
