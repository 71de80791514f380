#include "core/error/error_filter.h"

QtMessageHandler ErrorFilter::s_previous = nullptr;

void ErrorFilter::install() { s_previous = qInstallMessageHandler(&ErrorFilter::handler); }

bool ErrorFilter::swallows(const QString& message, const char* sourceFile) {
    if (!message.contains(QLatin1String("Cannot add event after closing")))
        return false;
    return sourceFile && QString::fromUtf8(sourceFile).contains(QLatin1String(kVideoBackendUnit));
}

void ErrorFilter::handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (swallows(message, context.file))
        return;
    if (s_previous)
        s_previous(type, context, message);
}
