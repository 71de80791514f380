/*
 * Carries the move and copy flows between QML and C++: script lists, maps and a callback are
 * turned into typed files and options, and the flow's result goes back as a map. Both singletons
 * start through one shared template, which builds the dependencies with a fresh presenter for each
 * run, waits for the flow and then calls the script back. Meanwhile the flow reaches the screen
 * through that presenter. An absent album or name travels towards QML as 0 or an empty string and
 * becomes an empty optional again on the way in.
 */
#include "presentation/move_media/media_transfer_qml.h"

#include "core/design/qml_popup.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>

#include <exception>

Q_LOGGING_CATEGORY(lcMediaTransfer, "quillane.media.transfer")

namespace {
const QUrl kSheet(QStringLiteral("qrc:/Quillane/presentation/move_media/MoveMediaSheetWidget.qml"));
const QUrl kLoader(QStringLiteral("qrc:/Quillane/presentation/albums/AlbumsBlockingLoaderWidget.qml"));

// Run supplies both the call into a flow and a static toVariantOf for its result, so one body
// serves move and copy.
template <typename Entity, typename Run>
void startFlow(QQuickItem* context, const QVariantList& files, const QVariantMap& options, QJSValue done,
               Run run) {
    // The pointer turns null when the item is destroyed, which is how the code after the wait
    // learns that the view has gone.
    QPointer<QQuickItem> view(context);
    auto deps = MediaTransferDeps::fromLocator(std::make_shared<QmlMediaTransferPresenter>());
    // The lambda captures nothing on purpose: a coroutine's parameters live in its own frame,
    // while captures live in the lambda object, which is gone once startFlow returns with the flow
    // still waiting.
    auto flow = [](QPointer<QQuickItem> view, QList<MediaTransferFile> files, MediaTransferOptions options,
                   MediaTransferDeps deps, QJSValue done, Run run) -> QCoro::Task<void> {
        std::optional<Entity> result;
        // A failure leaves result empty, so the script still gets its callback, with undefined,
        // just as after a dismissed sheet.
        try {
            auto task = run(view.data(), std::move(files), std::move(options), std::move(deps));
            result = co_await task;
        } catch (const std::exception& e) {
            qCWarning(lcMediaTransfer) << "the transfer stopped:" << e.what();
        } catch (...) {
            qCWarning(lcMediaTransfer) << "the transfer stopped";
        }
        // Looked up after the wait and through the guarded view, since the view may have been
        // destroyed meanwhile; without an engine no value can be converted and done is not called.
        QJSEngine* engine = view ? qjsEngine(view.data()) : nullptr;
        if (!engine || !done.isCallable())
            co_return;
        QJSValue value(QJSValue::UndefinedValue);
        if (result)
            value = engine->toScriptValue(decltype(run)::toVariantOf(*result));
        done.call({value});
    };
    // The result has already been delivered inside the coroutine, so nothing is left for the
    // continuation to do.
    QCoro::connect(flow(view, mediaTransferFilesFrom(files), mediaTransferOptionsFrom(options), std::move(deps),
                        std::move(done), run),
                   context, [] {});
}
} // namespace

// Both forms may be mixed: [5, {id: 7, albumId: 3}] gives file 5 without an album and file 7 in
// album 3. Entries are not dropped: one without a readable id stays in the list with id 0.
QList<MediaTransferFile> mediaTransferFilesFrom(const QVariantList& files) {
    QList<MediaTransferFile> list;
    for (const QVariant& value : files) {
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            MediaTransferFile file{map.value(QStringLiteral("id")).toLongLong(), std::nullopt};
            // A missing key reads as 0, so an absent, zero or negative album all end up as none.
            const qint64 album = map.value(QStringLiteral("albumId")).toLongLong();
            if (album > 0)
                file.albumId = album;
            list.append(file);
        } else {
            list.append({value.toLongLong(), std::nullopt});
        }
    }
    return list;
}

// Writes 0 for a file without an album, which mediaTransferFilesFrom reads back as none. The
// pointers are dereferenced unchecked, so the list must hold no null.
QVariantList mediaTransferVariants(const MediaFileList& files) {
    QVariantList list;
    for (const MediaFilePtr& file : files)
        list.append(QVariantMap{{QStringLiteral("id"), file->id},
                                {QStringLiteral("albumId"), file->albumId.value_or(0)}});
    return list;
}

// An empty name counts as absent: { sourceAlbumId: 12, sourceAlbumName: "" } gives album 12 with
// no name, not album 12 with a blank one.
MediaTransferOptions mediaTransferOptionsFrom(const QVariantMap& options) {
    MediaTransferOptions out;
    const qint64 source = options.value(QStringLiteral("sourceAlbumId")).toLongLong();
    if (source > 0)
        out.sourceAlbumId = source;
    const QString name = options.value(QStringLiteral("sourceAlbumName")).toString();
    if (!name.isEmpty())
        out.sourceAlbumName = name;
    return out;
}

