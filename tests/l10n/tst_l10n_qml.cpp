/*
 * Checks that QML bindings on L10n pick up a language change without the QML object being rebuilt.
 * A new appearance service is registered in the service locator before the test, an inline
 * QtObject binds its properties to L10n, and the test then changes the language through that same
 * service instance. The object is created just once, so later texts can reach its properties
 * through re-evaluation only.
 */
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "fakes.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// Bindings on L10n.current re-evaluate when the stored language changes.
class TstL10nQml : public QObject {
    Q_OBJECT

private slots:
    void init() {
        sl().reset();
        // Kept in a member as the concrete type so that the test changes the very instance the
        // locator hands out.
        m_appearance =
            std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>());
        sl().registerSingleton<IAppearanceConfigService>(m_appearance);
    }
    void cleanup() { sl().reset(); }

    void bindingsFollowLanguage() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Quillane
            QtObject {
                property string cancel: L10n.current.commonCancel
                property string members: L10n.current.familySwitcherMemberCount(3)
                property string month: L10n.current.getMonthName("3")
                property string locale: L10n.current.localeName
                property string code: L10n.languageCode
                property string byKey: L10n.current.text("commonDelete")
                property string keyword: L10n.current.delete_
            })",
                          QUrl(QStringLiteral("qrc:/tst_l10n_qml.qml")));
        // create() returns null when the inline QML fails to compile, and errorString() then says
        // why. Declared after the engine, the object is destroyed before it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("cancel").toString(), QStringLiteral("Cancel"));
        QCOMPARE(object->property("members").toString(), QStringLiteral("3 members"));
        QCOMPARE(object->property("locale").toString(), QStringLiteral("en"));
        QCOMPARE(object->property("keyword").toString(), QStringLiteral("Delete"));
        QCOMPARE(currentLocalizations()->localeName(), QStringLiteral("en"));

        QVERIFY(m_appearance->setLanguageCode(QStringLiteral("ru")).ok());
        QCOMPARE(object->property("cancel").toString(), QStringLiteral("Отмена"));
        // Russian has a separate form for counts such as 3, so this covers plural choice as well
        // as the new language.
        QCOMPARE(object->property("members").toString(), QStringLiteral("3 участника"));
        QCOMPARE(object->property("byKey").toString(), QStringLiteral("Удалить"));
        QCOMPARE(object->property("locale").toString(), QStringLiteral("ru"));
        QCOMPARE(currentLocalizations()->localeName(), QStringLiteral("ru"));

        // The stored code and the catalogue in use may differ: code reads "uk" while the texts and
        // localeName are German.
        QVERIFY(m_appearance->setLanguageCode(QStringLiteral("uk")).ok());
        QCOMPARE(object->property("cancel").toString(), QStringLiteral("Abbrechen"));
        QCOMPARE(object->property("month").toString(), QStringLiteral("März"));
        QCOMPARE(object->property("code").toString(), QStringLiteral("uk"));
        QCOMPARE(object->property("locale").toString(), QStringLiteral("de"));
    }

private:
    std::shared_ptr<AppearanceConfigServiceImpl> m_appearance;
};

QTEST_MAIN(TstL10nQml)
#include "tst_l10n_qml.moc"
