#include "core/design/theme_settings.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QVariantMap>

namespace {
// Holds one service between setServiceForNextInstance and the next create, which empties it.
std::shared_ptr<IAppearanceConfigService>& pendingService() {
    static std::shared_ptr<IAppearanceConfigService> service;
    return service;
}

// Keeps the theme id in memory when no appearance configuration exists.
class MemoryAppearance : public IAppearanceConfigService {
public:
    QString languageCode() const override { return QStringLiteral("en"); }
    // The language setters store nothing: languageCode stays "en" whatever is passed.
    Result<void> setLocale(const QLocale&) override { return {}; }
    Result<void> setLanguageCode(const QString&) override { return {}; }
    QString themeId() const override { return m_theme; }
    Result<void> setThemeId(const QString& id) override {
        m_theme = id;
        // Emitted even for an unchanged id; ThemeSettings::choose filters out repeats before they
        // get here.
        emit changed();
        return {};
    }
    bool onboardingComplete() const override { return true; }
    Result<void> setOnboardingComplete() override { return {}; }
    bool tutorialSeen() const override { return true; }
    Result<void> setTutorialSeen() override { return {}; }

private:
    QString m_theme = AppThemes::kSystemId;
};
} // namespace

ThemeSettings::ThemeSettings(std::shared_ptr<IAppearanceConfigService> service, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service)) {
    if (!m_service)
        m_service = std::make_shared<MemoryAppearance>();
    // Relays changes made directly on the service too, not just those made through choose.
    connect(m_service.get(), &IAppearanceConfigService::changed, this, &ThemeSettings::changed);
    readSystemAppearance();
    if (qApp)
        qApp->installEventFilter(this);
}

ThemeSettings::~ThemeSettings() = default;

ThemeSettings* ThemeSettings::create(QQmlEngine*, QJSEngine*) {
    // Taking the service out of the slot means a later instance goes back to the locator.
    auto service = std::exchange(pendingService(), nullptr);
    // The design system also runs in QML harnesses that fill no locator: they get a theme of their own.
    if (!service && sl().isRegistered<IAppearanceConfigService>())
        service = sl().get<IAppearanceConfigService>();
    return new ThemeSettings(service);
}

void ThemeSettings::setServiceForNextInstance(std::shared_ptr<IAppearanceConfigService> service) {
    pendingService() = std::move(service);
}

QString ThemeSettings::storedId() const {
    const QString id = m_service->themeId();
    return id.isEmpty() ? AppThemes::kSystemId : id;
}

QString ThemeSettings::themeId() const {
    return AppThemes::byId(m_service->themeId()).id;
}

QString ThemeSettings::effectiveTheme() const {
    return AppThemes::effectiveTheme(AppThemes::byId(m_service->themeId()), m_systemDark);
}

bool ThemeSettings::dark() const {
    return effectiveTheme() == QLatin1String("dark");
}

// A value written from QML lasts until the next palette change reads the platform again.
void ThemeSettings::setSystemDark(bool dark) {
    // Palette changes that leave the system on the same side of light and dark notify nobody.
    if (m_systemDark == dark)
        return;
    m_systemDark = dark;
    emit changed();
}

QVariantList ThemeSettings::variants() const {
    QVariantList list;
    for (const auto& v : AppThemes::all())
        list.append(QVariantMap{{QStringLiteral("id"), v.id},
                                {QStringLiteral("label"), labelOf(v.id)},
                                {QStringLiteral("labelKey"), v.labelKey},
                                {QStringLiteral("hintKey"), v.hintKey},
                                {QStringLiteral("icon"), v.iconAsset}});
    return list;
}

QString ThemeSettings::labelOf(const QString& id) const {
    const QString text = currentLocalizationsOrEnglish()->text(AppThemes::byId(id).labelKey);
    // A variant without a catalogue text shows its id instead of a blank label.
    return text.isEmpty() ? id : text;
}

bool ThemeSettings::choose(const QString& id) {
    // The comparison uses the raw stored id. With nothing stored, "system" is already in effect
    // and is refused; over a stored id of any other spelling, "system" is written.
    if (id.isEmpty() || id == m_service->themeId() ||
        (m_service->themeId().isEmpty() && id == AppThemes::kSystemId))
        return false;
    return m_service->setThemeId(id).ok();
}

bool ThemeSettings::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees events of other objects as well, hence the check on
    // watched. The event is passed on, not consumed.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        readSystemAppearance();
    return QObject::eventFilter(watched, event);
}

void ThemeSettings::readSystemAppearance() {
    // The palette needs a GUI application; with a plain core application, or none, the flag keeps
    // its value.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Qt 6.4 has no colour-scheme hint; a dark window colour in the platform palette means a dark system.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255: a window grey of 30 counts as dark, one of 240 as light.
    setSystemDark(window.lightness() < 128);
}
