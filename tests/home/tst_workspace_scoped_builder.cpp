// The scoped builder disposes its content on every change of family and keeps it otherwise.
#include "core/di/service_locator.h"
#include "data/profile/ai_access_cache.h"
#include "presentation/workspace/workspace_cubit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

// Loads a small QML scene around WorkspaceScopedBuilder and changes the workspace through the
// cubit, counting on the root item how often the content is made and disposed. The scene and the
// test must share one cubit, so init() registers it in the global locator before the scene is
// created.
class TestWorkspaceScopedBuilder : public QObject {
    Q_OBJECT
private slots:
    void init() {
        sl().reset();
        // The factory runs on the first request and its result is then kept, so the cubit fetched
        // by the test is the one the builder follows.
        sl().registerLazySingleton<WorkspaceCubit>(
            [](ServiceLocator&) { return std::make_shared<WorkspaceCubit>(nullptr, nullptr); });
    }
    void cleanup() { sl().reset(); }

    void disposesOnEachChangeOfFamily() {
        QQmlEngine engine;
        // The Quillane module is looked up in the program's resources, so the import in the scene
        // below needs this path.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Quillane
            Item {
                id: root
                property int made: 0
                property int disposed: 0
                property var shownFamily: builder.item ? builder.item.familyId : "none"
                property string shownName: builder.item && builder.item.scope ? builder.item.scope.familyNameText : ""
                property Item screen: builder.item
                WorkspaceScopedBuilder {
                    id: builder
                    content: Component {
                        Item {
                            property var familyId
                            property var scope
                            property int loads: 0
                            Component.onCompleted: root.made += 1
                            Component.onDestruction: root.disposed += 1
                        }
                    }
                }
            }
        )",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto cubit = sl().get<WorkspaceCubit>();
        QCOMPARE(root->property("made").toInt(), 1);
        // Null is the personal archive. A builder without an item would show "none" instead, so
        // this also proves that the content exists.
        QVERIFY(root->property("shownFamily").isNull());

        cubit->selectFamily(7, QStringLiteral("Home"), false, FamilyRole::editor);
        QTRY_COMPARE(root->property("disposed").toInt(), 1);
        QCOMPARE(root->property("made").toInt(), 2);
        QCOMPARE(root->property("shownFamily").toLongLong(), 7);

        // The same family under another name: updated in place.
        auto* screen = root->property("screen").value<QObject*>();
        // A mark on the living item: a rebuilt one would start at 0 again, so finding 5 after the
        // renaming shows that the item was kept.
        screen->setProperty("loads", 5);
        cubit->selectFamily(7, QStringLiteral("Home (renamed)"), false, FamilyRole::editor);
        QCOMPARE(root->property("shownName").toString(), QStringLiteral("Home (renamed)"));
        QCOMPARE(root->property("screen").value<QObject*>(), screen);
        QCOMPARE(screen->property("loads").toInt(), 5);

        // The same scope again: nothing.
        cubit->selectFamily(7, QStringLiteral("Home (renamed)"), false, FamilyRole::editor);
        QCOMPARE(root->property("made").toInt(), 2);

        // To the personal archive and back: disposed twice, the second family 7 screen starts empty.
        cubit->selectPersonal();
        QTRY_COMPARE(root->property("disposed").toInt(), 2);
        QVERIFY(root->property("shownFamily").isNull());
        cubit->selectFamily(7, QStringLiteral("Home (renamed)"), false, FamilyRole::editor);
        QTRY_COMPARE(root->property("disposed").toInt(), 3);
        // One for the start, one for family 7, one for the personal archive and one for the return
        // to family 7. Three of the four are disposed by now.
        QCOMPARE(root->property("made").toInt(), 4);
        QCOMPARE(root->property("screen").value<QObject*>()->property("loads").toInt(), 0);
    }
};

QTEST_MAIN(TestWorkspaceScopedBuilder)
#include "tst_workspace_scoped_builder.moc"
