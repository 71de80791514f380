// The edit history over the signed-in App, against the stand-in: the list, the changes, the
// confirmation, the preview, and every state's screen.
#include "gallery_app_harness.h"
#include "window_shot.h"

#include "core/di/service_locator.h"

#include "standin_media_ops.h"
#include "standin_media_store.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QtTest>

#include <functional>

namespace {
// Milliseconds, as an upper limit: the QTRY macros go on as soon as their condition holds.
constexpr int kWait = 20000;

// An item by name in the visual tree under root (a popup's content included), depth first.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    // A null root gives null, which lets a failed lookup pass through a chain of lookups.
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// Looks through the QObject children first, then through the visual tree, because an item can be
// placed under a parent that doesn't own it. The visual search starts at the item itself, at a
// popup's contentItem or at a window's. Null comes back for a null root, for no match, and when
// the first visual match by name isn't a T.
template <typename T = QQuickItem> T* find(QObject* root, const QString& name) {
    if (!root)
        return nullptr;
    if (T* child = root->findChild<T*>(name))
        return child;
    auto* item = qobject_cast<QQuickItem*>(root);
    if (!item)
        item = root->property("contentItem").value<QQuickItem*>();
    if (auto* window = qobject_cast<QQuickWindow*>(root))
        item = window->contentItem();
    return qobject_cast<T*>(findItem(item, name));
}

// Scrolls the list holding item so that all of it is in view.
void reveal(QQuickItem* item) {
    // Walks up to the nearest flickable and scrolls only that one. With a null item, or no
    // flickable above it, nothing moves.
    for (QQuickItem* up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        // Compared by class name, which also matches views derived from Flickable such as
        // ListView.
        if (!up->inherits("QQuickFlickable"))
            continue;
        auto* content = up->property("contentItem").value<QQuickItem*>();
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        // The furthest contentY that still fills the view. With content 900 high in a view of 400,
        // room is 500; an item at 650 asks for 630 and gets 500. When the content is shorter than
        // the view, the qMax in the next statement raises the negative room to 0, so that qBound's
        // limits stay in order.
        const qreal room = up->property("contentHeight").toReal() - up->height();
        up->setProperty("contentY", qBound<qreal>(0, top - 20, qMax<qreal>(0, room)));
        return;
    }
}

void click(QQuickWindow* window, QQuickItem* item) {
    // A null item is recorded as a failure, but QVERIFY returns from this helper only; the calling
    // case goes on.
    QVERIFY(item);
    reveal(item);
    // Lets the event loop run after the scroll, before the item's position is read.
    QTest::qWait(50);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// A missing item and a hidden one give the same answer, so a check for !shown passes as well when
// no item has that name. isVisible also takes hidden ancestors into account.
bool shown(QQuickItem* item) {
    return item && item->isVisible();
}
} // namespace

// Drives one signed-in app and one server through the whole run, so the cases build on each other
// in the order they are declared. listWithTwoEdits leaves version 1 of photo 101 active, and
// deleteVersion then removes its version 2, so later cases find only versions 0 and 1 there. A
// case usually opens a dialog, waits until it has settled, acts by mouse, and checks both the
// screen and the server's own store. Moving a case or changing what it leaves behind can break
// those after it.
class TestEditVersionsUi : public QObject {
    Q_OBJECT
    StandinServer server;
    // Declared after the server, so it is destroyed first and the server outlives it.
    GalleryAppHarness app;
    QQuickWindow* window = nullptr;

    // The pointers turn null when a dialog is destroyed, so cleanup can tell which ones are left
    // to close.
    QList<QPointer<QObject>> opened;

