/*
 * Sets German, Spanish, French and Italian in turn on one appearance configuration service, loads
 * a QML scene for each and compares what the scene's text object returns with the expected words.
 * initTestCase has to run first: it registers the fonts and hands the same service to the service
 * locator and to ThemeSettings, so a language set by a test row is set on the object they were
 * given. Each row then builds its own engine and window through load() and deletes them at its
 * end.
 */
#include "app_entry.h"
#include "core/design/design_fonts.h"
#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "fakes.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

// A scene of real catalogue texts in German, Spanish, French and Italian; with QUILLANE_SHOTS_DIR set
// it saves one screenshot per language.
class TstL10nScreenTr1 : public QObject {
    Q_OBJECT
    std::shared_ptr<AppearanceConfigServiceImpl> m_service;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;

    void load() {
        m_engine = new QQmlApplicationEngine(this);
        Quillane::configureEngine(*m_engine);
        // L10N_SCENE_DIR must expand to a string literal, because the file name is joined to it by
        // literal concatenation.
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(L10N_SCENE_DIR "/L10nScene.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QMetaObject::invokeMethod(m_window, "showSamples");
    }

private slots:
    void initTestCase() {
        Design::registerFonts();
        m_service = std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>());
        sl().registerSingleton<IAppearanceConfigService>(m_service);
        ThemeSettings::setServiceForNextInstance(m_service);
    }
    void cleanupTestCase() { sl().reset(); }

    void sceneSpeaksTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("settings");
        QTest::newRow("de") << "de"
                            << "Einstellungen";
        QTest::newRow("es") << "es"
                            << "Ajustes";
        QTest::newRow("fr") << "fr" << QStringLiteral("Param\u00e8tres");
        QTest::newRow("it") << "it"
                            << "Impostazioni";
    }
    // Each language gets a freshly built scene, as a screen built after the change would be.
    void sceneSpeaksTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, settings);
        QVERIFY(m_service->setLanguageCode(language).ok());
        load();
        const auto* t = m_window->property("t").value<QObject*>();
        QVERIFY(t);
        // The locale is compared before the text, so a scene that stayed on another language is
        // reported as that and not as a wrong word.
        QCOMPARE(t->property("localeName").toString(), language);
        QCOMPARE(t->property("settings").toString(), settings);
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QTest::qWait(400);
            QVERIFY(m_window->grabWindow().save(dir + "/l10n-" + language + ".png"));
        }
        // The engine owns the root objects it loaded, so this destroys the window too; both
        // pointers are cleared because neither target exists any more.
        delete m_engine;
        m_engine = nullptr;
        m_window = nullptr;
    }
};

QTEST_MAIN(TstL10nScreenTr1)
#include "tst_l10n_screen_tr1.moc"
