#pragma once

#include "standin_server.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslServer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The stand-in's download site for application updates: its own TLS host on a second loopback port
// (a certificate made for the run), serving a Debian package (the build's own, as a site would) and
// its detached Ed25519 signature made with a key made for the run. A query in the address is kept
// but does not change what is served. The knobs script the faults a real site can have.
class StandinDownloadHost : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPackagePath = "/downloads/quillane_2.4.0_amd64.deb";

    struct Knobs {
        bool sendLength = true;       // false: no Content-Length, the connection closes at the end
        qint64 bytesPerSecond = 0;    // 0: as fast as the socket takes it
        qint64 closeAfterBytes = -1;  // the connection drops after this many body bytes
        QString redirectTo;           // the package's path answers 302 with this address
        bool wrongSignature = false;  // the ".sig" belongs to other bytes
        bool missingSignature = false; // the ".sig" answers 404
        bool notFound = false;        // every path answers 404
    };
    Knobs knobs;

    explicit StandinDownloadHost(QByteArray package, QObject* parent = nullptr);
    // The bytes of a package file; empty when it cannot be read.
    static QByteArray readPackage(const QString& path);
    ~StandinDownloadHost() override;

    // False when openssl could not make the certificate or the port could not be taken.
    bool start();
    // "https://127.0.0.1:<port><path>".
    QUrl url(const QString& path = QString::fromLatin1(kPackagePath)) const;
    const QSslCertificate& certificate() const { return m_certificate; }
    // The PEM public key that verifies the package's signature.
    const QByteArray& publicKeyPem() const { return m_publicKeyPem; }
    const QByteArray& package() const { return m_package; }
    // Paths asked for, with their query, in order.
    QStringList requestedPaths;

private:
    void onData(QSslSocket* socket);
    void answer(QSslSocket* socket, const QString& path);
    void writeBody(QSslSocket* socket, QByteArray body, bool closeAtEnd);

    QSslServer m_server;
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QByteArray m_publicKeyPem;
    QByteArray m_package;
    QByteArray m_signature;
    QByteArray m_otherSignature;
    QHash<QSslSocket*, QByteArray> m_buffers;
};

// Publishes {"type": "app_update", …} to every open event stream (empty texts are left out).
void standinAnnounceUpdate(StandinServer& server, const QString& platform, const QString& version,
                           const QString& url, const QString& storeUrl = {});
// Announces the update to each event stream as it connects, from now on.
void standinAnnounceUpdateOnConnect(StandinServer& server, const QString& platform, const QString& version,
                                    const QString& url, const QString& storeUrl = {});
