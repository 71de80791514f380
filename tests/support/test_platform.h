#pragma once

#include "fakes.h"

#include "core/platform/linux/quick_window_manager.h"
#include "core/platform/linux/unavailable_push_messaging.h"
#include "core/platform/platform_registry.h"

// A platform registry of fakes, as the runner would register the real services.
struct TestPlatform {
    std::shared_ptr<FakeSecureStore> secureStore = std::make_shared<FakeSecureStore>();
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<FakeConnectivityMonitor> connectivity = std::make_shared<FakeConnectivityMonitor>();
    std::shared_ptr<QuickWindowManager> windowManager = std::make_shared<QuickWindowManager>();

    PlatformRegistry registry() const {
        PlatformRegistry r;
        r.add<IConnectivityMonitor>(QStringLiteral("network connectivity monitor"), connectivity);
        r.add<IPushMessaging>(QStringLiteral("push messaging"), std::make_shared<UnavailablePushMessaging>());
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
};
