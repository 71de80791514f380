// Runs one upload pass of the engine on a database file against a server address, then exits.
// Usage: sync_engine_child <database file> <server URL>; the session token comes in
// QUILLANE_TEST_TOKEN so that it never shows in a process list.
#include "async_test.h"
#include "sync_engine_harness.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: sync_engine_child <database> <url>\n");
        return 2;
    }
    SyncEngineHarness harness(QString::fromLocal8Bit(argv[1]), QUrl(QString::fromLocal8Bit(argv[2])));
    await(harness.tokens->setAuthToken(qEnvironmentVariable("QUILLANE_TEST_TOKEN")));
    try {
        await(harness.engine->startManual());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pass failed: %s\n", e.what());
        return 1;
    }
    const UploadProgressEntity progress = harness.engine->currentProgress();
    std::printf("completed=%lld failed=%lld total=%lld\n", progress.completed, progress.failed,
                progress.total);
    return 0;
}
