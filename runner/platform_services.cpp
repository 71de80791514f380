/*
 * Fills the registry that the runner hands to the application at start-up, binding platform
 * interfaces to their Linux implementations. Each entry has a descriptive name; some also carry a
 * shared object under an interface type, while the others record the name alone. The objects are
 * built right here, on the caller's thread, after the runner has created its QGuiApplication and
 * set the numeric locale. Nearly all stand by themselves; the exception is the URL opener, which
 * Google sign-in shares.
 */
#include "platform_services.h"

#include "core/platform/linux/absent_share_sheet.h"
#include "core/platform/linux/desktop_url_opener.h"
#include "core/platform/linux/freedesktop_notifications.h"
#include "core/platform/linux/freedesktop_wake_lock.h"
#include "core/platform/linux/gui_clipboard.h"
#include "core/platform/linux/keychain_secure_store.h"
#include "core/platform/linux/loopback_google_sign_in.h"
#include "core/platform/linux/mpv_audio_player.h"
#include "core/platform/linux/mpv_media_backend.h"
#include "core/platform/linux/network_information_monitor.h"
#include "core/platform/linux/quick_dialogs_service.h"
#include "core/platform/linux/quick_window_manager.h"
#include "core/platform/linux/settings_preferences_store.h"
#include "core/platform/linux/unavailable_apple_sign_in.h"
#include "core/platform/linux/unavailable_push_messaging.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "core/platform/linux/xdg_photo_library.h"

// The order is fixed; services this desktop does not offer keep their place without a facade.
void registerPlatformServices(PlatformRegistry& registry) {
    // Created ahead of its own entry because Google sign-in, registered earlier, needs it too.
    // Both hold the same object, so browser pages opened by either go through one opener.
    auto urlOpener = std::make_shared<DesktopUrlOpener>();
    LoopbackGoogleSettings google = LoopbackGoogleSettings::fromBuild();
    // A function rather than a finished string: the text is looked up when the page is needed, so
    // it follows the language in use then and not the one at start-up. It captures nothing, so it
    // may outlive this call.
    google.returnPageText = [] { return currentLocalizationsOrEnglish()->socialBrowserReturn(); };
    // A name without an object: the entry holds its place in the sequence, and no interface is
    // bound by it.
    registry.addRegistrarOnly(QStringLiteral("deep links"));
    registry.addRegistrarOnly(QStringLiteral("audio session"));
    registry.add<IConnectivityMonitor>(QStringLiteral("network connectivity monitor"),
                                       std::make_shared<NetworkInformationMonitor>());
    registry.addRegistrarOnly(QStringLiteral("video thumbnail extractor"));
    registry.add<IDialogsService>(QStringLiteral("file and folder dialogs"), std::make_shared<QuickDialogsService>());
    registry.addRegistrarOnly(QStringLiteral("push messaging core"));
    // Push messaging has no working service here, yet the interface is still bound to an object,
    // unlike the entries that are a name alone. The share sheet and Sign in with Apple are handled
    // the same way.
    registry.add<IPushMessaging>(QStringLiteral("push messaging"), std::make_shared<UnavailablePushMessaging>());
    registry.add<ILocalNotifications>(QStringLiteral("local notifications"),
                                      std::make_shared<FreedesktopNotifications>());
    registry.add<ISecureStore>(QStringLiteral("secure key-value store"), std::make_shared<KeychainSecureStore>());
    registry.add<IMediaBackend>(QStringLiteral("second video player back end"), std::make_shared<MpvMediaBackend>());
    // No native kit here: the browser with a loopback redirect.
    registry.add<IGoogleSignIn>(QStringLiteral("Google sign-in"),
                                std::make_shared<LoopbackGoogleSignIn>(urlOpener, std::move(google)));
    registry.add<IAudioPlayerFactory>(QStringLiteral("audio player"), std::make_shared<MpvAudioPlayerFactory>());
    // This and the next entry are names only; the objects that use mpv are bound under the media
    // back end and the audio player above.
    registry.addRegistrarOnly(QStringLiteral("libmpv video libraries"));
    registry.addRegistrarOnly(QStringLiteral("libmpv video output"));
    registry.addRegistrarOnly(QStringLiteral("QR code scanner"));
    registry.addRegistrarOnly(QStringLiteral("package information"));
    registry.add<IPhotoLibrary>(QStringLiteral("photo library"), std::make_shared<XdgPhotoLibrary>());
    registry.addRegistrarOnly(QStringLiteral("image editor support"));
    registry.addRegistrarOnly(QStringLiteral("screen geometry"));
    registry.add<IShareSheet>(QStringLiteral("share sheet"), std::make_shared<AbsentShareSheet>());
    registry.add<IClipboard>(QStringLiteral("clipboard"), std::make_shared<GuiClipboard>());
    registry.add<IPreferencesStore>(QStringLiteral("preferences store"), std::make_shared<SettingsPreferencesStore>());
    registry.add<IAppleSignIn>(QStringLiteral("Sign in with Apple"), std::make_shared<UnavailableAppleSignIn>());
    registry.addRegistrarOnly(QStringLiteral("SQLite database access"));
    registry.addRegistrarOnly(QStringLiteral("SQLite library"));
    // The opener made at the top, now under its own interface; a second instance here would no
    // longer be the one sign-in uses.
    registry.add<IUrlOpener>(QStringLiteral("URL opener"), urlOpener);
    registry.addRegistrarOnly(QStringLiteral("video player"));
    registry.addRegistrarOnly(QStringLiteral("system volume"));
    registry.add<IWakeLock>(QStringLiteral("wake lock"), std::make_shared<FreedesktopWakeLock>());
    registry.addRegistrarOnly(QStringLiteral("web view"));
    registry.add<IWindowManager>(QStringLiteral("desktop window manager"), std::make_shared<QuickWindowManager>());
}
