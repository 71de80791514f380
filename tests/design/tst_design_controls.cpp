/*
 * Tests the QML controls, theme bindings, menus and dialogs in a real window. initTestCase
 * registers the fonts, hands the appearance service to the QML singleton and loads the gallery;
 * the tests then work on that one engine and window. They either run short scripts inside the
 * engine and compare the returned values, or find items by object name and send them mouse clicks
 * and focus. Theme, focus and open menus carry over from one test to the next, so a test that
 * changes them puts them back.
 */
#include "app_entry.h"
#include "core/design/design_fonts.h"
#include "core/design/theme_settings.h"
#include "core/error/result.h"
#include "core/services/appearance_config_service.h"
#include "fakes.h"

#include <QDir>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Loads the control gallery; with QUILLANE_SHOTS_DIR set it also saves one screenshot per theme.
class TstDesignControls : public QObject {
    Q_OBJECT
    std::shared_ptr<MemoryPreferencesStore> m_prefs = std::make_shared<MemoryPreferencesStore>();
    // Shared with the ThemeSettings singleton in QML, so setting an id here changes the theme of
    // the running gallery.
    std::shared_ptr<AppearanceConfigServiceImpl> m_service;
    // Created in initTestCase as a child of the test object, which deletes it.
    QQmlApplicationEngine* m_engine = nullptr;
    // The gallery's root object, owned by the engine; null until initTestCase has loaded it.
    QQuickWindow* m_window = nullptr;

    // The singleton belongs to the engine; scripts and the gallery see the same object.
    QObject* settingsSingleton() { return eval("return ThemeSettings").value<QObject*>(); }

    // Runs the code as the body of a JavaScript function, so it needs an explicit return to yield
    // a value. The function is called in Component.onCompleted of a throwaway object, which is
    // finished when create() returns; the result is then read from property r. The URL makes the
    // script resolve names as if it lay in qrc:/Quillane.
    QVariant eval(const QString& code) {
        QQmlComponent c(m_engine);
        c.setData(("import QtQuick\nimport Quillane\nQtObject { property var r; Component.onCompleted: r = "
                   "(function(){ " +
                   code + " })() }")
                      .toUtf8(),
                  QUrl("qrc:/Quillane/eval.qml"));
        std::unique_ptr<QObject> o(c.create());
        // A script that does not compile gives an invalid QVariant and a warning with the errors;
        // the caller's comparison then fails.
        if (!o) {
            qWarning() << c.errors();
            return {};
        }
        return o->property("r");
    }

    // Depth-first over the visual children, starting with the item itself, so the first match in
    // paint-tree order wins. Returns null when the name does not occur.
    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (item->objectName() == name)
            return item;
        for (auto* child : item->childItems())
            if (auto* found = findIn(child, name))
                return found;
        return nullptr;
    }
    QQuickItem* find(const QString& name) { return findIn(m_window->contentItem(), name); }

    // Searches the QObject tree rather than the visual one. isVisible() also takes the ancestors
    // into account, so an item inside a hidden parent is left out.
    QList<QQuickItem*> visibleNamed(const QString& name) {
        QList<QQuickItem*> out;
        for (auto* i : m_window->findChildren<QQuickItem*>(name))
            if (i->isVisible())
                out << i;
        return out;
    }