    // Calls the QML function of the test window, whose arguments and result travel as QVariant,
    // and remembers the dialog for cleanup. The result is null if the function returned no object.
    QObject* open(qint64 mediaId, const QString& fileName, bool canEdit) {
        QVariant dialog;
        QMetaObject::invokeMethod(window, "openHistory", Q_RETURN_ARG(QVariant, dialog),
                                  Q_ARG(QVariant, mediaId), Q_ARG(QVariant, fileName),
                                  Q_ARG(QVariant, canEdit));
        opened.append(dialog.value<QObject*>());
        return dialog.value<QObject*>();
    }
    QString subtitle(QObject* dialog) {
        auto* text = find(dialog, QStringLiteral("editVersionsSubtitle"));
        return text ? text->property("text").toString() : QString();
    }
    // A hidden card counts as none, which is how deleteVersion sees that a version has left the
    // list.
    QQuickItem* card(QObject* dialog, int versionNo) {
        QQuickItem* found = find(dialog, QStringLiteral("editVersionCard%1").arg(versionNo));
        return found && found->isVisible() ? found : nullptr;
    }
    // Names such as editVersionDelete occur once per card, so the search has to begin at the card.
    // Without a visible card the result is null.
    QQuickItem* inCard(QObject* dialog, int versionNo, const QString& name) {
        return find(card(dialog, versionNo), name);
    }
    QObject* bloc(QObject* dialog) { return dialog ? dialog->property("bloc").value<QObject*>() : nullptr; }
    // True once the first load is over and no version has an action under way. An error counts as
    // settled too, since only the "loading" status is excluded, so a case that needs the list must
    // also look for a card.
    bool settled(QObject* dialog) {
        QObject* b = bloc(dialog);
        return b && b->property("status").toString() != QLatin1String("loading") &&
               b->property("busyVersions").toList().isEmpty();
    }
    // Waits for the window's count of answers to leave 0. The count must be 0 beforehand,
    // otherwise the wait ends at once and "answer" may still be that of an earlier dialog.
    void closeWith(QObject* dialog, const QString& button) {
        click(window, find(dialog, button));
        QTRY_VERIFY_WITH_TIMEOUT(window->property("answers").toInt() > 0, kWait);
    }
    // Reads the server's store directly instead of asking the app, so it shows what was really
    // changed. The id must belong to a stored record, since the result of the lookup is
    // dereferenced.
    QJsonObject history(qint64 id) {
        auto& store = server.state<StandinMediaStore>();
        StandinMediaRecord* r = store.find(id);
        QJsonArray versions;
        for (const StandinEditVersion& v : standinEditVersions(store, *r))
            versions.append(
                QJsonObject{{QStringLiteral("no"), v.versionNo}, {QStringLiteral("active"), v.active}});
        return {{QStringLiteral("versions"), versions}};
    }
    // Gives -1 when no version is active, a value distinct from 0, the number of the original.
    int activeVersion(qint64 id) {
        auto& store = server.state<StandinMediaStore>();
        for (const StandinEditVersion& v : standinEditVersions(store, *store.find(id)))
            if (v.active)
                return v.versionNo;
        return -1;
    }

private slots:
    void initTestCase() {
        sl().reset();
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        QVERIFY(app.start(server, QStringLiteral("editor"), QStringLiteral("editor@quillane.test"),
                          QStringLiteral(EDIT_VERSIONS_TEST_DIR "/EditVersionsWindow.qml")));
        window = app.window();
        // Clicks and window grabs need a window that is really on screen.
        QTRY_VERIFY(window->isExposed());
        auto& store = server.state<StandinMediaStore>();
        // Read after the start, because the account id comes from the signed-in app.
        const qint64 space = store.personalSpace(app.accountId);
        // Id and number of edits. The original counts as version 0, so two edits make three
        // versions. 101 serves the list, deletion and preview, 102 has only its original, 103 is
        // opened for viewing only, and 104 gets its original activated.
        for (const auto& [id, edits] :
             {std::pair{101, 2}, std::pair{102, 0}, std::pair{103, 2}, std::pair{104, 2}}) {
            StandinMediaRecord r;
            r.id = id;
            // Places the photos 3600 seconds apart, the higher id being the older one, so no two
            // share a time.
            r.shotAtSecs = 1709812800 - id * 3600;
            r.editCount = quint8(edits);
            store.addMedia(space, r);
        }
        // Photo 103's newest edit has lost its thumbnail.
        standinEditVersions(store, *store.find(103))[2].thumbMissing = true;
    }
    void cleanupTestCase() { app.engine.clearComponentCache(); }
    // A case that failed half-way leaves no dialog for the next one.
    void cleanup() {
        for (const QPointer<QObject>& dialog : std::as_const(opened))
            if (dialog)
                QMetaObject::invokeMethod(dialog, "close");
        opened.clear();
        // Waits until the dialog is really gone, since the next case looks its own dialog's parts
        // up by name in the same window.
        QTRY_VERIFY(!find<QObject>(window, QStringLiteral("editVersionsDialog")));
        // Comes after the closing, because a dialog closed above may still add an answer to the
        // count.
        window->setProperty("answers", 0);
    }

