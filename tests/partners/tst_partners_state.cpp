// The state holders of the partner screens: the partners list (the newest load wins, closing
// access), the partner feed (paging, its end, the column rule, the viewer's files, a failed next
// page) and the share editor (confirmation rule, derived changes, photos paging, a save after a
// failed one) with the one row model of both lists.
#include "async_test.h"
#include "partners_fixture.h"
#include "partners_pages.h"
#include "scripted_http_client.h"

#include "core/services/snackbar_service.h"
#include "presentation/global_gallery/gallery_list_model.h"
#include "presentation/partner_gallery/partner_gallery_bloc.h"
#include "presentation/partner_share_editor/partner_share_editor_cubit.h"
#include "presentation/partners/partners_bloc.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using PartnersPages::Day;

namespace {
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown.append(message); }
};

QJsonObject partnersBody(const QStringList& sharingNames) {
    QJsonArray sharing;
    qint64 id = 10;
    for (const QString& name : sharingNames)
        sharing.append(QJsonObject{{"receiver_id", id++}, {"username", name}, {"email", name + "@example.com"}});
    return {{"sharing", sharing}, {"receiving", QJsonArray{}}};
}

QStringList namesOf(const QList<PartnerEntity>& partners) {
    QStringList names;
    for (const PartnerEntity& p : partners)
        names.append(p.userName);
    return names;
}

// "D5(7) R3 R3 R1*" as in the gallery list's suite: headers with totals, rows with their size.
QString shape(const QList<GalleryListItem>& items) {
    QStringList out;
    for (const auto& i : items) {
        switch (i.kind) {
        case GalleryListItem::Kind::yearHeader:
            out << QStringLiteral("Y%1").arg(i.year);
            break;
        case GalleryListItem::Kind::monthHeader:
            out << QStringLiteral("M%1").arg(i.month);
            break;
        case GalleryListItem::Kind::dayHeader:
            out << QStringLiteral("D%1(%2)").arg(i.day).arg(i.dayFiles.size());
            break;
        case GalleryListItem::Kind::media:
            out << QStringLiteral("R%1%2").arg(i.count).arg(i.isLastRow ? "*" : "");
            break;
        case GalleryListItem::Kind::undatedHeader:
            out << QStringLiteral("U");
            break;
        }
    }
    return out.join(u' ');
}
} // namespace

class TestPartnersState : public QObject {
    Q_OBJECT

    // The feed over a scripted client: pages of partner 7 in the order given.
    struct Feed {
        std::shared_ptr<ScriptedHttpClient> client = std::make_shared<ScriptedHttpClient>();
        std::shared_ptr<RecordingSnackbar> notices = std::make_shared<RecordingSnackbar>();
        QList<std::pair<MediaFileList, int>> opened;
        std::unique_ptr<PartnerGalleryBloc> bloc;
        Feed() {
            auto repository = std::make_shared<PartnersRepositoryImpl>(
                std::make_shared<PartnersApi>(client, QStringLiteral("https://photos.example/api")));
            PartnerGalleryBlocDeps deps;
            deps.fetch = std::make_shared<FetchPartnerGalleryUsecase>(repository);
            deps.snackbar = notices;
            deps.openViewer = [this](MediaFileList files, int index) { opened.append({files, index}); };
            bloc = std::make_unique<PartnerGalleryBloc>(deps);
        }
        void page(const QJsonObject& json, int status = 200) {
            client->onJson("POST", "/api/partners/7/gallery", json, status);
        }
        int pagesAsked() const { return client->count("POST", "/api/partners/7/gallery"); }
        QList<int> pageNumbers() const {
            QList<int> numbers;
            for (const HttpRequest& r : client->requests)
                numbers.append(r.json->toObject().value("page").toInt());
            return numbers;
        }
        void start() { await(bloc->handleStarted(7)); }
        void next() { await(bloc->handleLoadNextPage()); }
    };

    std::unique_ptr<PartnersFixture> f;
    std::unique_ptr<PartnerShareEditorCubit> editor(qint64 partnerId) {
        PartnerShareEditorDeps deps;
        deps.getShares = f->partnersUsecase<GetPartnerSharesUsecase>();
        deps.fetchAlbums = std::make_shared<FetchAlbumsUsecase>(f->albums);
        deps.fetchGallery = std::make_shared<FetchGlobalGalleryUsecase>(f->gallery);
        deps.update = f->partnersUsecase<UpdatePartnerSharesUsecase>();
        return std::make_unique<PartnerShareEditorCubit>(partnerId, deps);
    }
    // Ana's editor for bo, loaded, with the relation ana → bo holding these.
    std::unique_ptr<PartnerShareEditorCubit> loadedEditor(const QList<qint64>& albums, const QList<qint64>& media) {
        StandinPartnerRelation& relation = f->relations().add(f->anaId, f->boId);
        relation.albumIds = albums;
        relation.mediaIds = media;
        auto cubit = editor(f->boId);
        await(cubit->handleLoad());
        return cubit;
    }

private slots:
    void cleanup() { f.reset(); }

