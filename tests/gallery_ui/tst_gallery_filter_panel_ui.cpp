// The gallery filter panel under a display, on its own: the include-hidden row only where the space
// lets the user hide media (a filter that has it on still counts), the tags section only with
// categories, and a range picker that offers nothing before 1 January 2000 or after today. With
// QUILLANE_SHOTS_DIR set it keeps pictures of the panel (light and dark) and of the picker. It runs in
// the time zone QUILLANE_TEST_ZONE names, by default one west of Greenwich, where a day handed from C++
// to QML lands on the evening before.
#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "fakes.h"
#include "gallery_ui_driving.h"
#include "presentation/global_gallery/gallery_filter_panel_state.h"
#include "presentation/workspace/workspace_cubit.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <ctime>

namespace {
GalleryCategoryEntity category(qint64 id, const QString& slug, const QString& name, std::optional<qint64> parent,
                               QList<GalleryCategoryEntity> children = {}) {
    GalleryCategoryEntity c;
    c.id = id;
    c.slug = slug;
    c.name = name;
    c.parentId = parent;
    c.fileCount = id * 3;
    c.children = std::move(children);
    return c;
}

// Two trees: animals with pets and a dog below it, and travel.
QList<GalleryCategoryEntity> twoTrees() {
    return {category(1, QStringLiteral("animals"), QStringLiteral("Animals"), std::nullopt,
                     {category(2, QStringLiteral("pets"), QStringLiteral("Pets"), 1,
                               {category(3, QStringLiteral("dog"), QStringLiteral("Dog"), 2)})}),
            category(4, QStringLiteral("travel"), QStringLiteral("Travel"), std::nullopt)};
}
} // namespace

class TestGalleryFilterPanelUi : public QObject {
    Q_OBJECT
    std::shared_ptr<AppearanceConfigServiceImpl> m_appearance;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    // Opens the panel over the given filter and categories; its holder is filled here, as the
    // gallery's state would fill it.
    GalleryFilterPanelState* open(const GalleryFilterModel& filter, const QList<GalleryCategoryEntity>& categories) {
        QVariant sheet;
        QMetaObject::invokeMethod(m_window, "open", Q_RETURN_ARG(QVariant, sheet));
        auto* panel = sheet.value<QObject*>();
        if (!panel || !QTest::qWaitFor([panel] { return panel->property("opened").toBool(); }, 20000))
            return nullptr;
        auto* holder = panel->property("panel").value<GalleryFilterPanelState*>();
        if (holder)
            holder->load(filter, categories, GalleryStatisticsEntity{42, 2, 40, 2});
        return holder;
    }
    QQuickItem* named(const QString& name, QQuickItem* under = nullptr) {
        return under ? GalleryUi::findVisible(under, name) : GalleryUi::findVisibleWithPopups(m_window, name);
    }
    // A popup (sheet or dialog) is no item: found among the QObject children, while it shows.
    QObject* popupNamed(const QString& name) {
        for (QObject* o : m_window->findChildren<QObject*>(name))
            if (o->property("visible").toBool())
                return o;
        return nullptr;
    }
    void click(QQuickItem* item) {
        QVERIFY(item);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, GalleryUi::centreOf(item));
    }
    void shot(const QString& name) { shoot(m_window, name + QStringLiteral(".png"), 300); }
    static QDate dateOf(const QVariant& value) { return value.toDateTime().toLocalTime().date(); }

