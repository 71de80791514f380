// The one way a screen gets its state holder: StateHolderProvider over a locator of probe rows. A row
// without arguments is there for the screen's first binding; a row with arguments is made at the end
// of the declaration from the screen's value; each request builds through the row once; the holder
// goes with its provider (or, switched off, once the current event is over); a failing or unknown
// row leaves no holder and throws nothing through the engine.
#include "app_entry.h"
#include "core/di/service_locator.h"
#include "core/di/state_holder_provider.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <stdexcept>

// A state holder that says what it was made from.
class ProbeHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString madeFrom READ madeFrom CONSTANT)
public:
    explicit ProbeHolder(QString madeFrom)
        : m_madeFrom(std::move(madeFrom)) {}
    QString madeFrom() const { return m_madeFrom; }

private:
    QString m_madeFrom;
};
// The rows: one without arguments, one made with a text, one whose recipe throws, one with arguments
// but no reader for a screen's value.
class PlainProbe : public ProbeHolder {
public:
    PlainProbe()
        : ProbeHolder(QStringLiteral("nothing")) {}
};
class ArgumentProbe : public ProbeHolder {
public:
    using ProbeHolder::ProbeHolder;
};
class BrokenProbe : public ProbeHolder {
public:
    using ProbeHolder::ProbeHolder;
};
class UnreadableProbe : public ProbeHolder {
public:
    using ProbeHolder::ProbeHolder;
};

namespace {
int buildsOf(const QString& type) {
    for (const auto& registration : sl().registrations())
        if (registration.type == type)
            return registration.builds;
    return -1;
}
} // namespace

class TestStateHolderProvider : public QObject {
    Q_OBJECT
    std::unique_ptr<QQmlApplicationEngine> m_engine;

    // A screen: `body` inside an Item with id root.
    std::unique_ptr<QObject> make(const QByteArray& body) {
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport Quillane\nItem {\n    id: root\n" + body + "\n}\n",
                          QUrl(QStringLiteral("qrc:/Quillane/provider_probe.qml")));
        std::unique_ptr<QObject> made(component.create());
        if (!made)
            qWarning() << component.errors();
        return made;
    }
    static ProbeHolder* holderOf(QObject* screen) { return screen->property("holder").value<ProbeHolder*>(); }

