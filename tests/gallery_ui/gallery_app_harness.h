#pragma once

// The whole App started against a stand-in, signed in as a fresh account, with the gallery test
// window (GalleryViewWindow.qml) as its root view.
#include "async_test.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "presentation/global_gallery/global_gallery_bloc.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

struct GalleryAppHarness {
    TestPlatform platform;
    PlatformRegistry registry;
    QQmlApplicationEngine engine;
    qint64 accountId = 0;

    // windowQml: the path of GalleryViewWindow.qml. False when the App shows no window.
    bool start(StandinServer& server, const QString& username, const QString& email, const QString& windowQml) {
        auto& auth = server.state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(username, email, QStringLiteral("correct horse battery"));
        accountId = account.id;
        return start(server.baseUrl(), auth.issueToken(account.id), windowQml);
    }
    // Against a server elsewhere (another process), signed in with a token it issued.
    bool start(const QUrl& baseUrl, const QString& token, const QString& windowQml) {
        ApiSettings::overrideBaseUrlForTesting(baseUrl);
        platform.completeOnboarding();
        platform.storeToken(token);
        registry = platform.registry();
        Quillane::StartupOptions options;
        options.rootView = QUrl::fromLocalFile(windowQml);
        await(Quillane::startup(engine, registry, options));
        return window() != nullptr;
    }
    QQuickWindow* window() const {
        return engine.rootObjects().isEmpty() ? nullptr
                                              : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    }
    QQuickItem* galleryView() const {
        return window() ? window()->findChild<QQuickItem*>(QStringLiteral("galleryView")) : nullptr;
    }
    GlobalGalleryBloc* bloc() const {
        QQuickItem* view = galleryView();
        return view ? view->property("bloc").value<GlobalGalleryBloc*>() : nullptr;
    }
};
