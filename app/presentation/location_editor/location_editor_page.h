#pragma once

#include "domain/media/media_location_entity.h"
#include "presentation/location_editor/location_editor_bloc.h"
#include "presentation/media_viewer/media_viewer_flows.h"

#include <QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

// The two ways into the location editor: one modal dialog over the window of `context`, with its own
// state holder, answering the location the server saved, or nothing when it was left.
namespace LocationEditorPage {
// A photo of the viewer, opening on its known place.
QCoro::Task<std::optional<MediaLocationEntity>> show(QObject* context, LocationEditorRequest request);
// An album, opening on the default point.
QCoro::Task<std::optional<MediaLocationEntity>> showForAlbum(QObject* context, qint64 albumId, QString albumName);

// The save operations, each taking its use case from the locator at the moment of the save.
LocationSaveOperation mediaSaveOperation(qint64 mediaId);
LocationSaveOperation albumSaveOperation(qint64 albumId);

// The location as QML reads it: { lat, lon, city, country, countryCode } (absent texts left out).
QVariantMap toVariant(const MediaLocationEntity& location);
} // namespace LocationEditorPage

// QML's way in, as the singleton "LocationEditorPage":
//   LocationEditorPage.showForAlbum(view, albumId, albumName, function(location) { … })
// location is undefined, or the map of LocationEditorPage::toVariant. done is not called when the
// view went away meanwhile.
class LocationEditorPageQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LocationEditorPage)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void showForAlbum(QQuickItem* context, double albumId, const QString& albumName, const QJSValue& done);
};
