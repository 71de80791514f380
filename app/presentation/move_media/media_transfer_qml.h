#pragma once

#include "presentation/move_media/media_transfer_flow.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// The window's sheet, loader and notice for the move and copy flows: the move media sheet over the
// calling view, the albums' blocking loader, and the application's notice.
class QmlMediaTransferPresenter : public MediaTransferPresenter {
public:
    QCoro::Task<std::optional<MoveMediaTarget>> chooseTarget(QObject* context, MoveMediaSheetRequest request) override;
    void showLoader(QObject* context) override;
    void hideLoader() override;
    void showNotice(const QString& text) override;

private:
    QPointer<QObject> m_loader;
};

// The chosen files as QML hands them: ids, or objects with "id" and "albumId" (absent or 0: none).
QList<MediaTransferFile> mediaTransferFilesFrom(const QVariantList& files);
// Files in that form, in their order.
QVariantList mediaTransferVariants(const MediaFileList& files);
MediaTransferOptions mediaTransferOptionsFrom(const QVariantMap& options);

// QML's way into the move flow:
//   MoveMediaFlow.start(view, files, { sourceAlbumId, sourceAlbumName }, function(result) { … })
// result is undefined, or { moved, movedIds, leftContextIds, items: [{ mediaId, status }] }. done is
// not called when the view went away meanwhile.
class MoveMediaFlowQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MoveMediaFlow)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void start(QQuickItem* context, const QVariantList& files, const QVariantMap& options,
                           const QJSValue& done);
    static QVariantMap toVariant(const MediaMoveBetweenResultEntity& result);
};

// QML's way into the copy flow; result is undefined, or { landed, items: [{ status }] }.
class CopyMediaFlowQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CopyMediaFlow)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void start(QQuickItem* context, const QVariantList& files, const QVariantMap& options,
                           const QJSValue& done);
    static QVariantMap toVariant(const MediaCopyBetweenResultEntity& result);
};
