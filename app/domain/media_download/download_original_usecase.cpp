/*
 * Turns the download service's outcome into the viewer's Result, mapping the failure reason to a
 * status code and treating an escaped exception as a plain failure.
 */
#include "domain/media_download/download_original_usecase.h"

Failure DownloadOriginalUsecase::failureFor(MediaDownloadFailureReason reason) {
    Failure failure = Failure::withMessage(QString());
    switch (reason) {
    case MediaDownloadFailureReason::permissionDenied:
        failure.statusCode = kPermissionDenied;
        break;
    case MediaDownloadFailureReason::unsupported:
        failure.statusCode = kUnsupported;
        break;
    case MediaDownloadFailureReason::cancelled:
        failure.statusCode = kCancelled;
        break;
    // Leaves the status unset, which is how callers tell a general failure from the three coded
    // ones.
    case MediaDownloadFailureReason::failed:
        break;
    }
    return failure;
}

QCoro::Task<Result<void>> DownloadOriginalUsecase::operator()(MediaFilePtr file) {
    auto service = m_service;
    // Starts as a failure, since an empty outcome means success: a null file skips the service and
    // must not be reported as saved.
    MediaDownloadOutcome outcome = MediaDownloadException{};
    // The viewer waits for an answer: nothing the service lets slip may end the call without one.
    try {
        if (file) {
            auto saving = service->saveOriginalToGallery(file);
            outcome = co_await saving;
        }
    } catch (...) {
        // Replaces whatever was there, so an exception ends with the reason failed.
        outcome = MediaDownloadException{};
    }
    if (!outcome)
        co_return Result<void>();
    co_return Result<void>(failureFor(outcome->reason));
}