    void listWithTwoEdits() {
        QObject* dialog = open(101, QStringLiteral("IMG_101.jpg"), true);
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        // The subtitle is in capitals, file extension included, and counts the original along with
        // the two edits.
        QCOMPARE(subtitle(dialog), QStringLiteral("IMG_101.JPG · 3 VERSIONS"));
        // Edits highest first, the original last.
        QVERIFY(card(dialog, 2)->mapToScene({0, 0}).y() < card(dialog, 1)->mapToScene({0, 0}).y());
        QVERIFY(card(dialog, 1)->mapToScene({0, 0}).y() < card(dialog, 0)->mapToScene({0, 0}).y());
        // The active edit: its mark and the trash, no activation; the others: both actions.
        QVERIFY(shown(inCard(dialog, 2, QStringLiteral("editVersionActiveLabel"))));
        QVERIFY(!shown(inCard(dialog, 2, QStringLiteral("editVersionActivate"))));
        QVERIFY(shown(inCard(dialog, 2, QStringLiteral("editVersionDelete"))));
        QVERIFY(shown(inCard(dialog, 1, QStringLiteral("editVersionActivate"))));
        QVERIFY(shown(inCard(dialog, 1, QStringLiteral("editVersionDelete"))));
        QVERIFY(shown(inCard(dialog, 0, QStringLiteral("editVersionActivate"))));
        QVERIFY(!shown(inCard(dialog, 0, QStringLiteral("editVersionDelete"))));
        shoot(window, QStringLiteral("edit_versions_list_light.png"));

        // Make version 1 active: the server serves it, and Close answers true.
        click(window, inCard(dialog, 1, QStringLiteral("editVersionActivate")));
        // The server's change comes first and the dialog hears of it later, so the wait on the
        // store is followed by one on the dialog before its labels are read.
        QTRY_COMPARE_WITH_TIMEOUT(activeVersion(101), 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        QVERIFY(shown(inCard(dialog, 1, QStringLiteral("editVersionActiveLabel"))));
        closeWith(dialog, QStringLiteral("editVersionsClose"));
        QCOMPARE(window->property("answer").toBool(), true);
    }

    // The original active: its card has the active label and no button; each edit offers both.
    void originalActive() {
        server.state<StandinMediaStore>();
        QObject* dialog = open(104, QStringLiteral("IMG_104.jpg"), true);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        // Photo 104 is seeded like 101, where the newest edit starts out active, so the original
        // has to be activated first.
        click(window, inCard(dialog, 0, QStringLiteral("editVersionActivate")));
        QTRY_COMPARE_WITH_TIMEOUT(activeVersion(104), 0, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        QVERIFY(shown(inCard(dialog, 0, QStringLiteral("editVersionActiveLabel"))));
        QVERIFY(!shown(inCard(dialog, 0, QStringLiteral("editVersionActivate"))));
        for (const int v : {1, 2}) {
            QVERIFY(shown(inCard(dialog, v, QStringLiteral("editVersionActivate"))));
            QVERIFY(shown(inCard(dialog, v, QStringLiteral("editVersionDelete"))));
        }
        // A click beside the dialog closes it, and still tells of the change.
        window->setProperty("answers", 0);
        // A point near the window's top left corner, outside the dialog.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_VERIFY_WITH_TIMEOUT(window->property("answers").toInt() > 0, kWait);
        QCOMPARE(window->property("answer").toBool(), true);
    }

    // Deleting asks first: a click beside the confirmation deletes nothing; confirming removes it.
    void deleteVersion() {
        window->setProperty("answers", 0);
        QObject* dialog = open(101, QStringLiteral("IMG_101.jpg"), true);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        // Version 1 has been active since listWithTwoEdits, so this deletes an edit that isn't in
        // use.
        click(window, inCard(dialog, 2, QStringLiteral("editVersionDelete")));
        QObject* confirm = nullptr;
        // Searched from the window, because the confirmation is a popup of its own. The assignment
        // sits inside the condition so that each new try refreshes the pointer.
        QTRY_VERIFY_WITH_TIMEOUT(
            (confirm = find<QObject>(window, QStringLiteral("editVersionsDeleteDialog"))), kWait);
        shoot(window, QStringLiteral("edit_versions_delete_confirm_light.png"));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_VERIFY_WITH_TIMEOUT(!find<QObject>(window, QStringLiteral("editVersionsDeleteDialog")), kWait);
        // Counted on the server: the original and both edits are still there after the dismissal.
        QCOMPARE(history(101).value(QStringLiteral("versions")).toArray().size(), 3);
        QVERIFY(dialog->property("visible").toBool());

        click(window, inCard(dialog, 2, QStringLiteral("editVersionDelete")));
        QTRY_VERIFY_WITH_TIMEOUT(
            (confirm = find<QObject>(window, QStringLiteral("editVersionsDeleteDialog"))), kWait);
        QQuickItem* confirmButton = nullptr;
        // Finds the button by its two flags, as a button that is destructive and primary at once.
        // The walk doesn't stop at a hit, so the last match would win. It is a std::function
        // because a lambda can't call itself by name.
        std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            if (item->property("destructive").toBool() && item->property("primary").toBool())
                confirmButton = item;
            for (QQuickItem* child : item->childItems())
                look(child);
        };
        look(confirm->property("contentItem").value<QQuickItem*>());
        click(window, confirmButton);
        QTRY_COMPARE_WITH_TIMEOUT(history(101).value(QStringLiteral("versions")).toArray().size(), 2, kWait);
        // The dialog must be idle and its card gone; the server's count alone says nothing about
        // the list on screen.
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog) && !card(dialog, 2), kWait);
        closeWith(dialog, QStringLiteral("editVersionsHeaderClose"));
        QCOMPARE(window->property("answer").toBool(), true);
    }

