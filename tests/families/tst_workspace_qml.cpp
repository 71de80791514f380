/*
 * Builds a small QML item on top of the real registrations and checks that its bindings follow the
 * shared workspace cubit. Calling the item's own function selects a family, and the values are
 * then read back both from the item and from C++. HTTP is scripted but no answer is set, so
 * everything comes from the default state and the built-in roles.
 */
#include "await_result.h"
#include "scripted_http_client.h"

#include "core/di/service_locator.h"
#include "core/services/app_logger.h"
#include "data/families/families_registrations.h"
#include "core/services/account_memory_resets.h"
#include "fixed_profile_snapshot.h"
#include "presentation/family_switcher/family_switcher_registrations.h"
#include "presentation/workspace/workspace_registrations.h"
#include "presentation/workspace/workspace_cubit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

// The scope, the permissions and the switcher as QML reads them.
class TestWorkspaceQml : public QObject {
    Q_OBJECT
private slots:
    void readableFromQml() {
        // Starts from an empty locator, since the QML types take their objects from this
        // process-wide one.
        sl().reset();
        auto client = std::make_shared<ScriptedHttpClient>();
        sl().registerSingleton<IHttpClient>(client);
        sl().registerSingleton<IAppLogger>(std::make_shared<AppLoggerImpl>());
        registerFamiliesApis(sl());
        registerFamiliesRepositories(sl());
        registerFamiliesUsecases(sl());
        sl().registerSingleton<AccountMemoryResets>(std::make_shared<AccountMemoryResets>());
        sl().registerSingleton<IProfileSnapshotSource>(std::make_shared<FixedProfileSnapshotSource>());
        registerFamiliesHolders(sl());
        registerWorkspaceBlocs(sl());
        registerFamilySwitcherBlocs(sl());

        QQmlEngine engine;
        // Lets the engine find the Quillane module among the compiled-in resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Quillane
            Item {
                property bool personal: WorkspaceCubit.state.isPersonal
                property string role: WorkspaceCubit.state.roleCode
                property bool canEdit: WorkspaceCubit.permissions.canEdit
                property bool viewerOnly: WorkspaceCubit.permissions.isViewerOnly
                property var generation: WorkspaceCubit.scopeGeneration
                property bool switcherInitial: switcher.state.isInitial
                property var builderKey: scoped.subtreeKey
                FamilySwitcherBloc { id: switcher }
                WorkspaceScopedBuilderState { id: scoped }
                function pick() { WorkspaceCubit.selectFamilyByCode(7, "Home", false, "member_view") }
            }
        )",
                          QUrl());
        // The caller owns the created object. create() gives null if the text fails to compile or
        // an import is missing, and the check below then prints the reason.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("personal").toBool(), true);
        QCOMPARE(root->property("canEdit").toBool(), true);
        QCOMPARE(root->property("switcherInitial").toBool(), true);

        // The call runs directly and the bindings update with the change signals, so the values
        // can be read at once without waiting.
        QMetaObject::invokeMethod(root.get(), "pick");
        QCOMPARE(root->property("personal").toBool(), false);
        QCOMPARE(root->property("role").toString(), QStringLiteral("member_view"));
        QCOMPARE(root->property("canEdit").toBool(), false);
        QCOMPARE(root->property("viewerOnly").toBool(), true);
        // The first change of space since the start gives generation 1, and the builder's key
        // further down shows the same number.
        QCOMPARE(root->property("generation").toULongLong(), 1ull);
        // QML and C++ must see one and the same cubit; a separate instance for QML would leave
        // this one personal.
        QCOMPARE(sl().get<WorkspaceCubit>()->scope().familyId, std::optional<qint64>(7));
        QCOMPARE(root->property("builderKey").toULongLong(), 1ull);
        // The bindings refer to objects the locator holds, so the item goes first and the locator
        // is emptied after it.
        root.reset();
        sl().reset();
    }
};

// Uses the full main, unlike the guiless tests beside it, because Qt Quick items need a
// QGuiApplication.
QTEST_MAIN(TestWorkspaceQml)
#include "tst_workspace_qml.moc"
