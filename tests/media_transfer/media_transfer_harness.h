#pragma once

#include "standin_albums_harness.h"

#include "data/media/media_api.h"
#include "data/media/media_registrations.h"
#include "domain/albums/albums_usecases.h"
#include "domain/media/media_usecases.h"
#include "presentation/move_media/media_transfer_flow.h"
#include "standin_media_store.h"

// The albums harness with the media operations on it, a small library and a scripted presenter.
// Personal albums A (101, 102), B (103 to 106) and C (empty); family 7 (owned) with album F holding
// 201 and 202.
struct MediaTransferHarness : StandinAlbumsHarness {
    // The ids come from the server's store during setup, so tests use these fields and not fixed
    // numbers.
    qint64 albumA = 0;
    qint64 albumB = 0;
    qint64 albumC = 0;
    qint64 albumF = 0;

    MediaTransferHarness() {
        const QString baseUrl = server->baseUrl().toString();
        // The factory runs at the first lookup, after this constructor has returned, so it holds
        // its own copies of the client and the address.
        sl().registerLazySingleton<MediaApi>(
            [c = client, baseUrl](ServiceLocator&) { return std::make_shared<MediaApi>(c, baseUrl); });
        registerMediaRepositories(sl());
        registerMediaUsecases(sl());
        failRoles();
        addFamily(7, QStringLiteral("Clan"), QStringLiteral("owner"));

        auto& store = media();
        const qint64 personal = store.personalSpace(accountId);
        for (qint64 id = 101; id <= 106; ++id)
            store.addMedia(personal, record(id));
        // 203 is put into no album below, so the family space holds one file more than album F.
        for (qint64 id = 201; id <= 203; ++id)
            store.addMedia(StandinMediaStore::familySpace(7), record(id));
        albumA = albums().addPersonal(accountId, QStringLiteral("A")).id;
        albumB = albums().addPersonal(accountId, QStringLiteral("B")).id;
        albumC = albums().addPersonal(accountId, QStringLiteral("C")).id;
        albumF = albums().addFamily(7, QStringLiteral("F")).id;
        for (const qint64 id : {101, 102})
            store.addToAlbum(albumA, id);
        for (const qint64 id : {103, 104, 105, 106})
            store.addToAlbum(albumB, id);
        for (const qint64 id : {201, 202})
            store.addToAlbum(albumF, id);
        server->clearRequests();
    }

    static StandinMediaRecord record(qint64 id) {
        StandinMediaRecord r;
        r.id = id;
        // Each higher id is shot one day earlier, so 101 is newer than 102 and no two records
        // share a time.
        r.shotAtSecs = 1715342400 - id * 86400;
        r.sizeBytes = 1000;
        return r;
    }
    StandinMediaStore& media() { return server->state<StandinMediaStore>(); }
    // Reads the store directly, so looking into an album adds nothing to the request log.
    QList<qint64> inAlbum(qint64 albumId) { return media().albumMedia(albumId); }
};

// The sheet answers as scripted; the loader and the notices are recorded.
struct ScriptedTransferPresenter : MediaTransferPresenter {
    // Left unset, it stands for a sheet that was dismissed.
    std::optional<MoveMediaTarget> answer;
    std::function<void()> whileChoosing; // runs while the sheet is "open"
    QList<MoveMediaSheetRequest> sheets;
    int loaderShown = 0;
    int loaderHidden = 0;
    bool loaderUp = false;
    QStringList notices;
    QStringList events; // "sheet", "loader", "loader closed", "notice"

    QCoro::Task<std::optional<MoveMediaTarget>> chooseTarget(QObject*, MoveMediaSheetRequest request) override {
        sheets.append(request);
        events.append(QStringLiteral("sheet"));
        // Runs before the answer is handed back, so a test can destroy the caller while the flow
        // still waits for the choice.
        if (whileChoosing)
            whileChoosing();
        co_return std::optional<MoveMediaTarget>(answer);
    }
    void showLoader(QObject*) override {
        // The counter shows how often the loader came up, the flag whether it is still up.
        ++loaderShown;
        loaderUp = true;
        events.append(QStringLiteral("loader"));
    }
    void hideLoader() override {
        ++loaderHidden;
        loaderUp = false;
        events.append(QStringLiteral("loader closed"));
    }
    void showNotice(const QString& text) override {
        notices.append(text);
        events.append(QStringLiteral("notice"));
    }
};
