// quillane-standin: the stand-in server as a program, to try the application against.
//   quillane-standin [--port N] [--port-file PATH] [--seed] [--announce-update VERSION]
#include "standin_server.h"
#include "standin_update.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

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
    parser.addOption(portOption);
    parser.addOption(portFileOption);
    const QCommandLineOption announceOption(QStringLiteral("announce-update"),
                                            QStringLiteral("Offer this version for linux on every event stream."),
                                            QStringLiteral("VERSION"));
    parser.addOption(seedOption);
    parser.addOption(announceOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        QTextStream(stderr) << "invalid --port value\n";
        return 2;
    }

    StandinServer server;
    registerAllStandinRoutes(server);
    if (parser.isSet(seedOption))
        server.seed();
    if (!server.start(static_cast<quint16>(port))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    if (parser.isSet(portFileOption)) {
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
        standinAnnounceUpdateOnConnect(server, QStringLiteral("linux"), version,
                                       server.baseUrl().toString() +
                                           QStringLiteral("/downloads/quillane_%1_amd64.deb").arg(version));
    }
    QTextStream(stdout) << "quillane-standin listening on " << server.baseUrl().toString() << "\n";
    return app.exec();
}
