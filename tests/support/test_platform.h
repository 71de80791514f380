#pragma once

#include "fake_platform_services.h"
#include "fake_social_kits.h"
#include "fakes.h"

#include "core/platform/linux/quick_window_manager.h"
#include "core/platform/linux/unavailable_apple_sign_in.h"
#include "core/platform/linux/unavailable_push_messaging.h"
#include "core/platform/platform_registry.h"
#include "data/auth/local_account_guard.h"

// A platform registry of fakes, as the runner would register the real services.
struct TestPlatform {
    std::shared_ptr<FakeSecureStore> secureStore = std::make_shared<FakeSecureStore>();
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<FakeConnectivityMonitor> connectivity = std::make_shared<FakeConnectivityMonitor>();
    std::shared_ptr<QuickWindowManager> windowManager = std::make_shared<QuickWindowManager>();
    std::shared_ptr<FakeUrlOpener> urlOpener = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeShareSheet> shareSheet = std::make_shared<FakeShareSheet>();
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    std::shared_ptr<FakePhotoLibrary> photoLibrary = std::make_shared<FakePhotoLibrary>();
    // Set by suites that look at the saved files (the real library over the run's own folders):
    // registered in place of the fake.
    std::shared_ptr<IPhotoLibrary> savingPhotoLibrary;
    std::shared_ptr<FakeWakeLock> wakeLock = std::make_shared<FakeWakeLock>();
    // Replaced by suites that sign in with Google or Apple; by default a cancelled Google dialog and
    // no Apple sign-in, as on this desktop.
    std::shared_ptr<IGoogleSignIn> google = std::make_shared<FakeGoogleSignIn>();
    std::shared_ptr<IAppleSignIn> apple = std::make_shared<UnavailableAppleSignIn>();
    // As on this desktop, unless a suite hands in a FakePushMessaging.
    std::shared_ptr<IPushMessaging> push = std::make_shared<UnavailablePushMessaging>();
    // Players that play nothing, unless a suite hands in libmpv's (MpvAudioPlayerFactory with ao=null).
    std::shared_ptr<IAudioPlayerFactory> audioPlayers = std::make_shared<FakeAudioPlayerFactory>();

    PlatformRegistry registry() const {
        PlatformRegistry r;
        r.add<IConnectivityMonitor>(QStringLiteral("network connectivity monitor"), connectivity);
        r.add<IDialogsService>(QStringLiteral("file and folder dialogs"), dialogs);
        r.add<ILocalNotifications>(QStringLiteral("local notifications"), notifications);
        r.add<IPhotoLibrary>(QStringLiteral("photo library"),
                             savingPhotoLibrary ? savingPhotoLibrary : std::shared_ptr<IPhotoLibrary>(photoLibrary));
        r.add<IShareSheet>(QStringLiteral("share sheet"), shareSheet);
        r.add<IClipboard>(QStringLiteral("clipboard"), clipboard);
        r.add<IUrlOpener>(QStringLiteral("URL opener"), urlOpener);
        r.add<IWakeLock>(QStringLiteral("wake lock"), wakeLock);
        r.add<IGoogleSignIn>(QStringLiteral("Google sign-in"), google);
        r.add<IAppleSignIn>(QStringLiteral("Sign in with Apple"), apple);
        r.add<IPushMessaging>(QStringLiteral("push messaging"), push);
        r.add<IAudioPlayerFactory>(QStringLiteral("audio player"), audioPlayers);
        r.add<ISecureStore>(QStringLiteral("secure key-value store"), secureStore);
        r.add<IPreferencesStore>(QStringLiteral("preferences store"), preferences);
        r.add<IWindowManager>(QStringLiteral("desktop window manager"), windowManager);
        return r;
    }

    void storeToken(const QString& token) {
        secureStore->entries.insert(FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken")),
                                    token);
    }
    void completeOnboarding() { preferences->values.insert(QStringLiteral("appearance_onboarding_complete"), true); }
    // For suites about something else than the tour, which would otherwise cover the first home.
    void markTutorialSeen() { preferences->values.insert(QStringLiteral("tutorial_seen"), true); }
    // Signed in with that token as that account, past the onboarding and the tour, in that theme.
    void signIn(const QString& token, const QString& email, const QString& theme = QStringLiteral("light")) {
        completeOnboarding();
        markTutorialSeen();
        preferences->values.insert(QStringLiteral("appearance_theme_id"), theme);
        preferences->values.insert(LocalAccountGuard::kAccountKey, email);
        storeToken(token);
    }
};
