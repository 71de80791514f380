#pragma once

// The signed-in application at the memories home under a display, against a fresh stand-in: an
// account with its families, personal media and the seeded memories, the music library's demo
// tracks, libmpv's audio player without output, and the notice host attached.
#include "../gallery_ui/gallery_app_harness.h"

#include "core/di/service_locator.h"
#include "core/platform/linux/mpv_audio_player.h"
#include "core/services/snackbar_service.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_memories.h"
#include "standin_memory_audio.h"

struct MemoriesAppSession {
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<GalleryAppHarness> app;
    qint64 accountId = 0;

    qint64 personal() { return server->state<StandinMediaStore>().personalSpace(accountId); }

    // `seed` (the server, the account's id) adds to the stand-in before the application starts;
    // null when something did not start.
    template <typename Seed>
    QQuickWindow* open(const QString& name, int personalMedia, Seed seed) {
        return open(name, personalMedia, seed, [](GalleryAppHarness&) {});
    }
    // `prepare` changes the application's platform before it starts.
    template <typename Seed, typename Prepare>
    QQuickWindow* open(const QString& name, int personalMedia, Seed seed, Prepare prepare) {
        server = std::make_unique<StandinServer>();
        registerAllStandinRoutes(*server);
        if (!server->start(0))
            return nullptr;
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(name, name + QStringLiteral("@quillane.test"),
                                                  QStringLiteral("correct horse battery"));
        accountId = account.id;
        server->state<StandinFamiliesStore>().seedFor(account.id);
        server->state<StandinMediaStore>().generate(personal(), personalMedia, QDate::currentDate(), 2, 5, true);
        standinSeedMemories(*server, account.id);
        server->state<StandinMemoryAudioStore>().demo();
        seed(*server, account.id);
        app = std::make_unique<GalleryAppHarness>();
        app->accountId = account.id;
        app->platform.markTutorialSeen();
        VideoPlayerOptions silent;
        silent.audioOutput = QStringLiteral("null");
        app->platform.audioPlayers = std::make_shared<MpvAudioPlayerFactory>(silent);
        prepare(*app);
        if (!app->start(server->baseUrl(), auth.issueToken(account.id),
                        QStringLiteral(MEMORIES_TEST_DIR "/MemoriesHomeWindow.qml")))
            return nullptr;
        QQuickWindow* window = app->window();
        sl().get<SnackbarServiceImpl>()->attachPresenter(window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        return window;
    }

    // After each test: the window, the application and the stand-in go, the locator is emptied.
    void close() {
        if (app)
            app->engine.clearComponentCache();
        app.reset();
        server.reset();
        sl().reset();
    }
};
