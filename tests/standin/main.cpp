// quillane-standin: the stand-in server as a program, to try the application against.
//   quillane-standin [--port N] [--port-file PATH] [--seed [--media N] [--years N]]
//                    [--announce-update VERSION]
#include "standin_media_pool.h"
#include "standin_server.h"
#include "standin_update.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <thread>

// Ends with 2 for a bad port, with 1 when it cannot listen or write the port file, and otherwise
// with the status of the event loop. All early returns come before the thread is started, so none
// of them leaves it unjoined.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillane-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in of the Quillane server on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                            QStringLiteral("Write the chosen port to this file."),
                                            QStringLiteral("PATH"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Fill the server with demo data."));
    const QCommandLineOption mediaOption(QStringLiteral("media"),
                                         QStringLiteral("Media of the demo library (default 100000)."),
                                         QStringLiteral("N"));
    const QCommandLineOption yearsOption(QStringLiteral("years"),
                                         QStringLiteral("Years the demo library spans (default 20)."),
                                         QStringLiteral("N"));
    parser.addOption(mediaOption);
    parser.addOption(yearsOption);
    parser.addOption(portOption);
    parser.addOption(portFileOption);
    const QCommandLineOption announceOption(QStringLiteral("announce-update"),
                                            QStringLiteral("Offer this version for linux on every event stream."),
                                            QStringLiteral("VERSION"));
    parser.addOption(seedOption);
    parser.addOption(announceOption);
    // Prints the help or an error and ends the program itself for --help or an unknown option, so
    // the code below sees only known ones.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // Text that is no number, or a negative one, fails the conversion; 70000 converts but is too
    // large. Without the limit the cast below would turn it into 4464 and listen there.
    if (!ok || port > 65535) {
        QTextStream(stderr) << "invalid --port value\n";
        return 2;
    }

    // The seed reads its sizes from the environment; the options win over it.
    if (parser.isSet(mediaOption))
        qputenv("QUILLANE_STANDIN_MEDIA", parser.value(mediaOption).toUtf8());
    // Has to happen before the seed runs; the text is passed on unchecked.
    if (parser.isSet(yearsOption))
        qputenv("QUILLANE_STANDIN_YEARS", parser.value(yearsOption).toUtf8());

    StandinServer server;
    registerAllStandinRoutes(server);
    // Seeded before listening, so the first client already finds the data.
    if (parser.isSet(seedOption))
        server.seed();
    if (!server.start(static_cast<quint16>(port))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    if (parser.isSet(portFileOption)) {
        // Written only once the server listens, so a script that waits for a complete line can
        // connect at once. With port 0 this is the port the system chose.
        QFile file(parser.value(portFileOption));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QByteArray::number(server.port()) + '\n') < 0) {
            QTextStream(stderr) << "cannot write the port file\n";
            return 1;
        }
    }
    if (parser.isSet(announceOption)) {
        // A plain-http address: the application refuses it and opens the download page.
        const QString version = parser.value(announceOption);
        // Needs the running server, as the address contains its port. Version 1.2.3 gives the file
        // name quillane_1.2.3_amd64.deb.
        standinAnnounceUpdateOnConnect(server, QStringLiteral("linux"), version,
                                       server.baseUrl().toString() +
                                           QStringLiteral("/downloads/quillane_%1_amd64.deb").arg(version));
    }
    // The temporary stream flushes when the statement ends, so the line is out before the event
    // loop starts, even into a pipe.
    QTextStream(stdout) << "quillane-standin listening on " << server.baseUrl().toString() << "\n";
    // The pool's files are made once (kept in the cache folder); until then a request waits for its file.
    StandinMediaPool& pool = server.state<StandinMediaPool>();
    QTextStream(stdout) << "media pool in " << pool.folder() << "\n";
    // On a thread of its own, so the event loop can answer requests meanwhile. The pool is held by
    // reference and belongs to the server, which outlives the thread because of the join.
    std::thread warm([&pool] { pool.warm(); });
    const int status = app.exec();
    // Destroying a thread that was not joined would end the program abruptly. Quitting early
    // therefore waits until the pool is done.
    warm.join();
    return status;
}