private slots:
    void init() {
        sl().reset();
        sl().registerLazySingleton<WorkspaceCubit>(
            [](ServiceLocator&) { return std::make_shared<WorkspaceCubit>(nullptr, nullptr); });
        m_appearance = std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>());
        ThemeSettings::setServiceForNextInstance(m_appearance);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::configureEngine(*m_engine);
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(GALLERY_TEST_DIR "/GalleryFilterPanelHost.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Keys (Escape) go to the active window only.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    void cleanup() {
        m_engine.reset();
        sl().reset();
    }

    void includeHiddenRowOnlyWhereHidingIsAllowed_data() {
        QTest::addColumn<QString>("space");
        QTest::addColumn<bool>("rowShown");
        QTest::newRow("personal space") << "personal" << true;
        QTest::newRow("family editor") << "editor" << true;
        QTest::newRow("family viewer") << "viewer" << false;
    }
    void includeHiddenRowOnlyWhereHidingIsAllowed() {
        QFETCH(QString, space);
        QFETCH(bool, rowShown);
        auto workspace = sl().get<WorkspaceCubit>();
        if (space == QLatin1String("editor"))
            workspace->selectFamily(7, QStringLiteral("Home"), false, FamilyRole::editor);
        else if (space == QLatin1String("viewer"))
            workspace->selectFamily(7, QStringLiteral("Home"), false, FamilyRole::memberView);
        // A filter that has hidden files on already, with one weekday.
        GalleryFilterModel::Changes changes;
        changes.includeHidden = true;
        changes.weekdays = std::set<int>{1};
        GalleryFilterPanelState* holder = open(GalleryFilterModel::defaults().copyWith(changes), twoTrees());
        QVERIFY(holder);
        QVERIFY(named(QStringLiteral("favouritesRow")));
        QCOMPARE(named(QStringLiteral("includeHiddenRow")) != nullptr, rowShown);
        // Offered or not, the switch that is on counts in the badge.
        QQuickItem* badge = named(QStringLiteral("filterActiveBadge"));
        QVERIFY(badge);
        QCOMPARE(badge->property("text").toString(), QStringLiteral("2 ACTIVE"));
        if (space == QLatin1String("viewer")) {
            QVERIFY(m_appearance->setThemeId(QStringLiteral("light")).ok());
            shot(QStringLiteral("filter_panel_viewer_light"));
        }
    }

    void tagsSectionOnlyWithCategories_data() {
        QTest::addColumn<bool>("withCategories");
        QTest::addColumn<QString>("theme");
        QTest::newRow("none") << false << "light";
        QTest::newRow("two trees, light") << true << "light";
        QTest::newRow("two trees, dark") << true << "dark";
    }
    void tagsSectionOnlyWithCategories() {
        QFETCH(bool, withCategories);
        QFETCH(QString, theme);
        QVERIFY(m_appearance->setThemeId(theme).ok());
        GalleryFilterModel::Changes changes;
        changes.categoryIds = std::set<qint64>{2, 4};
        changes.favouritesOnly = true;
        GalleryFilterPanelState* holder =
            open(GalleryFilterModel::defaults().copyWith(changes), withCategories ? twoTrees() : QList<GalleryCategoryEntity>{});
        QVERIFY(holder);
        QCOMPARE(named(QStringLiteral("filterAiSection")) != nullptr, withCategories);
        QCOMPARE(named(QStringLiteral("filterAiDivider")) != nullptr, withCategories);
        if (!withCategories)
            return;
        // Depth first: a root, its child, that child's child, then the next root; read left to right
        // and top to bottom.
        auto readInOrder = [this] {
            QPointF previous(-1, -1);
            for (int id : {1, 2, 3, 4}) {
                QQuickItem* chip = named(QStringLiteral("category%1").arg(id));
                if (!chip)
                    return false;
                const QPointF at = chip->mapToScene(QPointF(0, 0));
                if (!(at.y() > previous.y() || (at.y() == previous.y() && at.x() > previous.x())))
                    return false;
                previous = at;
            }
            return true;
        };
        // The chips flow once laid out.
        QTRY_VERIFY(readInOrder());
        // The chosen tags are lit; scrolled down to them for the picture.
        QVERIFY(named(QStringLiteral("category2"))->property("on").toBool());
        QVERIFY(named(QStringLiteral("category4"))->property("on").toBool());
        QVERIFY(!named(QStringLiteral("category1"))->property("on").toBool());
        QQuickItem* body = named(QStringLiteral("filterBody"));
        auto* flick = body->property("contentItem").value<QQuickItem*>();
        QVERIFY(flick);
        flick->setProperty("contentY", qMax(0.0, flick->property("contentHeight").toReal() - flick->height()));
        // Scrolled to the end, the last chip is wholly in view.
        QQuickItem* last = named(QStringLiteral("category4"));
        QTRY_VERIFY(last->mapToScene(QPointF(0, last->height())).y() <= body->mapToScene(QPointF(0, body->height())).y());
        shot(QStringLiteral("filter_panel_") + theme);
    }

    // The picker offers 1 January 2000 to today, opens on the last 14 days without a held range and
    // on the held range otherwise; a dismissal changes nothing.
    void rangePickerOffersNothingBefore2000OrAfterToday_data() {
        QTest::addColumn<QDate>("heldStart");
        QTest::addColumn<QDate>("heldEnd");
        QTest::addColumn<bool>("confirm");
        const QDate today = QDate::currentDate();
        QTest::newRow("no range held, confirmed") << QDate() << QDate() << true;
        QTest::newRow("range from the first day, dismissed") << QDate(2000, 1, 1) << QDate(2000, 1, 9) << false;
        QTest::newRow("range ending today, dismissed") << today.addDays(-3) << today << false;
    }
    void rangePickerOffersNothingBefore2000OrAfterToday() {
        QFETCH(QDate, heldStart);
        QFETCH(QDate, heldEnd);
        QFETCH(bool, confirm);
        const QDate today = QDate::currentDate();
        GalleryFilterPanelState* holder = open(GalleryFilterModel::defaults(), {});
        QVERIFY(holder);
        if (heldStart.isValid())
            holder->chooseRange(heldStart, heldEnd);
        const GalleryFilterModel before = holder->filter();
        click(named(QStringLiteral("filterFromField")));
        QTRY_VERIFY(popupNamed(QStringLiteral("datePickerDialog")));
        QObject* dialog = popupNamed(QStringLiteral("datePickerDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(dialog->property("width").toReal() <= 440);
        QVERIFY(dialog->property("height").toReal() <= 620);
        QObject* picker = dialog->property("picker").value<QObject*>();
        QVERIFY(picker);
        QCOMPARE(dateOf(picker->property("firstDate")), QDate(2000, 1, 1));
        QCOMPARE(dateOf(picker->property("lastDate")), today);
        QCOMPARE(dateOf(picker->property("rangeStart")), heldStart.isValid() ? heldStart : today.addDays(-14));
        QCOMPARE(dateOf(picker->property("rangeEnd")), heldEnd.isValid() ? heldEnd : today);
        // The last day before 2000 and the day after today cannot be chosen, the bounds themselves can.
        auto cell = [this](QDate d) {
            return named(QStringLiteral("day_%1_%2_%3").arg(d.year()).arg(d.month()).arg(d.day()));
        };
        QDate before2000 = QDate(1999, 12, 31);
        QDate first = QDate(2000, 1, 1);
        QDate tomorrow = today.addDays(1);
        // Move the calendar to the months that hold the bounds.
        auto showMonthOf = [&](QDate d) {
            const int shownYear = picker->property("shownYear").toInt();
            const int shownMonth = picker->property("shownMonth").toInt() + 1;
            const int delta = (d.year() - shownYear) * 12 + d.month() - shownMonth;
            QMetaObject::invokeMethod(picker, "showMonth", Q_ARG(QVariant, delta));
        };
        showMonthOf(first);
        QVERIFY(cell(first));
        QVERIFY(cell(first)->isEnabled());
        QVERIFY(cell(before2000));
        QVERIFY(!cell(before2000)->isEnabled());
        click(cell(before2000));
        showMonthOf(today);
        QVERIFY(cell(today) && cell(today)->isEnabled());
        QVERIFY(cell(tomorrow));
        QVERIFY(!cell(tomorrow)->isEnabled());
        click(cell(tomorrow));
        // The disabled days changed nothing in the picker.
        QCOMPARE(dateOf(picker->property("rangeStart")), heldStart.isValid() ? heldStart : today.addDays(-14));
        if (!confirm) {
            // Dismissed: the panel's filter is as it was.
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!popupNamed(QStringLiteral("datePickerDialog")));
            QCOMPARE(holder->filter(), before);
            return;
        }
        // Two days chosen and confirmed: the panel holds exactly those local days.
        const QDate from = today.addDays(-2);
        if (from.month() != today.month())
            showMonthOf(from);
        click(cell(from));
        showMonthOf(today);
        click(cell(today));
        shot(QStringLiteral("filter_range_picker"));
        click(named(QStringLiteral("datePickerConfirm")));
        QTRY_VERIFY(!popupNamed(QStringLiteral("datePickerDialog")));
        QVERIFY(holder->filter().customDateRange.has_value());
        QCOMPARE(holder->filter().customDateRange->start, from);
        QCOMPARE(holder->filter().customDateRange->end, today);
        QCOMPARE(holder->rangeDays(), 2);
    }
};

int main(int argc, char** argv) {
    const QByteArray zone = qEnvironmentVariableIsEmpty("QUILLANE_TEST_ZONE") ? QByteArrayLiteral("America/New_York")
                                                                                : qgetenv("QUILLANE_TEST_ZONE");
    qputenv("TZ", zone);
    tzset();
    QGuiApplication app(argc, argv);
    TestGalleryFilterPanelUi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gallery_filter_panel_ui.moc"
