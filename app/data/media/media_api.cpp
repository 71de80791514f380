#include "data/media/media_api.h"

QCoro::Task<MediaExifResponse> MediaApi::getExif(qint64 mediaId) {
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/media/") + QString::number(mediaId) + QStringLiteral("/exif");
    request.responseType = HttpResponseType::Json;
    const QJsonObject json = co_await sendForObject(std::move(request));
    co_return MediaExifResponse::fromJson(json);
}
