#pragma once

#include "core/di/service_locator.h"
#include "core/error/result.h"
#include "core/network/http_types.h"
#include "core/services/app_logger.h"

#include <QCoroTask>
#include <functional>

// The message shown for a transport error, in the user's language (TransportErrorMapper).
QString mapTransportErrorToMessage(const TransportError& error);
// The body's "error_code" when it is a non-empty text.
std::optional<QString> errorCodeFromBody(const QByteArray& body);
// The failure of a transport error, as every repository reports it.
Failure failureFromTransportError(const TransportError& error);

inline const QString kUnexpectedError = QStringLiteral("Unexpected error occurred");

// Runs one server call and turns every failure into a Failure: nothing escapes, nothing is retried.
template <typename T> QCoro::Task<Result<T>> makeRequest(std::function<QCoro::Task<T>()> call) {
    std::shared_ptr<IAppLogger> logger;
    if (sl().isRegistered<IAppLogger>())
        logger = sl().get<IAppLogger>();
    try {
        if constexpr (std::is_void_v<T>) {
            co_await call();
            co_return Result<void>();
        } else {
            T value = co_await call();
            co_return Result<T>(std::move(value));
        }
    } catch (const TransportError& error) {
        if (logger)
            logger->exception(error.message(), {}, QStringLiteral("TransportError: ") + error.message());
        co_return Result<T>(failureFromTransportError(error));
    } catch (const std::exception& error) {
        if (logger)
            logger->exception(QString::fromUtf8(error.what()), {}, kUnexpectedError);
    } catch (...) {
        if (logger)
            logger->exception(QStringLiteral("unknown error"), {}, kUnexpectedError);
    }
    co_return Result<T>(Failure::withMessage(kUnexpectedError));
}
