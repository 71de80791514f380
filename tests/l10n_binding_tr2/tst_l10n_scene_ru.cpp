/*
 * Loads one QML scene with the language code set to "ru" and checks the text items that are
 * visible in it. The engine and window are built once in initTestCase and shared by the test slots
 * through the members. Order matters there: the appearance service gets its language and is
 * registered before the engine loads the scene, so the first bindings can already see it. The test
 * slots then read the live item tree of the exposed window.
 */
#include "app_entry.h"
#include "core/design/design_fonts.h"
#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "fakes.h"

#include <QDir>
#include <QFont>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

// Screens drawn with the Russian catalogue: every label is translated and fits its place. With
// QUILLANE_SHOTS_DIR set the scene is also saved as a screenshot.
class TstL10nSceneRu : public QObject {
    Q_OBJECT
    std::shared_ptr<AppearanceConfigServiceImpl> m_appearance;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;

    // Walks the item tree depth first. The type is matched by class name, which also accepts
    // subclasses of QQuickText such as the Controls label.
    static void collectTexts(QQuickItem* item, QList<QQuickItem*>& out) {
        if (item->isVisible() && item->inherits("QQuickText"))
            out << item;
        for (auto* child : item->childItems())
            collectTexts(child, out);
    }

private slots:
    void initTestCase() {
        Design::registerFonts();
        sl().reset();
        m_appearance =
            std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>());
        QVERIFY(m_appearance->setLanguageCode(QStringLiteral("ru")).ok());
        sl().registerSingleton<IAppearanceConfigService>(m_appearance);
        ThemeSettings::setServiceForNextInstance(m_appearance);
        m_engine = new QQmlApplicationEngine(this);
        Quillane::configureEngine(*m_engine);
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(SCENE_DIR "/CatalogueScene.qml")));
        // load() returns nothing, so a QML error shows up as an empty root list; constFirst()
        // below needs at least one element.
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanupTestCase() {
        // The engine goes first, while the locator still holds its services. The window is a root
        // object of the engine, so m_window dangles from here on.
        delete m_engine;
        sl().reset();
    }

    void labelsAreRussianAndFit() {
        QList<QQuickItem*> texts;
        collectTexts(m_window->contentItem(), texts);
        // Keeps the test from passing on a scene that came up nearly empty, where the loop below
        // would have little to check.
        QVERIFY(texts.size() > 20);
        // Latin words that stay as they are in Russian: names, the sample address, "Push".
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
        static const QStringList allowed = {QStringLiteral("Google"), QStringLiteral("Push"),
                                            QStringLiteral("anna"), QStringLiteral("example"),
                                            QStringLiteral("org")};
        for (QQuickItem* text : std::as_const(texts)) {
            const QString value = text->property("text").toString();
            // Icon glyphs are ligature names, not texts.
            if (value.isEmpty() ||
                text->property("font").value<QFont>().family() == QLatin1String("Material Icons"))
                continue;
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(QStringLiteral("cut off: ") + value));
            auto it = latinWord.globalMatch(value);
            while (it.hasNext()) {
                const QString word = it.next().captured();
                QVERIFY2(allowed.contains(word), qPrintable(QStringLiteral("untranslated: ") + value));
            }
        }
    }

    void screenshot() {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("QUILLANE_SHOTS_DIR not set");
        QDir().mkpath(dir);
        // qWait keeps the event loop running, so pending frames and animations can progress before
        // the grab.
        QTest::qWait(400);
        QVERIFY(m_window->grabWindow().save(dir + QStringLiteral("/catalogue-ru.png")));
    }
};

QTEST_MAIN(TstL10nSceneRu)
#include "tst_l10n_scene_ru.moc"