QCoro::Task<std::optional<MoveMediaTarget>> QmlMediaTransferPresenter::chooseTarget(QObject* context,
                                                                                    MoveMediaSheetRequest request) {
    auto* view = qobject_cast<QQuickItem*>(context);
    // The sheet cubit's setters of the same names take plain values and read an id of 0 as none
    // again.
    QVariantMap properties{{QStringLiteral("sourceAlbumId"), request.sourceAlbumId.value_or(0)},
                           {QStringLiteral("itemCount"), request.itemCount},
                           {QStringLiteral("sourceAlbumName"), request.sourceAlbumName.value_or(QString())},
                           {QStringLiteral("copy"), request.copy},
                           {QStringLiteral("sourceFamilyId"), request.sourceFamilyId.value_or(0)}};
    auto sheet = showQmlSheet(view, kSheet, properties);
    const QVariant answer = co_await sheet;
    // The exact type is compared because value() would turn any other answer, such as an invalid
    // variant, into a default-constructed target that looks like a choice.
    if (answer.metaType() != QMetaType::fromType<MoveMediaTarget>())
        co_return std::nullopt;
    co_return std::optional<MoveMediaTarget>(answer.value<MoveMediaTarget>());
}

void QmlMediaTransferPresenter::showLoader(QObject* context) {
    // There is one slot for the popup; overwriting it while a loader is open would leave that
    // loader with nobody to close it.
    hideLoader();
    m_loader = createQmlPopup(qobject_cast<QQuickItem*>(context), kLoader);
    if (m_loader)
        QMetaObject::invokeMethod(m_loader.data(), "open");
}

// May be called repeatedly or without a loader. The pointer is also null when the popup was
// destroyed from elsewhere.
void QmlMediaTransferPresenter::hideLoader() {
    if (!m_loader)
        return;
    QMetaObject::invokeMethod(m_loader.data(), "close");
    // Deletion waits for the event loop, but the slot is emptied at once, so a following
    // showLoader starts afresh.
    m_loader->deleteLater();
    m_loader = nullptr;
}

void QmlMediaTransferPresenter::showNotice(const QString& text) {
    sl().get<ISnackbarService>()->showSnackbar(text);
}

namespace {
struct RunMove {
    auto operator()(QObject* view, QList<MediaTransferFile> files, MediaTransferOptions options,
                    MediaTransferDeps deps) const {
        return MoveMediaFlow::run(view, std::move(files), std::move(options), std::move(deps));
    }
    static QVariantMap toVariantOf(const MediaMoveBetweenResultEntity& r) { return MoveMediaFlowQml::toVariant(r); }
};
struct RunCopy {
    auto operator()(QObject* view, QList<MediaTransferFile> files, MediaTransferOptions options,
                    MediaTransferDeps deps) const {
        return CopyMediaFlow::run(view, std::move(files), std::move(options), std::move(deps));
    }
    static QVariantMap toVariantOf(const MediaCopyBetweenResultEntity& r) { return CopyMediaFlowQml::toVariant(r); }
};

QVariantList idsVariant(const QList<qint64>& ids) {
    QVariantList list;
    for (const qint64 id : ids)
        list.append(id);
    return list;
}
} // namespace

// Returns while the flow may still be running; done is copied on the way, as the reference does
// not outlast this call.
void MoveMediaFlowQml::start(QQuickItem* context, const QVariantList& files, const QVariantMap& options,
                             const QJSValue& done) {
    startFlow<MediaMoveBetweenResultEntity>(context, files, options, done, RunMove{});
}

QVariantMap MoveMediaFlowQml::toVariant(const MediaMoveBetweenResultEntity& result) {
    QVariantList items;
    for (const auto& item : result.items)
        items.append(QVariantMap{{QStringLiteral("mediaId"), item.mediaId}, {QStringLiteral("status"), item.status}});
    return {{QStringLiteral("moved"), result.moved},
            {QStringLiteral("movedIds"), idsVariant(result.movedIds())},
            {QStringLiteral("leftContextIds"), idsVariant(result.leftContextIds())},
            {QStringLiteral("items"), items}};
}

void CopyMediaFlowQml::start(QQuickItem* context, const QVariantList& files, const QVariantMap& options,
                             const QJSValue& done) {
    startFlow<MediaCopyBetweenResultEntity>(context, files, options, done, RunCopy{});
}

// Unlike a move's items, these carry no media id, so a script can tell the outcomes apart but not
// match them to files by id.
QVariantMap CopyMediaFlowQml::toVariant(const MediaCopyBetweenResultEntity& result) {
    QVariantList items;
    for (const auto& item : result.items)
        items.append(QVariantMap{{QStringLiteral("status"), item.status}});
    return {{QStringLiteral("landed"), result.landed()}, {QStringLiteral("items"), items}};
}