    // After an add, a second load starts while the first still waits: the first answer, older,
    // arrives last and changes nothing.
    void slowFirstListAnswer() {
        auto client = std::make_shared<ScriptedHttpClient>();
        client->onJson("GET", "/api/partners", partnersBody({"before"}), 200, 1);
        client->onJson("GET", "/api/partners", partnersBody({"before", "added"}));
        auto repository = std::make_shared<PartnersRepositoryImpl>(
            std::make_shared<PartnersApi>(client, QStringLiteral("https://photos.example/api")));
        PartnersBloc bloc(PartnersBlocDeps{std::make_shared<GetPartnersUsecase>(repository),
                                           std::make_shared<DeletePartnerUsecase>(repository), nullptr});
        bloc.start();
        await(bloc.handleLoad());
        QCOMPARE(namesOf(bloc.state().sharing), (QStringList{"before", "added"}));
        QCOMPARE(bloc.state().status, PartnersStatus::loaded);
        QSignalSpy changes(&bloc, &PartnersBloc::stateChanged);
        client->open(1);
        QTRY_COMPARE(client->log.size(), 2);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(namesOf(bloc.state().sharing), (QStringList{"before", "added"}));
        QCOMPARE(changes.count(), 0);
    }

    // Closing access removes the partner from "Sharing" only; each outcome is one more notice, the
    // same text twice included.
    void closeAccess() {
        f = std::make_unique<PartnersFixture>();
        f->relations().add(f->anaId, f->boId);
        f->relations().add(f->boId, f->anaId);
        PartnersBloc bloc(PartnersBlocDeps{f->partnersUsecase<GetPartnersUsecase>(),
                                           f->partnersUsecase<DeletePartnerUsecase>(), nullptr});
        await(bloc.handleLoad());
        QCOMPARE(bloc.state().sharing.size(), 1);
        QCOMPARE(bloc.state().receiving.size(), 1);
        await(bloc.handleDelete(f->boId, "closed", "failed"));
        QVERIFY(bloc.state().sharing.isEmpty());
        QCOMPARE(bloc.state().receiving.size(), 1);
        QCOMPARE(bloc.toastMessage(), QStringLiteral("closed"));
        QCOMPARE(bloc.toastCounter(), 1);
        // No relation left to end: the server refuses, twice.
        await(bloc.handleDelete(f->boId, "closed", "failed"));
        await(bloc.handleDelete(f->boId, "closed", "failed"));
        QCOMPARE(bloc.toastMessage(), QStringLiteral("failed"));
        QCOMPARE(bloc.toastCounter(), 3);
        QCOMPARE(bloc.state().receiving.size(), 1);
    }

    void feedEnd_data() {
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<bool>("hasItems");
        QTest::newRow("no year groups") << PartnersPages::page({}, 1, 3) << false;
        QTest::newRow("page 1 of 1") << PartnersPages::page({Day{2024, 3, 5, 1, 4}}, 1, 1) << true;
    }
    void feedEnd() {
        QFETCH(QJsonObject, first);
        QFETCH(bool, hasItems);
        Feed feed;
        feed.page(first);
        feed.start();
        QCOMPARE(feed.bloc->statusName(), QStringLiteral("loaded"));
        QCOMPARE(feed.bloc->hasItems(), hasItems);
        QVERIFY(feed.bloc->hasReachedMax());
        feed.next();
        QCOMPARE(feed.pagesAsked(), 1);
        // 100 a page, page 1.
        QCOMPARE(feed.client->requests.first().json->toObject(), (QJsonObject{{"page", 1}, {"per_page", 100}, {"type", 0}}));
    }

    void feedFirstPageFails() {
        Feed feed;
        feed.page(QJsonObject{{"error_code", "FORBIDDEN"}}, 403);
        feed.start();
        QCOMPARE(feed.bloc->statusName(), QStringLiteral("failure"));
        QVERIFY(!feed.bloc->errorMessage().isEmpty());
        feed.next();
        QCOMPARE(feed.pagesAsked(), 1);
    }

