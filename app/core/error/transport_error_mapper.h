#pragma once

#include "core/network/http_types.h"

#include <QString>

// Chooses the user's message for a transport error: by its kind, and for an error response by the
// body's "error_code" first, then by the HTTP status.
class TransportErrorMapper {
public:
    static QString mapTransportErrorToFailure(const TransportError& error);

    // The catalogue key for each step, exposed for the tests and for callers that map by hand.
    static QString keyForError(const TransportError& error);
    static QString keyForErrorCode(const QString& code); // a non-empty code
    static QString keyForStatus(std::optional<int> status);
};
