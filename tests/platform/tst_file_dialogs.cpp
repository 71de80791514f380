// The folder and file dialogs as QtQuick Dialogs shows them in a real window: what each is asked
// to show, what an accepted dialog answers, that a save never replaces a file unasked, and that a
// dialog asked for without a window is refused at once, loudly.
#include "async_test.h"

#include "core/platform/linux/quick_dialogs_service.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const char* kWindow =
    "import QtQuick\nWindow { width: 900; height: 640; visible: true; color: \"#f4f1ea\" }\n";

// The dialog the service put on the window, once it is there.
QObject* shownDialog(QObject* context) {
    for (QObject* child : context->children())
        if (QByteArray(child->metaObject()->className()).contains("Dialog"))
            return child;
    return nullptr;
}

template <typename T> struct Pending {
    std::optional<T> value;
    bool done = false;
};

template <typename T> QCoro::Task<void> collect(QCoro::Task<T> task, std::shared_ptr<Pending<T>> out) {
    out->value = co_await std::move(task);
    out->done = true;
}
} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT

    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;
    QStringList m_notices;
    QuickDialogsService m_dialogs{[this](const QString& text) { m_notices.append(text); }};
    QTemporaryDir m_dir;

    QObject* context() const { return m_window->contentItem(); }
    void save(const QString& name) {
        const QString dir = QString::fromLocal8Bit(qgetenv("QUILLANE_SCREENSHOTS"));
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            m_window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

private slots:
    void initTestCase() {
        m_engine = new QQmlApplicationEngine(this);
        m_engine->loadData(kWindow);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // What a state holder (a QML object that is no item), an item outside any window or nothing
    // at all would give: no dialog ever shows over it, so the call answers nothing at once, with an
    // error in the log and a notice for the user.
    void refusesAContextWithoutAWindow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("call");
        for (const QString call : {QStringLiteral("folder"), QStringLiteral("open"), QStringLiteral("save")}) {
            QTest::addRow("a state holder, %s", qPrintable(call)) << "holder" << call;
            QTest::addRow("an item outside any window, %s", qPrintable(call)) << "loose item" << call;
            QTest::addRow("nothing, %s", qPrintable(call)) << "none" << call;
        }
    }
    void refusesAContextWithoutAWindow() {
        QFETCH(QString, kind);
        QFETCH(QString, call);
        std::unique_ptr<QObject> context;
        if (kind == u"holder" || kind == u"loose item") {
            QQmlComponent component(m_engine);
            component.setData(kind == u"holder" ? "import QtQml\nQtObject {}\n" : "import QtQuick\nItem {}\n",
                              QUrl());
            context.reset(component.create());
            QVERIFY(context);
            QVERIFY(qmlEngine(context.get()));
        }
        m_notices.clear();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Dialog not shown: its context")));
        bool answered = false;
        bool gotPath = true;
        if (call == u"folder") {
            auto pending = std::make_shared<Pending<std::optional<QString>>>();
            auto task = collect(m_dialogs.pickFolder(context.get()), pending);
            answered = pending->done;
            gotPath = pending->value && pending->value->has_value();
        } else if (call == u"open") {
            auto pending = std::make_shared<Pending<std::optional<QString>>>();
            auto task = collect(m_dialogs.pickOpenFile(context.get(), {}), pending);
            answered = pending->done;
            gotPath = pending->value && pending->value->has_value();
        } else {
            auto pending = std::make_shared<Pending<std::optional<SaveFileChoice>>>();
            auto task = collect(m_dialogs.pickSaveFile(context.get(), QStringLiteral("a.zip"), m_dir.path(), {}),
                                pending);
            answered = pending->done;
            gotPath = pending->value && pending->value->has_value();
        }
        QVERIFY(answered); // at once, not after a wait for a dialog nobody sees
        QVERIFY(!gotPath);
        QCOMPARE(m_notices, QStringList{QStringLiteral("Something went wrong. Please try again later.")});
        if (context)
            QVERIFY(!shownDialog(context.get()));
    }

    void saveDialogOffersTheSuggestedNameAndNeverReplacesUnasked_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("over an existing file, not asked") << true;
    }
    void saveDialogOffersTheSuggestedNameAndNeverReplacesUnasked() {
        QFETCH(bool, existing);
        const QString target = m_dir.filePath(QStringLiteral("IMG_0042.jpg"));
        QFile::remove(target);
        if (existing) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        auto pending = std::make_shared<Pending<std::optional<SaveFileChoice>>>();
        auto task = collect(m_dialogs.pickSaveFile(context(), QStringLiteral("IMG_0042.jpg"), m_dir.path(),
                                                   {QStringLiteral("Images (*.jpg)")}),
                            pending);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog(context())) != nullptr);
        QCOMPARE(dialog->property("fileMode").toInt(), 2);
        QCOMPARE(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(target));
        QCOMPARE(dialog->property("nameFilters").toStringList(),
                 QStringList{QStringLiteral("Images (*.jpg)")});
        QTest::qWait(300);
        save(existing ? QStringLiteral("save_dialog_existing") : QStringLiteral("save_dialog"));
        QVERIFY(dialog->property("visible").toBool()); // shown over the window it belongs to
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(pending->done);
        QVERIFY(pending->value && *pending->value);
        QCOMPARE((*pending->value)->path, target);
        // This desktop has no dialog service, so Qt's own dialog shows; it never asks before
        // overwriting, so an existing file is never given up for replacing.
        QCOMPARE((*pending->value)->replaces, false);
    }

    void folderDialogAnswersTheChosenFolder() {
        auto pending = std::make_shared<Pending<std::optional<QString>>>();
        auto task = collect(m_dialogs.pickFolder(context()), pending);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog(context())) != nullptr);
        QVERIFY(dialog->property("visible").toBool());
        dialog->setProperty("selectedFolder", QUrl::fromLocalFile(m_dir.path()));
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(pending->done);
        QCOMPARE(*pending->value, std::optional<QString>(m_dir.path()));
        QTRY_VERIFY(shownDialog(context()) == nullptr);
    }

    // Qt's own dialog takes its file from the list the user clicks in, so only the cancel is driven.
    void openDialogFiltersAndACancelAnswersNothing() {
        auto pending = std::make_shared<Pending<std::optional<QString>>>();
        auto task =
            collect(m_dialogs.pickOpenFile(context(), {QStringLiteral("Images (*.jpg *.png)")}), pending);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog(context())) != nullptr);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("fileMode").toInt(), 0);
        QCOMPARE(dialog->property("nameFilters").toStringList(),
                 QStringList{QStringLiteral("Images (*.jpg *.png)")});
        QTest::qWait(300);
        save(QStringLiteral("open_dialog"));
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(pending->done);
        QVERIFY(pending->value);
        QCOMPARE(*pending->value, std::optional<QString>());
        QTRY_VERIFY(shownDialog(context()) == nullptr);
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_file_dialogs.moc"
