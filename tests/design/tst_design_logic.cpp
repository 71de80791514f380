/*
 * Tests the parts of the design layer that work without loading QML: icon files, theme lookup,
 * form validation, byte labels, size classes, window controls and the theme settings object. Most
 * tests feed values straight into a function and compare the result, with data rows around the
 * limits. The window controls and theme settings run on fakes, whose recorded calls and stored
 * values show what was passed on. The tests share no state, so they don't depend on their order.
 */
#include "core/design/app_themes.h"
#include "core/design/form_validators.h"
#include "core/design/theme_settings.h"
#include "core/design/vector_icon.h"
#include "core/design/view_shortcuts.h"
#include "core/design/window_controls.h"
#include "core/platform/window_manager.h"
#include "core/services/appearance_config_service.h"
#include "fake_platform_services.h"
#include "fakes.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QtTest>

class TstDesignLogic : public QObject {
    Q_OBJECT
private slots:
    // The icons the screens name are in the set, each a drawable SVG. With QUILLANE_SHOTS_DIR set, all
    // icons are drawn on one sheet to look at.
    void iconSet_data() {
        QTest::addColumn<QString>("asset");
        // The names double as row names, so a failure tells which icon is missing.
        for (const char* name :
             {"alert", "eye_off", "chevron_right", "more_horizontal", "edit", "image", "ic_move_transfer", "search",
              "copy", "globe", "camera", "refresh", "download", "video", "play", "pause", "star", "info", "user",
              "ic_timer", "ic_shield", "ic_crown", "menu", "ic_database", "heart_fill", "bell", "settings",
              "logout", "ic_scan_qr", "grid", "filter", "calendar", "eye", "shield"})
            QTest::newRow(name) << QStringLiteral("assets/vectors/icons/%1.svg").arg(QLatin1String(name));
        for (const char* name : {"mini_mark_light", "mini_mark_dark", "diamond"})
            QTest::newRow(name) << QStringLiteral("assets/vectors/brand/%1.svg").arg(QLatin1String(name));
    }
    void iconSet() {
        QFETCH(QString, asset);
        // resourcePath turns the asset path used by the screens into one that the renderer can
        // open; a missing file leaves the renderer invalid.
        QSvgRenderer renderer(VectorIcon::resourcePath(asset));
        QVERIFY(renderer.isValid());
        // Without a view box of some size the drawing could not be scaled into its target.
        QVERIFY(!renderer.viewBoxF().isEmpty());
    }
    void iconSheet() {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("no QUILLANE_SHOTS_DIR");
        QStringList files;
        // Walks the resources themselves, so the sheet also shows icons that the rows above don't
        // name.
        for (QDirIterator it(QStringLiteral(":/assets/vectors"), {QStringLiteral("*.svg")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next();
        // Sorted by path, so an icon's place on the sheet does not depend on the directory order.
        files.sort();
        const int cell = 72, columns = 10;
        // The row count is rounded up: 34 files in 10 columns give (34 + 9) / 10 = 4 rows, 288
        // pixels high. With no files the image would be null and the save at the end would fail.
        QImage sheet(columns * cell, ((files.size() + columns - 1) / columns) * cell, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int i = 0; i < files.size(); ++i) {
            QSvgRenderer renderer(files.at(i));
            // The 48-pixel icon sits 12 from either side of its 72-pixel cell and ends at 56,
            // which leaves the strip from 58 to 72 for the name.
            renderer.render(&painter, QRectF((i % columns) * cell + 12, (i / columns) * cell + 8, 48, 48));
            painter.drawText(QRectF((i % columns) * cell, (i / columns) * cell + 58, cell, 14), Qt::AlignCenter,
                             QFileInfo(files.at(i)).baseName().left(12));
        }
        // Painting has to end before the image is saved.
        painter.end();
        QDir().mkpath(dir);
        QVERIFY(sheet.save(dir + QStringLiteral("/icons.png")));
    }
    // The lookup is exact: an empty, unknown or differently cased id falls back to system, so
    // callers get a usable theme for any stored text.
    void byId_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("light") << "light"
                               << "light";
        QTest::newRow("dark") << "dark"
                              << "dark";
        QTest::newRow("quillane") << "quillane"
                                  << "quillane";
        QTest::newRow("system") << "system"
                                << "system";
        QTest::newRow("empty") << ""
                               << "system";
        QTest::newRow("unknown") << "sepia"
                                 << "system";
        QTest::newRow("case differs") << "Dark"
                                      << "system";
    }
    void byId() {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(AppThemes::byId(id).id, expected);
    }
    void variants() {
        const auto all = AppThemes::all();
        QStringList ids;
        for (const auto& v : all)
            ids << v.id;
        // The order is checked too, not only the set of ids.
        QCOMPARE(ids, (QStringList{"light", "dark", "quillane", "system"}));
        const auto q = AppThemes::byId("quillane");
        QCOMPARE(q.lightTheme, QStringLiteral("quillane"));
        QCOMPARE(q.mode, ThemeMode::Light);
        const auto s = AppThemes::byId("system");
        QCOMPARE(s.lightTheme, QStringLiteral("light"));
        QCOMPARE(s.darkTheme, QStringLiteral("dark"));
        QCOMPARE(s.mode, ThemeMode::System);
        // The second argument tells whether the system is dark. It decides only for the system
        // theme; dark stays dark on a light system, as the last check shows.
        QCOMPARE(AppThemes::effectiveTheme(s, true), QStringLiteral("dark"));
        QCOMPARE(AppThemes::effectiveTheme(s, false), QStringLiteral("light"));
        QCOMPARE(AppThemes::effectiveTheme(AppThemes::byId("dark"), false), QStringLiteral("dark"));
    }

    void email_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error"); // -1 none
        QTest::newRow("empty") << "" << int(ValidationError::EmailRequired);
        // A blank is not treated as empty: the text is not trimmed, so it is an invalid address
        // rather than a missing one.
        QTest::newRow("blank") << " " << int(ValidationError::InvalidEmail);
        QTest::newRow("plain") << "ana@example.org" << -1;
        QTest::newRow("sub domain") << "a.b-c@mail.example.co" << -1;
        QTest::newRow("one-letter tld") << "ana@example.o" << int(ValidationError::InvalidEmail);
        // A bracketed IP address is accepted in place of a domain name, and the next row accepts a
        // quoted local part with a blank in it.
        QTest::newRow("ipv4") << "ana@[192.168.0.1]" << -1;
        QTest::newRow("quoted") << "\"ana b\"@example.org" << -1;
        QTest::newRow("no at") << "ana.example.org" << int(ValidationError::InvalidEmail);
        QTest::newRow("double dot") << "ana..b@example.org" << int(ValidationError::InvalidEmail);
        QTest::newRow("trailing blank") << "ana@example.org " << int(ValidationError::InvalidEmail);
        // Guards the end of the match: in a regular expression a plain dollar sign also matches
        // before a final line break.
        QTest::newRow("trailing newline") << "ana@example.org\n" << int(ValidationError::InvalidEmail);
    }
    void email() {
        QFETCH(QString, text);
        QFETCH(int, error);
        const auto got = FormValidators::emailValidator(text);
        // An empty optional, meaning no error, becomes -1 to match the column.
        QCOMPARE(got ? int(*got) : -1, error);
    }

    // Empty text has an error of its own; every other failure is PasswordComplexity. The rows vary
    // the accepted 8-character password one rule at a time: no capital, no special character, one
    // outside the accepted set, and seven characters. A line break is refused both inside and at
    // the end.
    void password_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::newRow("empty") << "" << int(ValidationError::FieldRequired);
        QTest::newRow("strong 8") << "Abcdef1!" << -1;
        QTest::newRow("lower only") << "abcdef1!" << int(ValidationError::PasswordComplexity);
        QTest::newRow("no special") << "Abcdefg1" << int(ValidationError::PasswordComplexity);
        QTest::newRow("other special") << "Abcdef1%" << int(ValidationError::PasswordComplexity);
        QTest::newRow("seven") << "Abcd1!~" << int(ValidationError::PasswordComplexity);
        QTest::newRow("line break") << "Abcd\nef1!" << int(ValidationError::PasswordComplexity);
        QTest::newRow("final line break") << "Abcdef1!\n" << int(ValidationError::PasswordComplexity);
    }
    void password() {
        QFETCH(QString, text);
        QFETCH(int, error);
        const auto got = FormValidators::passwordValidator(text);
        QCOMPARE(got ? int(*got) : -1, error);
    }

