/*
 * Fetches a public link and maps the reply to entities, or gives back a reduced failure.
 * getShare() normalises the password and passes everything by value to fetch(), which runs the
 * request through makeRequest() and maps the reply with toEntity(). The same password goes into
 * the request and into the media addresses.
 */
#include "data/public_share/public_share_repository_impl.h"

#include "core/error/make_request.h"
#include "core/network/url_privacy.h"
#include "data/global_gallery/strict_json.h"

#include <cmath>

// The password is needed because the item addresses are requested separately later; an empty one
// means the link has none. A duration of 2.5 becomes 3, and one that is not finite becomes 0.
PublicShareEntity PublicShareRepositoryImpl::toEntity(const PublicShareResponse& response, const QString& password) {
    PublicShareEntity share;
    share.allowDownload = response.allowDownload;
    share.items.reserve(response.items.size());
    for (const PublicShareItem& item : response.items) {
        PublicShareItemEntity e;
        e.id = item.id;
        e.fileType = item.fileType;
        e.width = item.width;
        e.height = item.height;
        // std::llround rounds halves away from zero.
        e.durationSec = std::isfinite(item.durationSec) ? std::llround(item.durationSec) : 0;
        if (item.shotAt)
            e.shotAt = StrictJson::parseIsoDateTime(*item.shotAt);
        e.thumbUrl = UrlPrivacy::withPassword(item.thumbUrl.value_or(QString()), password);
        // A missing original leaves the entity's default, whereas a missing thumbnail goes through
        // withPassword() as an empty text.
        if (item.originalUrl)
            e.originalUrl = UrlPrivacy::withPassword(*item.originalUrl, password);
        share.items.append(std::move(e));
    }
    return share;
}

// A plain function handing on makeRequest's task: no temporary sits inside a co_await (GCC 12).
namespace {
// Parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once getShare() has returned.
QCoro::Task<Result<PublicShareEntity>> fetch(std::shared_ptr<PublicShareApi> api, QString publicId,
                                             std::optional<QString> password) {
    const QString sent = password.value_or(QString());
    auto call = [api, publicId, password]() -> QCoro::Task<PublicShareEntity> {
        const PublicShareResponse response = co_await api->getShare(publicId, password);
        co_return PublicShareRepositoryImpl::toEntity(response, password.value_or(QString()));
    };
    auto answer = makeRequest<PublicShareEntity>(call);
    Result<PublicShareEntity> result = co_await std::move(answer);
    if (result.ok())
        co_return result;
    // The link's own failure: the display message and the status only.
    const Failure& failure = result.failure();
    co_return Result<PublicShareEntity>(Failure{failure.message, failure.statusCode, {}, {}, {}, {}});
}
} // namespace

QCoro::Task<Result<PublicShareEntity>> PublicShareRepositoryImpl::getShare(QString publicId,
                                                                           std::optional<QString> password) {
    // An empty password is treated as none, so no password item is added to the request.
    if (password && password->isEmpty())
        password.reset();
    return fetch(m_api, std::move(publicId), std::move(password));
}
