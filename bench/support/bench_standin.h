#pragma once

// The stand-in as a child process of a benchmark, so that its memory and its work are not counted
// as the client's. A benchmark's main() first calls serveStandinIfAsked(): started by
// BenchStandin::start() the same program becomes the stand-in and never returns to the benchmark.
#include <QProcess>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

struct BenchStandinOptions {
    int media = 0;  // generated media of the account's personal space
    int years = 20; // spread over this many years up to today
    // A completed upload session's bytes are hashed again by the server unless this is off.
    bool verifyContent = true;
    // Clean-up suggestions among the account's photos, each with a 4000 × 3000 preview.
    int cleanupSuggestions = 0;
    // Media with a location, on top of `media`: most around the cities of the stand-in's places,
    // the rest anywhere on the map.
    int geotagged = 0;
    // A memory at the end of the personal feed ("Bench memory", with the demo's music): this many
    // photos of the pool, each a different file, then one 4 s clip when memoryVideo is set.
    int memoryPhotos = 0;
    bool memoryVideo = false;
};

// When the arguments ask for the stand-in: runs it until killed and answers the exit code.
std::optional<int> serveStandinIfAsked(int argc, char** argv);

// One running stand-in with a signed-up account ("bench@quillane.test").
class BenchStandin {
public:
    ~BenchStandin();
    bool start(const BenchStandinOptions& options, int timeoutMs = 120000);
    void stop();

    QUrl baseUrl() const { return m_base; }
    QString token() const { return m_token; }
    qint64 pid() const { return m_process ? m_process->processId() : 0; }

private:
    std::unique_ptr<QProcess> m_process;
    QUrl m_base;
    QString m_token;
};