    // Page 2 brings more of page 1's last day: they join that day under its one header, and the
    // rows are inserted, never reset.
    void feedNextPageJoinsTheDay() {
        Feed feed;
        feed.page(PartnersPages::page({Day{2024, 3, 6, 1, 2}, Day{2024, 3, 5, 3, 3}}, 1, 2));
        feed.page(PartnersPages::page({Day{2024, 3, 5, 6, 2}, Day{2024, 2, 1, 8, 1}}, 2, 2));
        GalleryListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(4);
        model.setSource(feed.bloc.get());
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
        feed.start();
        QCOMPARE(shape(model.items()), QStringLiteral("Y2024 M3 D6(2) R2* D5(3) R3*"));
        feed.next();
        QCOMPARE(feed.pageNumbers(), (QList<int>{1, 2}));
        QCOMPARE(shape(model.items()), QStringLiteral("Y2024 M3 D6(2) R2* D5(5) R4 R1* M2 D1(1) R1*"));
        QCOMPARE(resets.count(), 0);
        QVERIFY(feed.bloc->hasReachedMax());
        QVERIFY(!feed.bloc->nextPageLoading());
    }

    // A failed next page: one notice, the list as it was, and the next try asks for the same page.
    void feedNextPageFails() {
        Feed feed;
        feed.page(PartnersPages::page({Day{2024, 3, 5, 1, 3}}, 1, 4));
        feed.page(QJsonObject{}, 500);
        feed.start();
        const GalleryTree before = feed.bloc->galleryTree();
        feed.next();
        QCOMPARE(feed.notices->shown.size(), 1);
        QVERIFY(feed.bloc->galleryTree().isSharedWith(before));
        QVERIFY(!feed.bloc->nextPageLoading());
        QCOMPARE(feed.bloc->statusName(), QStringLiteral("loaded"));
        feed.next();
        QCOMPARE(feed.pageNumbers(), (QList<int>{1, 2, 2}));
    }

    // At most one next page under way.
    void feedOneNextPageAtATime() {
        Feed feed;
        feed.page(PartnersPages::page({Day{2024, 3, 5, 1, 3}}, 1, 4));
        feed.client->onJson("POST", "/api/partners/7/gallery", PartnersPages::page({Day{2024, 3, 4, 9, 1}}, 2, 4), 200, 1);
        feed.start();
        feed.bloc->loadNextPage();
        QVERIFY(feed.bloc->nextPageLoading());
        feed.bloc->loadNextPage();
        feed.bloc->loadNextPage();
        feed.client->open(1);
        QTRY_VERIFY(!feed.bloc->nextPageLoading());
        QCOMPARE(feed.pageNumbers(), (QList<int>{1, 2}));
    }

    // The ninth file of a day of nine at 4 columns stands alone in the third row and opens the
    // viewer over the day's nine files at position 9.
    void feedTileOpensItsDay() {
        Feed feed;
        feed.page(PartnersPages::page({Day{2024, 3, 6, 1, 2}, Day{2024, 3, 5, 11, 9}}, 1, 1));
        GalleryListModel model;
        model.setColumns(4);
        model.setSource(feed.bloc.get());
        feed.start();
        QCOMPARE(shape(model.items()), QStringLiteral("Y2024 M3 D6(2) R2* D5(9) R4 R4 R1*"));
        model.openViewer(7, 0);
        QCOMPARE(feed.opened.size(), 1);
        QCOMPARE(feed.opened.first().first.size(), 9);
        QCOMPARE(feed.opened.first().second, 8);
        QCOMPARE(feed.opened.first().first.at(8)->id, 19);
    }