    // Complexity is checked before equality: two equal but weak entries still report
    // PasswordComplexity. The mismatch error needs a first entry that is strong enough.
    void confirm() {
        QCOMPARE(FormValidators::confirmPasswordValidator("weak", "weak"),
                 ValidationError::PasswordComplexity);
        QCOMPARE(FormValidators::confirmPasswordValidator("Abcdef1!", "Abcdef1?"),
                 ValidationError::PasswordsDoNotMatch);
        QVERIFY(!FormValidators::confirmPasswordValidator("Abcdef1!", "Abcdef1!"));
    }

    void texts() {
        QCOMPARE(validationText(ValidationError::EmailRequired), QStringLiteral("Email is required"));
        QCOMPARE(validationText(ValidationError::PasswordsDoNotMatch),
                 QStringLiteral("Password do not match"));
        QCOMPARE(validationText(ValidationError::FullNameRequired), QStringLiteral("Full name is required"));
        // No error translates to an empty string, so a field can show the result without a check.
        QCOMPARE(translateError(std::nullopt), QString());
    }

    // Units step by 1024. Values below 100 get one decimal and larger ones none, except for plain
    // bytes, which are shown whole; negative sizes count as zero.
    void byteAuto_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("label");
        QTest::newRow("negative") << qint64(-5) << "0 B";
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("one") << qint64(1) << "1 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        QTest::newRow("1024") << qint64(1024) << "1.0 KB";
        QTest::newRow("1536") << qint64(1536) << "1.5 KB";
        QTest::newRow("100 KB") << qint64(102400) << "100 KB";
        // Just above 99.95 MB: the value is below 100, so it keeps its decimal and is then rounded
        // up to 100.0.
        QTest::newRow("99.95 MB") << qint64(104805172) << "100.0 MB";
        QTest::newRow("1 GB") << qint64(1073741824) << "1.0 GB";
        // The shift is done in qint64, since 1 << 40 does not fit an int.
        QTest::newRow("2 TB") << qint64(2) * (qint64(1) << 40) << "2.0 TB";
        // TB is the largest unit, so the number simply grows beyond 1023.
        QTest::newRow("2048 TB") << qint64(2048) * (qint64(1) << 40) << "2048 TB";
    }
    void byteAuto() {
        QFETCH(qint64, bytes);
        QFETCH(QString, label);
        QCOMPARE(ByteFormat::autoFormat(bytes), label);
    }

    // A whole number drops its decimal, giving 2 and not 2.0. Large values are rounded to whole
    // gigabytes: one byte over 150.5 gives 151.
    void gigabytes() {
        const qint64 g = qint64(1) << 30;
        QCOMPARE(ByteFormat::gb(g + g / 2), QStringLiteral("1.5"));
        QCOMPARE(ByteFormat::gb(2 * g), QStringLiteral("2"));
        QCOMPARE(ByteFormat::gb(150 * g), QStringLiteral("150"));
        QCOMPARE(ByteFormat::gb(150 * g + g / 2 + 1), QStringLiteral("151"));
        // Half a gigabyte rounds up to 1, and one byte less gives 0.
        QCOMPARE(ByteFormat::gbRounded(qint64(1) << 29), qint64(1));
        QCOMPARE(ByteFormat::gbRounded((qint64(1) << 29) - 1), qint64(0));
    }

    // The shortest side decides, with the limit at 800: 799 by 1200 is mobile although its height
    // is well above that.
    void viewShortcuts() {
        QVERIFY(ViewShortcuts::isMobile(QSizeF(799, 1200)));
        QVERIFY(ViewShortcuts::isTablet(QSizeF(800, 1200)));
        QCOMPARE(ViewShortcuts::shortestSide(QSizeF(1440, 900)), 900.0);
    }

    void windowControls() {
        auto manager = std::make_shared<RecordingWindowManager>();
        WindowControls controls(manager);
        controls.toggleMaximize();
        // The fake only records calls and does not change its own state, so the test sets the flag
        // that makes the second toggle a restore.
        manager->maximized = true;
        controls.toggleMaximize();
        controls.minimize();
        controls.close();
        controls.startDrag();
        // Qt's edge flags are 1 for top and 2 for left, so the combined value recorded is 3.
        controls.startResize(int(Qt::TopEdge | Qt::LeftEdge));
        QCOMPARE(manager->calls,
                 (QStringList{"maximize", "restore", "minimize", "close", "drag", "resize3"}));
        WindowControls without(std::shared_ptr<IWindowManager>{});
        without.toggleMaximize(); // nothing to do, must not crash
        QVERIFY(!without.available());
    }

    // The changed signal must follow real changes only: choosing dark stores it and signals once,
    // and choosing it again returns false and leaves the count at 1.
    void themeSettingsStoresOnlyChangedId() {
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        auto service = std::make_shared<AppearanceConfigServiceImpl>(prefs);
        ThemeSettings settings(service);
        QSignalSpy spy(&settings, &ThemeSettings::changed);
        QCOMPARE(settings.themeId(), QStringLiteral("system"));
        QVERIFY(!settings.choose("system")); // the default, nothing stored
        QVERIFY(!prefs->values.contains(AppearanceConfigServiceImpl::kThemeKey));
        QVERIFY(settings.choose("dark"));
        QCOMPARE(prefs->values.value(AppearanceConfigServiceImpl::kThemeKey).toString(),
                 QStringLiteral("dark"));
        QCOMPARE(settings.effectiveTheme(), QStringLiteral("dark"));
        QCOMPARE(spy.count(), 1);
        QVERIFY(!settings.choose("dark"));
        QCOMPARE(spy.count(), 1);
    }
    void themeSettingsUnknownStoredId() {
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        // Written past the service, as a leftover id that no theme has would be.
        prefs->values.insert(AppearanceConfigServiceImpl::kThemeKey, QStringLiteral("sepia"));
        ThemeSettings settings(std::make_shared<AppearanceConfigServiceImpl>(prefs));
        QCOMPARE(settings.storedId(), QStringLiteral("sepia"));
        QCOMPARE(settings.themeId(), QStringLiteral("system"));
        QCOMPARE(settings.labelOf(settings.themeId()), QStringLiteral("Auto"));
        // The comparison uses the stored id, not the effective one: the theme is already system,
        // but sepia is still stored, so the choice counts as a change.
        QVERIFY(settings.choose("system")); // differs from the stored id
    }
    // With nothing stored the theme is system, so the reported darkness alone switches the
    // effective theme.
    void systemFollowsAppearance() {
        ThemeSettings settings(
            std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>()));
        settings.setSystemDark(true);
        QCOMPARE(settings.effectiveTheme(), QStringLiteral("dark"));
        settings.setSystemDark(false);
        QCOMPARE(settings.effectiveTheme(), QStringLiteral("light"));
    }
};

// The icon sheet draws text into an image, which needs the fonts of a GUI application.
QTEST_MAIN(TstDesignLogic)
#include "tst_design_logic.moc"