    // Looking changes nothing: closing the preview leaves the history open, and the history then
    // answers false. Version 1 is the active one by now, so the original carries no active tag.
    void previewOfTheOriginal() {
        window->setProperty("answers", 0);
        QObject* dialog = open(101, QStringLiteral("IMG_101.jpg"), true);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        click(window, inCard(dialog, 0, QStringLiteral("editVersionThumbnail")));
        QObject* preview = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((preview = find<QObject>(window, QStringLiteral("editVersionPreview"))),
                                 kWait);
        // A popup reports "opened" only after its enter transition, so the screenshot doesn't
        // catch it half faded in.
        QTRY_VERIFY_WITH_TIMEOUT(preview->property("opened").toBool(), kWait);
        QCOMPARE(find(preview, QStringLiteral("editVersionPreviewTitle"))->property("text").toString(),
                 QStringLiteral("Original"));
        QCOMPARE(shown(find(preview, QStringLiteral("editVersionPreviewActiveTag"))), false);
        shoot(window, QStringLiteral("edit_versions_preview_light.png"));
        click(window, find(preview, QStringLiteral("editVersionPreviewClose")));
        QTRY_VERIFY_WITH_TIMEOUT(!find<QObject>(window, QStringLiteral("editVersionPreview")), kWait);
        QVERIFY(dialog->property("visible").toBool());
        closeWith(dialog, QStringLiteral("editVersionsClose"));
        QCOMPARE(window->property("answer").toBool(), false);
    }

