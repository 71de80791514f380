#include "core/di/service_locator.h"

#include <QtTest>

namespace {
struct IThing {
    virtual ~IThing() = default;
};
struct Thing : IThing {
    static inline int built = 0;
    Thing() { ++built; }
};
struct Needs {
    explicit Needs(std::shared_ptr<IThing> t) : thing(std::move(t)) {}
    std::shared_ptr<IThing> thing;
};
struct Params {
    int id = 0;
};
struct WithId {
    int id;
};
} // namespace

class TestServiceLocator : public QObject {
    Q_OBJECT
private slots:
    void lifetimes() {
        ServiceLocator locator;
        Thing::built = 0;
        locator.registerFactory<Needs>([](ServiceLocator& s) { return std::make_shared<Needs>(s.get<IThing>()); });
        // Registered after its user: recipes resolve when they run.
        locator.registerLazySingleton<IThing>([](ServiceLocator&) { return std::make_shared<Thing>(); });
        QCOMPARE(Thing::built, 0);
        auto a = locator.get<Needs>();
        auto b = locator.get<Needs>();
        QVERIFY(a != b);
        QCOMPARE(a->thing, b->thing);
        QCOMPARE(Thing::built, 1);

        locator.registerFactoryParam<WithId, Params>(
            [](ServiceLocator&, const Params& p) { return std::make_shared<WithId>(WithId{p.id}); });
        QCOMPARE(locator.getWith<WithId>(Params{7})->id, 7);
    }

    void namedInstancesAreSeparate() {
        ServiceLocator locator;
        locator.registerLazySingleton<IThing>([](ServiceLocator&) { return std::make_shared<Thing>(); });
        locator.registerLazySingleton<IThing>([](ServiceLocator&) { return std::make_shared<Thing>(); },
                                              QStringLiteral("publicClient"));
        QVERIFY(locator.get<IThing>() != locator.get<IThing>(QStringLiteral("publicClient")));
    }

    void failingRecipeRunsAgain() {
        ServiceLocator locator;
        int attempts = 0;
        locator.registerLazySingleton<IThing>([&attempts](ServiceLocator&) -> std::shared_ptr<IThing> {
            if (++attempts == 1)
                throw std::runtime_error("not yet");
            return std::make_shared<Thing>();
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, locator.get<IThing>());
        QVERIFY(locator.get<IThing>());
        QCOMPARE(attempts, 2);
    }

    void missingRegistrationIsAnError() {
        ServiceLocator locator;
        QVERIFY(!locator.isRegistered<IThing>());
        QVERIFY_THROWS_EXCEPTION(ServiceLocatorError, locator.get<IThing>());
    }
};

QTEST_GUILESS_MAIN(TestServiceLocator)
#include "tst_service_locator.moc"