private slots:
    void initTestCase() {
        // The fonts come before the gallery is loaded, so its texts find their families from the
        // start.
        const auto families = Design::registerFonts();
        QVERIFY2(families.contains("DM Sans"), qPrintable(families.join(',')));
        QVERIFY(families.contains("DM Mono"));
        QVERIFY(families.contains("Playfair Display"));
        QVERIFY(families.contains("Fredoka"));
        QVERIFY(families.contains("Material Icons"));
        m_service = std::make_shared<AppearanceConfigServiceImpl>(m_prefs);
        // Must precede the load: the singleton takes this service when it is created, and the
        // gallery may create it at once.
        ThemeSettings::setServiceForNextInstance(m_service);
        m_engine = new QQmlApplicationEngine(this);
        Quillane::configureEngine(*m_engine);
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(DESIGN_TEST_DIR "/ControlGallery.qml")));
        // A QML error leaves the list of root objects empty, and constFirst() below needs an
        // entry.
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        // Clicks and window grabs in the later tests need a window that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Gives scripts run by eval() a parent for the items, menus and dialogs they create. It
        // can only be set now, since the item comes from the loaded window.
        m_engine->rootContext()->setContextProperty(QStringLiteral("galleryItem"), m_window->contentItem());
    }

    // The values are read right after setThemeId with no waiting, so the change has to reach the
    // singleton and the Theme bindings synchronously.
    void themeFollowsStoredId() {
        QCOMPARE(eval("return Theme.paletteName").toString(), QStringLiteral("light"));
        m_service->setThemeId("quillane");
        QCOMPARE(eval("return ThemeSettings.themeId").toString(), QStringLiteral("quillane"));
        QCOMPARE(eval("return Theme.paletteName").toString(), QStringLiteral("quillane"));
        QCOMPARE(eval("return Theme.displayFont").toString(), QStringLiteral("Fredoka"));
        QCOMPARE(eval("return Theme.radius.button").toInt(), 999);
        QCOMPARE(eval("return Theme.blobs.length").toInt(), 3);
        // The upper-casing makes the comparison independent of the case of the hex digits.
        QCOMPARE(eval("return Theme.opposite.surface").toString().toUpper(), QStringLiteral("#FF16181A"));
        m_service->setThemeId("dark");
        QCOMPARE(eval("return Theme.styles.h1.family").toString(), QStringLiteral("Playfair Display"));
        QCOMPARE(eval("return Theme.styles.eyebrow.lineHeight").toDouble(), 1.0);
        QCOMPARE(eval("return Theme.blobs.length").toInt(), 0);
        // Back to light, which the following tests start from.
        m_service->setThemeId("light");
    }

    void backgroundDiscs() {
        m_service->setThemeId("quillane");
        // Builds a background of fixed size and collects the widths of its discs in tree order, so
        // both the sizes and their order are pinned.
        const QVariantList sizes =
            eval("var c = Qt.createQmlObject('import Quillane; ThemedBackground { width: 600; height: 900 "
                 "}', galleryItem);"
                 "var out = []; function walk(i) { if (i.objectName === 'blob') out.push(i.width);"
                 " for (var k = 0; k < i.children.length; ++k) walk(i.children[k]) } walk(c); c.destroy(); "
                 "return out")
                .toList();
        QCOMPARE(sizes, (QVariantList{330.0, 330.0, 320.0}));
        m_service->setThemeId("light");
        // Only visible discs count here: the light theme may keep the items as long as it hides
        // them.
        const int none = eval("var c = Qt.createQmlObject('import Quillane; ThemedBackground { width: 600; "
                              "height: 900 }', galleryItem);"
                              "var n = 0; function walk(i) { if (i.objectName === 'blob' && i.visible) n++;"
                              " for (var k = 0; k < i.children.length; ++k) walk(i.children[k]) } walk(c); "
                              "c.destroy(); return n")
                             .toInt();
        QCOMPARE(none, 0);
    }

    void dotGrid() {
        const QVariantList r =
            eval("var c = Qt.createQmlObject('import Quillane; DotGridPainter {}', galleryItem);"
                 "var a = c.dotCentres(23, 23); var b = c.dotCentres(33, 11); c.destroy();"
                 "return [a.length, a[0].x, a[0].y, b.length]")
                .toList();
        // A 23 by 23 area holds one dot, centred at 11, 11. At a height of 11 there is none,
        // however wide the area: the first centre would lie on the edge.
        QCOMPARE(r, (QVariantList{1, 11.0, 11.0, 0}));
    }

    // Option a is both selected and destructive and must get the danger colour, so destructive
    // outranks selected; b shows gold for selected alone, c the plain text colour. The theme
    // colours are read in the same script, so both sides belong to the same theme.
    void dropdownColours() {
        const QVariantList r =
            eval("var m = "
                 "DesktopMenus.showDesktopDropdownMenu([{value:1,label:'a',selected:true,destructive:true},{"
                 "value:2,label:'b',selected:true},{value:3,label:'c'}], galleryItem, null);"
                 "var out = [String(m.optionColor(m.options[0])), String(m.optionColor(m.options[1])), "
                 "String(m.optionColor(m.options[2]))];"
                 "out.push(String(Theme.colors.danger), String(Theme.colors.gold), "
                 "String(Theme.colors.text)); m.close(); return out")
                .toList();
        // A failed script gives an empty list, so the size is checked before indexing.
        QCOMPARE(r.size(), 6);
        QCOMPARE(r[0], r[3]);
        QCOMPARE(r[1], r[4]);
        QCOMPARE(r[2], r[5]);
    }

    // Cancel comes before confirm, and an empty text leaves its action out, down to a dialog with
    // no actions at all.
    void alertActions_data() {
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("both") << "Delete"
                              << "Cancel" << QStringList{"Cancel", "Delete"};
        QTest::newRow("confirm only") << "OK"
                                      << "" << QStringList{"OK"};
        QTest::newRow("none") << ""
                              << "" << QStringList{};
    }
    // The labels are pasted into the script between single quotes, so a row must not contain a
    // quote or a backslash. The script marks the primary action with a star.
    void alertActions() {
        QFETCH(QString, confirm);
        QFETCH(QString, cancel);
        QFETCH(QStringList, labels);
        const QVariantList r =
            eval(QStringLiteral(
                     "var d = AppDialogs.showAlert(galleryItem, 'm', '%1', '%2', 't');"
                     "var l = d.actions.map(function(a){ return a.label + (a.primary ? '*' : '') });"
                     "var b = d.barrierDismissible; d.close(); return [l, b]")
                     .arg(confirm, cancel))
                .toList();
        QCOMPARE(r.size(), 2);
        QStringList got = r[0].toStringList();
        QStringList expected;
        // Only the confirm label gets the star: Cancel and Delete become Cancel and Delete*.
        for (const auto& l : labels)
            expected << (l == confirm ? l + "*" : l);
        QCOMPARE(got, expected);
        QCOMPARE(r[1].toBool(), false);
    }

    // In a vertical dialog the primary action moves to the top and the others keep their order: A,
    // B, C with B primary becomes B, A, C.
    void verticalOrder() {
        const QStringList r =
            eval("var d = "
                 "AppDialogs.show([{label:'A',value:1},{label:'B',value:2,primary:true},{label:'C',value:3}],"
                 " galleryItem, 'm', 't', {actionsAxis:'vertical'}, null);"
                 "var l = d.orderedActions.map(function(a){ return a.label }); d.close(); return l")
                .toStringList();
        QCOMPARE(r, (QStringList{"B", "A", "C"}));
    }

    void dialogResults() {
        // Choosing an action yields its value; a disabled one yields nothing; closing yields undefined.
        const QVariantList r =
            eval("var out = [];"
                 "var d = AppDialogs.show([{label:'A',value:7},{label:'B',value:8,enabled:false}], "
                 "galleryItem, 'm', 't', {}, function(v){ out.push(v) });"
                 "d.choose(d.actions[1]); d.choose(d.actions[0]);"
                 "var e = AppDialogs.show([{label:'A',value:7}], galleryItem, 'm', 't', {}, function(v){ "
                 "out.push(v === undefined ? 'none' : v) });"
                 "e.close();"
                 "var ran = 0; var f = AppDialogs.showAlert(galleryItem, 'm', 'Yes', 'No', 't', {onConfirm: "
                 "function(){ ran++ }}, function(){ out.push('done' + ran) });"
                 "f.close();"
                 "var g = AppDialogs.showAlert(galleryItem, 'm', 'Yes', 'No', 't', {onConfirm: function(){ "
                 "ran++ }}, function(){ out.push('done' + ran) });"
                 "g.choose(g.actions[1]);"
                 "return out")
                .toList();
        // Traced: d yields 7 once, as its disabled action adds nothing; e is closed and gives
        // none; f is closed without confirming, so ran is still 0; g picks index 1, the confirm
        // action, whose onConfirm runs before the result callback, hence done1.
        QCOMPARE(r, (QVariantList{7, QString("none"), QString("done0"), QString("done1")}));
        const QVariantList policy =
            eval("var d = AppDialogs.show([], galleryItem, 'm', 't', {}, null); var a = d.closePolicy;"
                 "d.close(); var e = AppDialogs.showAlert(galleryItem, 'm', '', '', 't', {});"
                 "var b = e.closePolicy; e.close(); return [a, b]")
                .toList();
        // In Qt Quick a closePolicy of 0 means no automatic closing. A plain dialog may be
        // dismissed by some outside event, while an alert closes only through code or its actions.
        QVERIFY(policy[0].toInt() != 0);
        QCOMPARE(policy[1].toInt(), 0);
    }

    void switchNeverTogglesItself() {
        auto* sw = m_window->property("gallerySwitch").value<QQuickItem*>();
        QVERIFY(sw);
        // Starts from on, so the click has to ask for off.
        m_window->setProperty("switchValue", true);
        // The string form of the signal is used because the item is known here only as a
        // QQuickItem.
        QSignalSpy spy(sw, SIGNAL(toggleRequested(bool)));
        // mouseClick expects window coordinates, so the centre is mapped from the switch to the
        // scene.
        const QPointF centre = sw->mapToScene(QPointF(sw->width() / 2, sw->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        // The gallery only records the request, so the switch keeps showing "on".
        QCOMPARE(m_window->property("lastSwitchRequest").toBool(), false);
        QCOMPARE(sw->property("value").toBool(), true);
        auto* thumb = findIn(sw, QStringLiteral("thumb"));
        QVERIFY(thumb);
        // Retried because the thumb may still be moving; 18 is its resting place while the value
        // is on.
        QTRY_COMPARE(thumb->x(), 18.0);
    }

    void tapOutsideDropsFocus() {
        auto* email = find("emailField");
        QVERIFY(email);
        auto* field = email->property("field").value<QQuickItem*>();
        QVERIFY(field);
        auto* button = find("signIn");
        QVERIFY(button);
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        // A click on another control must leave the text field focused.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
        QVERIFY(field->hasActiveFocus());
        // This fixed point has to hit an empty part of the gallery; moving a control there would
        // break the test.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(700, 150));
        QTRY_VERIFY(!field->hasActiveFocus());
    }

    // The glow needs both focus and the absence of an error: setting the error text switches it
    // off although the field keeps focus, and clearing the text brings it back.
    void glowFollowsFocusAndError() {
        auto* email = find("emailField");
        auto* field = email->property("field").value<QQuickItem*>();
        field->forceActiveFocus();
        QVERIFY(email->property("glowing").toBool());
        email->setProperty("errorText", QStringLiteral("Invalid email address"));
        QVERIFY(!email->property("glowing").toBool());
        email->setProperty("errorText", QString());
        QVERIFY(email->property("glowing").toBool());
        auto* glow = findIn(email, QStringLiteral("glow"));
        QVERIFY(glow);
        // Waits for the opacity, which may reach 1 later than the glowing property changes.
        QTRY_COMPARE(glow->opacity(), 1.0);
        // Takes the focus away so the next tests don't begin inside the text field.
        m_window->contentItem()->forceActiveFocus();
    }

    // Pairs of opacity and tappable for three states: enabled 1.0 and true, disabled 0.4 and
    // false, then loading on top of disabled, which is fully opaque again but still not tappable.
    void desktopPrimaryButtonStates() {
        const QVariantList r =
            eval("var b = Qt.createQmlObject('import Quillane; DesktopDialogPrimaryButton { label: "
                 "\\'Save\\' }', galleryItem);"
                 "var out = [b.opacity, b.tappable]; b.buttonEnabled = false; out.push(b.opacity, b.tappable);"
                 "b.loading = true; out.push(b.opacity, b.tappable); b.destroy(); return out")
                .toList();
        QCOMPARE(r, (QVariantList{1.0, true, 0.4, false, 1.0, false}));
    }

    void noticeReplaces() {
        auto* host = m_window->property("noticeHost").value<QObject*>();
        // QML functions with untyped parameters take QVariant, so the argument must be passed as
        // one or the call finds no match.
        QMetaObject::invokeMethod(host, "show", Q_ARG(QVariant, "first"));
        QMetaObject::invokeMethod(host, "show", Q_ARG(QVariant, "second"));
        QCOMPARE(host->property("currentText").toString(), QStringLiteral("second"));
        QCOMPARE(host->property("showing").toBool(), true);
        // The second text must replace the first instead of stacking a second notice.
        QCOMPARE(visibleNamed("appNotice").size(), 1);
    }

    // Without a tint a provider's icon keeps its own colours (the aperture is gold).
    void providerIconWithoutTintKeepsItsColours() {
        auto* button = find("providerWithIcon");
        QVERIFY(button);
        auto* icon = findIn(button, "authProviderIcon");
        QVERIFY(icon && icon->isVisible());
        // The icon may get its size only once it has loaded; with a width of 0 the area below
        // would be empty.
        QTRY_VERIFY(icon->width() > 0);
        const QImage shot = m_window->grabWindow();
        // The grab is measured in device pixels and the item in scene units: at a ratio of 2, an
        // icon at x 100 starts at pixel 200.
        const qreal dpr = shot.devicePixelRatio();
        const QRectF area = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
        int gold = 0;
        for (int y = int(area.top() * dpr); y < int(area.bottom() * dpr); ++y)
            for (int x = int(area.left() * dpr); x < int(area.right() * dpr); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Counts pixels that are strong in red, medium in green and weak in blue: 212,
                // 175, 55 counts, while a grey of 200, 200, 200 fails on blue.
                gold += c.red() > 180 && c.green() > 120 && c.green() < 220 && c.blue() < 130 ? 1 : 0;
            }
        // More than ten are required, so a few blended edge pixels are not enough.
        QVERIFY2(gold > 10, qPrintable(QString::number(gold)));
    }

    // Menus opened at the window's right edge move in: nothing of them is cut off.
    void menusStayInsideTheWindow_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("theme menu") << "theme";
        QTest::newRow("drop-down menu") << "dropdown";
    }
    void menusStayInsideTheWindow() {
        QFETCH(QString, kind);
        // A QML function returns its result as QVariant, so the receiving variable must have that
        // type.
        QVariant opened;
        QVERIFY(QMetaObject::invokeMethod(m_window, "openMenuAtRightEdge", Q_RETURN_ARG(QVariant, opened),
                                          Q_ARG(QVariant, kind)));
        auto* menu = opened.value<QObject*>();
        QVERIFY(menu);
        // A popup reports opened only after its enter transition, so the geometry read below is
        // the final one.
        QTRY_VERIFY(menu->property("opened").toBool());
        auto* background = menu->property("background").value<QQuickItem*>();
        QVERIFY(background);
        // The background is the menu's visible frame; its corners are mapped to the scene to
        // compare them with the window.
        const QRectF shown = background->mapRectToScene(QRectF(0, 0, background->width(), background->height()));
        QVERIFY2(shown.left() >= 0 && shown.right() <= m_window->width(),
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(shown.left()).arg(shown.right()).arg(m_window->width())));
        QVERIFY(shown.top() >= 0 && shown.bottom() <= m_window->height());
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QTest::qWait(300);
            m_window->grabWindow().save(dir + "/" + kind + "-menu-right-edge.png");
        }
        QMetaObject::invokeMethod(menu, "close");
        // Waits until the menu has really gone; one still closing could catch the clicks or spoil
        // the pictures of later tests.
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    void themeMenuStoresOnlyChange() {
        auto* settings = settingsSingleton();
        // Removed straight from the store, past the service, so nothing announces it; the changed
        // signal is therefore raised by hand to refresh the bindings.
        m_prefs->values.remove(AppearanceConfigServiceImpl::kThemeKey);
        QMetaObject::invokeMethod(settings, "changed");
        auto* label = find("themeSelectorLabel");
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), QStringLiteral("AUTO"));
        // Starts as true, so a call that never ran would fail the check below.
        bool stored = true;
        // System is already in effect with nothing stored, so choosing it must not write the key.
        QMetaObject::invokeMethod(settings, "choose", Q_RETURN_ARG(bool, stored), Q_ARG(QString, "system"));
        QVERIFY(!stored);
        QVERIFY(!m_prefs->values.contains(AppearanceConfigServiceImpl::kThemeKey));
        QMetaObject::invokeMethod(settings, "choose", Q_RETURN_ARG(bool, stored), Q_ARG(QString, "dark"));
        QVERIFY(stored);
        QCOMPARE(label->property("text").toString(), QStringLiteral("DARK"));
        m_service->setThemeId("light");
    }

    // Stays last, as slots run in declaration order: it opens the samples and leaves the theme on
    // system.
    void screenshots() {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("QUILLANE_SHOTS_DIR not set");
        QDir().mkpath(dir);
        QMetaObject::invokeMethod(m_window, "showSamples");
        for (const QString id : {"light", "dark", "quillane", "system"}) {
            m_service->setThemeId(id);
            // Gives the theme change time to finish before the window is grabbed.
            QTest::qWait(600);
            const QImage image = m_window->grabWindow();
            QVERIFY(image.save(dir + "/gallery-" + id + ".png"));
        }
    }
};

// Windows and fonts need a full GUI application, so the guiless main would not do.
QTEST_MAIN(TstDesignControls)
#include "tst_design_controls.moc"