private slots:
    void init() {
        sl().reset();
        sl().registerFactory<PlainProbe>([](ServiceLocator&) { return std::make_shared<PlainProbe>(); });
        sl().registerFactoryParam<ArgumentProbe, QString>(
            [](ServiceLocator&, const QString& text) { return std::make_shared<ArgumentProbe>(text); },
            [](const QVariant& value) { return value.toString(); });
        sl().registerFactory<BrokenProbe>([](ServiceLocator&) -> std::shared_ptr<BrokenProbe> {
            throw std::runtime_error("no server address");
        });
        sl().registerFactoryParam<UnreadableProbe, int>([](ServiceLocator&, const int& n) {
            return std::make_shared<UnreadableProbe>(QString::number(n));
        });
        m_engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::configureEngine(*m_engine);
        // A binding that read the holder while it was missing would say so.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("TypeError|Cannot read property")));
    }
    void cleanup() {
        m_engine.reset();
        sl().reset();
    }

    // The screen's bindings read it from the start, and the row built it once.
    void aRowWithoutArgumentsIsThereForTheFirstBinding() {
        auto screen = make("    readonly property string madeFrom: provider.holder.madeFrom\n"
                           "    readonly property alias holder: provider.holder\n"
                           "    StateHolderProvider { id: provider; type: \"PlainProbe\" }\n");
        QVERIFY(screen);
        QCOMPARE(screen->property("madeFrom").toString(), QStringLiteral("nothing"));
        QVERIFY(dynamic_cast<PlainProbe*>(holderOf(screen.get())));
        QCOMPARE(buildsOf(QStringLiteral("PlainProbe")), 1);
    }

    // Made once the declaration is complete, from the value as it stands then; a later value does
    // not remake it.
    void aRowWithArgumentsIsMadeFromTheScreensValue() {
        auto screen =
            make("    property string given: \"seven\"\n"
                 "    readonly property alias holder: provider.holder\n"
                 "    readonly property string madeFrom: holder ? holder.madeFrom : \"\"\n"
                 "    StateHolderProvider { id: provider; type: \"ArgumentProbe\"; argument: root.given }\n");
        QVERIFY(screen);
        ProbeHolder* first = holderOf(screen.get());
        QVERIFY(dynamic_cast<ArgumentProbe*>(first));
        QCOMPARE(screen->property("madeFrom").toString(), QStringLiteral("seven"));
        screen->setProperty("given", QStringLiteral("eight"));
        QCOMPARE(holderOf(screen.get()), first);
        QCOMPARE(first->madeFrom(), QStringLiteral("seven"));
        QCOMPARE(buildsOf(QStringLiteral("ArgumentProbe")), 1);
    }

    // Switched off, the holder is let go once the current event is over; switched on, a new one is
    // made from the value then.
    void switchedOffAndOnAgain() {
        auto screen = make("    property string given: \"first\"\n"
                           "    readonly property alias holder: provider.holder\n"
                           "    readonly property alias provider: provider\n"
                           "    StateHolderProvider { id: provider; type: \"ArgumentProbe\"; argument: "
                           "root.given; active: false }\n");
        QVERIFY(screen);
        QObject* provider = screen->property("provider").value<QObject*>();
        QVERIFY(provider);
        QCOMPARE(holderOf(screen.get()), nullptr);
        QCOMPARE(buildsOf(QStringLiteral("ArgumentProbe")), 0);

        provider->setProperty("active", true);
        QPointer<ProbeHolder> first = holderOf(screen.get());
        QVERIFY(first);
        QCOMPARE(first->madeFrom(), QStringLiteral("first"));

        provider->setProperty("active", false);
        QCOMPARE(holderOf(screen.get()), nullptr);
        QVERIFY(first); // still there for the handler that switched it off
        QTRY_VERIFY(!first);

        screen->setProperty("given", QStringLiteral("second"));
        provider->setProperty("active", true);
        QVERIFY(holderOf(screen.get()));
        QCOMPARE(holderOf(screen.get())->madeFrom(), QStringLiteral("second"));
        QCOMPARE(buildsOf(QStringLiteral("ArgumentProbe")), 2);
    }

    // The holder belongs to the screen: it goes when the screen does.
    void goesWithItsScreen() {
        auto screen = make("    readonly property alias holder: provider.holder\n"
                           "    StateHolderProvider { id: provider; type: \"PlainProbe\" }\n");
        QVERIFY(screen);
        QPointer<ProbeHolder> holder = holderOf(screen.get());
        QVERIFY(holder);
        screen.reset();
        QVERIFY(!holder);
    }

    // A row that fails, one a screen cannot give arguments to and one that is not there: no holder,
    // a line in the log, nothing thrown through the engine.
    void rowsThatGiveNothing_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("logged");
        QTest::addRow("recipe throws") << "BrokenProbe"
                                       << "StateHolderProvider BrokenProbe: no server address";
        QTest::addRow("no reader for the value")
            << "UnreadableProbe"
            << "StateHolderProvider UnreadableProbe: UnreadableProbe takes arguments no screen can give";
        QTest::addRow("not registered")
            << "MissingProbe"
            << "StateHolderProvider MissingProbe: Nothing registered for MissingProbe";
    }
    void rowsThatGiveNothing() {
        QFETCH(QString, type);
        QFETCH(QString, logged);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
        auto screen = make(QByteArray("    readonly property alias holder: provider.holder\n"
                                      "    readonly property bool missing: provider.holder === null\n"
                                      "    StateHolderProvider { id: provider; type: \"") +
                           type.toUtf8() + "\"; argument: 5 }\n");
        QVERIFY(screen);
        QCOMPARE(holderOf(screen.get()), nullptr);
        QVERIFY(screen->property("missing").toBool());
    }
};

QTEST_MAIN(TestStateHolderProvider)
#include "tst_state_holder_provider.moc"
