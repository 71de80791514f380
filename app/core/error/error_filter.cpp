/*
 * Sits in front of the message handler that was active at install time, drops messages that match
 * both a fixed text and the video category, and passes the rest on.
 */
#include "core/error/error_filter.h"

QtMessageHandler ErrorFilter::s_previous = nullptr;

void ErrorFilter::install() {
    static bool installed = false;
    if (installed)
        return; // a second install would make the filter its own predecessor
    installed = true;
    s_previous = qInstallMessageHandler(&ErrorFilter::handler);
}

bool ErrorFilter::swallows(const QString& message, const char* category) {
    if (!message.contains(QLatin1String("Cannot add event after closing")))
        return false;
    // The category may be null, and qstrcmp compares the contents, not the pointers.
    return category && qstrcmp(category, kVideoBackendCategory) == 0;
}

void ErrorFilter::handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (swallows(message, context.category))
        return;
    if (s_previous)
        s_previous(type, context, message);
}
