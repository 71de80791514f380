/*
 * Checks how ServiceLocator builds, shares and describes the objects registered with it. Small
 * local types stand for services: one counts its constructions, one depends on another through the
 * locator, and one takes an argument at request time. The tests register recipes on a fresh
 * locator, ask for objects by type or by type name, and compare identities and build counts. The
 * construction counter is static and outlives a single locator, so a test that reads it sets it to
 * zero first.
 */
#include "core/di/service_locator.h"

#include <QtTest>

namespace {
struct IThing {
    virtual ~IThing() = default;
};
// The constructor counts objects from recipes as well as those made directly by a test, so built
// can exceed the number of recipe runs.
struct Thing : IThing {
    static inline int built = 0;
    Thing() { ++built; }
};
// Keeps the dependency it was given, so a test can compare which IThing two separately built
// objects received.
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
// Derives from QObject so that a request by name has a qobject pointer to report; Needs is the
// counterpart without one.
class Holder : public QObject {};
} // namespace

class TestServiceLocator : public QObject {
    Q_OBJECT
private slots:
    void lifetimes() {
        ServiceLocator locator;
        Thing::built = 0;
        // The recipe asks the locator for IThing while it runs, not while it is being registered.
        locator.registerFactory<Needs>([](ServiceLocator& s) { return std::make_shared<Needs>(s.get<IThing>()); });
        // Registered after its user: recipes resolve when they run.
        locator.registerLazySingleton<IThing>([](ServiceLocator&) { return std::make_shared<Thing>(); });
        // Registration alone must not run a recipe.
        QCOMPARE(Thing::built, 0);
        auto a = locator.get<Needs>();
        auto b = locator.get<Needs>();
        // A factory builds a new object per request, yet both objects hold the one lazy singleton,
        // so a single Thing exists after two requests.
        QVERIFY(a != b);
        QCOMPARE(a->thing, b->thing);
        QCOMPARE(Thing::built, 1);

        locator.registerFactoryParam<WithId, Params>(
            [](ServiceLocator&, const Params& p) { return std::make_shared<WithId>(WithId{p.id}); });
        // The 7 goes from Params through the recipe into the new object.
        QCOMPARE(locator.getWith<WithId>(Params{7})->id, 7);
    }

    // What the walk over the filled locator reads: each row's lifetime, builds and module, and a
    // request by the name the row carries.
    void registrationsAsTheWalkReadsThem() {
        using Lifetime = ServiceLocator::Lifetime;
        ServiceLocator locator;
        Thing::built = 0;
        // The module name applies to the registrations that follow, until the next beginModule;
        // the empty name further down ends the grouping.
        locator.beginModule(QStringLiteral("First"));
        locator.registerLazySingleton<IThing>([](ServiceLocator&) { return std::make_shared<Thing>(); });
        locator.registerFactory<Needs>([](ServiceLocator& s) { return std::make_shared<Needs>(s.get<IThing>()); });
        locator.beginModule(QStringLiteral("Second"));
        locator.registerFactoryParam<WithId, Params>(
            [](ServiceLocator&, const Params& p) { return std::make_shared<WithId>(WithId{p.id}); });
        // This Thing is built by the test, so it raises Thing::built while its row keeps zero
        // builds.
        locator.registerSingleton<Thing>(std::make_shared<Thing>());
        locator.registerFactory<Holder>([](ServiceLocator&) { return std::make_shared<Holder>(); });
        locator.beginModule(QString());
        // Same type under a second name. It is never requested, so its row must show zero builds.
        locator.registerLazySingleton<IThing>([](ServiceLocator&) { return std::make_shared<Thing>(); },
                                              QStringLiteral("other"));

        // The two requests give the builds count of 2 expected for Needs; the first also triggers
        // the only build of IThing.
        const auto needs = locator.request(ServiceLocator::typeName<Needs>());
        QVERIFY(needs.object != locator.request(ServiceLocator::typeName<Needs>()).object);
        QVERIFY(!needs.qobject);
        QVERIFY(locator.request(ServiceLocator::typeName<IThing>()).object.get() == locator.get<IThing>().get());
        // The middle argument is the instance name, empty here; the parameters travel in a
        // std::any.
        const auto withId = locator.request(ServiceLocator::typeName<WithId>(), {}, std::any(Params{3}));
        // The object comes back without its static type, so the cast must name the type that was
        // registered under this name.
        QCOMPARE(static_cast<const WithId*>(withId.object.get())->id, 3);
        const auto holder = locator.request(ServiceLocator::typeName<Holder>());
        QVERIFY(holder.qobject && holder.qobject == static_cast<const QObject*>(holder.object.get()));
        QVERIFY_THROWS_EXCEPTION(ServiceLocatorError, locator.request(QStringLiteral("Unknown")));
        // An int is not Params, so unpacking the argument throws. The failed request is not
        // counted: WithId stays at one build below.
        QVERIFY_THROWS_EXCEPTION(std::bad_any_cast, locator.request(ServiceLocator::typeName<WithId>(), {}, std::any(3)));

        struct Expected {
            Lifetime lifetime;
            int builds;
            QString module;
        };
        // Keys are the type name, plus a slash and the instance name when there is one, so the two
        // IThing rows stay apart.
        const std::map<QString, Expected> expected{
            {ServiceLocator::typeName<IThing>(), {Lifetime::lazySingleton, 1, QStringLiteral("First")}},
            {ServiceLocator::typeName<IThing>() + QStringLiteral("/other"), {Lifetime::lazySingleton, 0, QString()}},
            {ServiceLocator::typeName<Needs>(), {Lifetime::factory, 2, QStringLiteral("First")}},
            {ServiceLocator::typeName<WithId>(), {Lifetime::factoryWithArguments, 1, QStringLiteral("Second")}},
            {ServiceLocator::typeName<Thing>(), {Lifetime::instance, 0, QStringLiteral("Second")}},
            {ServiceLocator::typeName<Holder>(), {Lifetime::factory, 1, QStringLiteral("Second")}},
        };
        const auto registrations = locator.registrations();
        // Equal sizes together with the lookup below catch both a lost row and an unexpected one.
        QCOMPARE(registrations.size(), int(expected.size()));
        for (const auto& registration : registrations) {
            const QString id = registration.name.isEmpty() ? registration.type
                                                           : registration.type + QLatin1Char('/') + registration.name;
            const auto it = expected.find(id);
            QVERIFY2(it != expected.end(), qPrintable(id));
            QVERIFY2(registration.lifetime == it->second.lifetime, qPrintable(id));
            QCOMPARE(registration.builds, it->second.builds);
            QCOMPARE(registration.module, it->second.module);
        }
        QCOMPARE(Thing::built, 2); // the singleton requested twice, and the given instance
    }

    void namedInstancesAreSeparate() {
        ServiceLocator locator;
        locator.registerLazySingleton<IThing>([](ServiceLocator&) { return std::make_shared<Thing>(); });
        locator.registerLazySingleton<IThing>([](ServiceLocator&) { return std::make_shared<Thing>(); },
                                              QStringLiteral("publicClient"));
        QVERIFY(locator.get<IThing>() != locator.get<IThing>(QStringLiteral("publicClient")));
    }

    // An exception from a lazy singleton's recipe reaches the caller and leaves nothing stored, so
    // the next get runs the recipe again: attempt 1 throws, attempt 2 succeeds.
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
