#pragma once

#include <QLoggingCategory>

// The logging category of the libmpv video back end; the error filter recognises the back end's
// messages by it (release builds carry no source file in a message).
Q_DECLARE_LOGGING_CATEGORY(lcVideo)