    // View only: the banner, no buttons, a footer only on the active card.
    void viewOnly() {
        window->setProperty("answers", 0);
        QObject* dialog = open(103, QStringLiteral("IMG_103.jpg"), false);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        for (const int v : {0, 1, 2}) {
            QVERIFY(!shown(inCard(dialog, v, QStringLiteral("editVersionActivate"))));
            QVERIFY(!shown(inCard(dialog, v, QStringLiteral("editVersionDelete"))));
            // Only version 2 may have a footer, since it is the active one and a viewer has no
            // actions to put in the others.
            QCOMPARE(shown(inCard(dialog, v, QStringLiteral("editVersionFooter"))), v == 2);
        }
        QVERIFY(shown(find(dialog, QStringLiteral("editVersionsBanner"))));
        // Its newest edit has no thumbnail: the outline stands in.
        QTRY_VERIFY_WITH_TIMEOUT(shown(inCard(dialog, 2, QStringLiteral("editVersionsThumbnailFailed"))),
                                 kWait);
        shoot(window, QStringLiteral("edit_versions_view_only_light.png"));
        closeWith(dialog, QStringLiteral("editVersionsClose"));
        QCOMPARE(window->property("answer").toBool(), false);
    }

    // Two dialogs in one case: a photo without edits, then a history whose request fails and is
    // tried again.
    void emptyAndError() {
        window->setProperty("answers", 0);
        QObject* dialog = open(102, QStringLiteral("IMG_102.jpg"), true);
        QTRY_VERIFY_WITH_TIMEOUT(shown(find(dialog, QStringLiteral("editVersionsEmpty"))), kWait);
        QCOMPARE(subtitle(dialog), QStringLiteral("IMG_102.JPG · ORIGINAL ONLY"));
        shoot(window, QStringLiteral("edit_versions_empty_light.png"));
        closeWith(dialog, QStringLiteral("editVersionsClose"));

        StandinFault down;
        down.status = 500;
        // Set before the dialog opens, so that its very first request gets the 500.
        server.setFault(QStringLiteral("/media/101/edits"), down);
        // The first dialog has already raised the count, so without this reset the second
        // closeWith would return before its dialog had answered.
        window->setProperty("answers", 0);
        dialog = open(101, QStringLiteral("IMG_101.jpg"), true);
        QTRY_VERIFY_WITH_TIMEOUT(shown(find(dialog, QStringLiteral("editVersionsError"))), kWait);
        shoot(window, QStringLiteral("edit_versions_error_light.png"));
        // Cleared before the click on Retry, so the second request can succeed.
        server.clearFault(QStringLiteral("/media/101/edits"));
        click(window, find(dialog, QStringLiteral("editVersionsRetry")));
        // The error state is already settled, so the wait also asks for the original's card, which
        // comes with the loaded list.
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog) && card(dialog, 0), kWait);
        closeWith(dialog, QStringLiteral("editVersionsClose"));
    }

    // The thumbnail's picture keeps to its rounded corners (the rounded theme's 16 px show them best).
    void thumbnailCornersAreRound() {
        QMetaObject::invokeMethod(window, "chooseTheme", Q_ARG(QVariant, QStringLiteral("quillane")));
        QObject* dialog = open(101, QStringLiteral("IMG_101.jpg"), true);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        // Version 1, because deleteVersion has removed version 2 from this photo.
        QQuickItem* thumb = inCard(dialog, 1, QStringLiteral("editVersionThumbnail"));
        QVERIFY(thumb);
        // Status 1 is Image.Ready; before that the thumbnail has no picture whose corners could be
        // judged.
        const auto pictureShown = [thumb] {
            for (QQuickItem* item : thumb->findChildren<QQuickItem*>())
                if (item->inherits("QQuickImage") && item->property("status").toInt() == 1)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pictureShown(), kWait);
        // A loaded picture still has to be drawn, so a few frames pass before the grab.
        QTest::qWait(100);
        const QImage shot = window->grabWindow();
        // Scene coordinates are used as pixels of the grab, which holds at a device pixel ratio of
        // 1.
        const QPoint at = thumb->mapToScene(QPointF(0, 0)).toPoint();
        // With a radius of 16 the arc's centre is at (16, 16). The point (1, 1) lies about 21 px
        // from it, outside the arc, so the card's colour should show there.
        const QColor corner = shot.pixelColor(at + QPoint(1, 1));
        const QColor beside = shot.pixelColor(at + QPoint(-3, 1)); // the card, left of the thumbnail
        const QColor inside = shot.pixelColor(at + QPoint(32, 32));
        // Adds up the differences of the three channels: 7 in each makes 21 and counts as near, 8
        // in each makes 24 and doesn't.
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
        };
        // Checked first, because a missing picture would leave the card's colour everywhere and
        // the corner would pass without proving anything.
        QVERIFY2(!near(inside, beside), "the picture is shown");
        QVERIFY2(near(corner, beside), qPrintable(corner.name() + QStringLiteral(" at the corner, ") + beside.name() +
                                                  QStringLiteral(" beside it")));
        shoot(window, QStringLiteral("edit_versions_list_rounded.png"));
        closeWith(dialog, QStringLiteral("editVersionsClose"));
        // Puts the theme back for the cases that follow.
        QMetaObject::invokeMethod(window, "chooseTheme", Q_ARG(QVariant, QStringLiteral("system")));
    }

    // The same screens in the dark theme, for looking at.
    void darkScreens() {
        // Without a folder for the pictures the case has no purpose and is skipped.
        if (qEnvironmentVariable("QUILLANE_SHOTS_DIR").isEmpty())
            QSKIP("screenshots only");
        // The theme stays dark afterwards, so a case added below this one would start with it.
        QMetaObject::invokeMethod(window, "chooseTheme", Q_ARG(QVariant, QStringLiteral("dark")));
        QObject* dialog = open(101, QStringLiteral("IMG_101.jpg"), true);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        shoot(window, QStringLiteral("edit_versions_list_dark.png"));
        click(window, inCard(dialog, 1, QStringLiteral("editVersionDelete")));
        QTRY_VERIFY_WITH_TIMEOUT(find<QObject>(window, QStringLiteral("editVersionsDeleteDialog")), kWait);
        shoot(window, QStringLiteral("edit_versions_delete_confirm_dark.png"));
        // Dismisses the confirmation, so version 1 remains for the preview that follows.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_VERIFY_WITH_TIMEOUT(!find<QObject>(window, QStringLiteral("editVersionsDeleteDialog")), kWait);
        click(window, inCard(dialog, 1, QStringLiteral("editVersionThumbnail")));
        QTRY_VERIFY_WITH_TIMEOUT(find<QObject>(window, QStringLiteral("editVersionPreview")), kWait);
        shoot(window, QStringLiteral("edit_versions_preview_dark.png"));
        click(window, find(find<QObject>(window, QStringLiteral("editVersionPreview")),
                           QStringLiteral("editVersionPreviewClose")));
        QTRY_VERIFY_WITH_TIMEOUT(!find<QObject>(window, QStringLiteral("editVersionPreview")), kWait);
        closeWith(dialog, QStringLiteral("editVersionsClose"));
        dialog = open(103, QStringLiteral("IMG_103.jpg"), false);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dialog), kWait);
        shoot(window, QStringLiteral("edit_versions_view_only_dark.png"));
        closeWith(dialog, QStringLiteral("editVersionsClose"));
        dialog = open(102, QStringLiteral("IMG_102.jpg"), true);
        QTRY_VERIFY_WITH_TIMEOUT(shown(find(dialog, QStringLiteral("editVersionsEmpty"))), kWait);
        shoot(window, QStringLiteral("edit_versions_empty_dark.png"));
        closeWith(dialog, QStringLiteral("editVersionsClose"));
        StandinFault down;
        down.status = 500;
        server.setFault(QStringLiteral("/media/101/edits"), down);
        dialog = open(101, QStringLiteral("IMG_101.jpg"), true);
        QTRY_VERIFY_WITH_TIMEOUT(shown(find(dialog, QStringLiteral("editVersionsError"))), kWait);
        shoot(window, QStringLiteral("edit_versions_error_dark.png"));
        server.clearFault(QStringLiteral("/media/101/edits"));
        closeWith(dialog, QStringLiteral("editVersionsClose"));
    }
};

QTEST_MAIN(TestEditVersionsUi)
#include "tst_edit_versions_ui.moc"
