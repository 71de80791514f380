#pragma once

#include <QString>
#include <QtGlobal>

// Put in front of the platform's message handler at start-up: drops the one known harmless error of
// the libmpv video back end ("Cannot add event after closing" while a player is torn down) and hands
// everything else to the handler that was installed before.
class ErrorFilter {
public:
    static void install();
    // True when the message is the known back-end error and the filter swallows it. The back end is
    // recognised by its logging category, which every build type keeps.
    static bool swallows(const QString& message, const char* category);
    // The logging category of the libmpv video back end (lcVideo).
    static constexpr const char* kVideoBackendCategory = "quillane.video";

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static QtMessageHandler s_previous;
};