    void columns_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("300 px") << 300.0 << 3;
        QTest::newRow("700 px") << 700.0 << 4;
        QTest::newRow("2000 px") << 2000.0 << 8;
    }
    void columns() {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(GalleryListModel::resolveColumnCount(width), columns);
    }

    // The editor's photos: days only, rows of exactly three.
    void editorRows_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("7 files: 3, 3 and 1 with two empty squares") << 7 << "D5(7) R3 R3 R1*";
        QTest::newRow("3 files: one full row") << 3 << "D5(3) R3*";
    }
    void editorRows() {
        QFETCH(int, files);
        QFETCH(QString, expected);
        MediaFileList list;
        for (int i = 0; i < files; ++i) {
            auto file = std::make_shared<MediaFileEntity>();
            file->id = i + 1;
            list.append(file);
        }
        const GalleryTree tree{GalleryDataEntity{2024, files, {GalleryMonthEntity{3, files, {GalleryDayEntity{5, "2", files, list}}}}}};
        QCOMPARE(shape(buildGalleryFlatLayout(tree, 3, false)), expected);
    }

    // Deselecting an album the partner saw at load asks first (and until the user confirms it stays
    // selected); an album selected here and deselected again asks nothing and leaves no change.
    void editorAlbumConfirmation() {
        f = std::make_unique<PartnersFixture>();
        auto cubit = loadedEditor({f->tripId}, {});
        QCOMPARE(cubit->statusName(), QStringLiteral("ready"));
        QCOMPARE(cubit->state().albums.size(), 3); // the default album, Trip and Home
        QVERIFY(cubit->asksBeforeToggling(f->tripId));
        QVERIFY(cubit->state().selectedAlbumIds.contains(f->tripId));
        QVERIFY(!cubit->hasChanges());
        QVERIFY(!cubit->asksBeforeToggling(f->homeId));
        cubit->toggleAlbum(f->homeId);
        QVERIFY(cubit->hasChanges());
        QVERIFY(!cubit->asksBeforeToggling(f->homeId));
        cubit->toggleAlbum(f->homeId);
        QVERIFY(!cubit->hasChanges());
        QCOMPARE(cubit->selectedAlbumCount(), 1);
        QVERIFY(!cubit->emptySelection());
    }

    // Shared photos on pages not loaded yet count and stay selected; a further page that brings more
    // of a shown day appends them to it; the photos are selected as the model shows them.
    void editorPhotos() {
        f = std::make_unique<PartnersFixture>();
        const qint64 unloaded = f->anaMedia(150);
        auto cubit = loadedEditor({}, {unloaded});
        QCOMPARE(cubit->selectedPhotoCount(), 1);
        GalleryListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(3);
        model.setYearAndMonthHeaders(false);
        model.setSource(cubit.get());
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
        const auto daySizes = [&model] {
            QList<qsizetype> sizes;
            for (const GalleryListItem& item : model.items())
                if (item.kind == GalleryListItem::Kind::dayHeader)
                    sizes.append(item.dayFiles.size());
            return sizes;
        };
        await(cubit->handleEnsurePhotosLoaded());
        QVERIFY(cubit->hasPhotos());
        // Page 1: 60 photos, seven a day: the ninth day has four of them.
        QCOMPARE(daySizes(), (QList<qsizetype>{7, 7, 7, 7, 7, 7, 7, 7, 4}));
        QCOMPARE(shape(model.items()).left(14), QStringLiteral("D30(7) R3 R3 R"));
        await(cubit->handleEnsurePhotosLoaded()); // only the first call asks
        cubit->togglePhoto(f->anaMedia(0));
        QCOMPARE(model.data(model.index(1), GalleryListModel::FilesRole).toList().first().toMap().value("selected"), true);
        await(cubit->handleLoadMorePhotos());
        const QList<qsizetype> after = daySizes();
        QCOMPARE(after.size(), 18);
        QCOMPARE(after.at(8), 7);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(cubit->selectedPhotoCount(), 2);
        QCOMPARE(cubit->state().mediaToAdd().inOrder(), (QList<qint64>{f->anaMedia(0)}));
        QVERIFY(cubit->state().mediaToRemove().isEmpty());
        QVERIFY(cubit->state().selectedMediaIds.contains(unloaded));
        QList<QJsonObject> gallery;
        for (const StandinRequest& r : f->server->requestsTo(QStringLiteral("/gallery/list")))
            gallery.append(QJsonDocument::fromJson(r.body).object());
        QCOMPARE(gallery, (QList<QJsonObject>{{{"page", 1}, {"per_page", 60}, {"type", 0}},
                                              {{"page", 2}, {"per_page", 60}, {"type", 0}}}));
    }

    // A save that fails after the server took its first step: the next save sends only the rest
    // (the server refuses an album it already shares).
    void editorSavesTheRest() {
        f = std::make_unique<PartnersFixture>();
        auto cubit = loadedEditor({}, {});
        cubit->toggleAlbum(f->tripId);
        cubit->togglePhoto(f->anaMedia(4));
        const QString files = QStringLiteral("/partners/%1/files").arg(f->boId);
        f->server->setFault(files, StandinFault{.status = 500, .times = 1, .method = "POST"});
        f->server->clearRequests();
        await(cubit->handleSave("Couldn't save"));
        QVERIFY(!cubit->saved());
        QCOMPARE(cubit->toastCounter(), 1);
        QCOMPARE(cubit->toastMessage(), QStringLiteral("Couldn't save"));
        QVERIFY(cubit->hasChanges());
        QVERIFY(cubit->state().selectedAlbumIds.contains(f->tripId));
        QCOMPARE(f->partnerRequests().size(), 2);
        f->server->clearRequests();
        await(cubit->handleSave("Couldn't save"));
        QCOMPARE(f->partnerRequests(), (QStringList{"POST " + files}));
        QVERIFY(cubit->saved());
        QCOMPARE(cubit->toastCounter(), 1);
        const StandinPartnerRelation* relation = f->relations().find(f->anaId, f->boId);
        QCOMPARE(relation->albumIds, (QList<qint64>{f->tripId}));
        QCOMPARE(relation->mediaIds, (QList<qint64>{f->anaMedia(4)}));
    }

    void editorSharesUnreadable() {
        f = std::make_unique<PartnersFixture>();
        auto cubit = editor(f->boId); // no relation: the shares answer 404
        await(cubit->handleLoad());
        QCOMPARE(cubit->statusName(), QStringLiteral("error"));
    }
};

QTEST_GUILESS_MAIN(TestPartnersState)
#include "tst_partners_state.moc"
