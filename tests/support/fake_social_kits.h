#pragma once

#include "core/platform/apple_sign_in.h"
#include "core/platform/google_sign_in.h"
#include "core/platform/url_opener.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

// The Apple kit as the real one behaves: its identity token carries the hash of the nonce it was
// given ("applekit:<e-mail>:<hash>", which the stand-in checks against the raw nonce).
class FakeAppleKit : public IAppleSignIn {
public:
    enum class Behaviour { Token, NoToken, Cancel, Fail };
    Behaviour behaviour = Behaviour::Token;
    QString email = QStringLiteral("apple.user@quillane.test");
    std::optional<QString> givenName;
    std::optional<QString> familyName;
    QList<AppleCredentialRequest> requests;

    bool isAvailable() const override { return true; }
    QCoro::Task<AppleCredential> requestCredential(AppleCredentialRequest request) override {
        requests.append(request);
        switch (behaviour) {
        case Behaviour::Cancel:
            throw AppleSignInCancelled();
        case Behaviour::Fail:
            throw std::runtime_error("the Apple kit failed");
        case Behaviour::NoToken:
            co_return AppleCredential{std::nullopt, givenName, familyName};
        case Behaviour::Token:
            break;
        }
        co_return AppleCredential{QStringLiteral("applekit:%1:%2").arg(email, request.nonce), givenName,
                                  familyName};
    }
};

// A Google kit that gives a scripted account, or nothing (cancelled).
class FakeGoogleSignIn : public IGoogleSignIn {
public:
    std::optional<GoogleAccount> account;
    QList<GoogleSignInOptions> clients;
    QStringList calls; // "signOut", "signIn" in order

    std::unique_ptr<IGoogleSignInClient> createClient(GoogleSignInOptions options) override {
        clients.append(options);
        return std::make_unique<Client>(this);
    }

private:
    struct Client : IGoogleSignInClient {
        explicit Client(FakeGoogleSignIn* owner)
            : owner(owner) {}
        FakeGoogleSignIn* owner;
        QCoro::Task<void> signOut() override {
            owner->calls << QStringLiteral("signOut");
            co_return;
        }
        QCoro::Task<std::optional<GoogleAccount>> signIn(std::shared_ptr<HttpCancelToken>) override {
            owner->calls << QStringLiteral("signIn");
            co_return std::optional<GoogleAccount>(owner->account);
        }
    };
};

// A browser for the loopback sign-in: fetches the authorisation address without following its
// redirect, then calls the address the provider redirected to, as a browser would.
class TestBrowser : public IUrlOpener {
public:
    QList<QUrl> opened;
    QList<int> loopbackStatuses; // the statuses the application's listener answered
    // Before the real redirect, a request with another state (an attacker's page, say).
    bool sendWrongStateFirst = false;
    // Open nothing: the user walks away from the browser.
    bool ignore = false;
    // The provider records another challenge than the application sent: its verifier will not match.
    bool tamperChallenge = false;
    // The user signs in at the provider but has not come back yet: the redirect waits in
    // heldRedirect until completeHeld() follows it.
    bool hold = false;
    QUrl heldRedirect;
    void completeHeld() { fetchLoopback(heldRedirect, {}); }

    bool open(const QUrl& url) override {
        if (!isOpenable(url))
            return false;
        opened.append(url);
        if (!ignore)
            QTimer::singleShot(0, m_network.get(), [this, url] { fetchAuthorisation(url); });
        return true;
    }

private:
    void fetchAuthorisation(QUrl url) {
        if (tamperChallenge) {
            QUrlQuery query(url.query());
            query.removeAllQueryItems(QStringLiteral("code_challenge"));
            query.addQueryItem(QStringLiteral("code_challenge"), QString(43, QLatin1Char('A')));
            url.setQuery(query);
        }
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = m_network->get(request);
        QObject::connect(reply, &QNetworkReply::finished, m_network.get(), [this, reply] {
            reply->deleteLater();
            const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"));
            if (!location.isValid() || location.isEmpty())
                return;
            if (hold) {
                heldRedirect = location;
                return;
            }
            if (sendWrongStateFirst) {
                QUrl forged = location;
                QUrlQuery query(forged.query());
                query.removeAllQueryItems(QStringLiteral("state"));
                query.addQueryItem(QStringLiteral("state"), QStringLiteral("forged"));
                forged.setQuery(query);
                fetchLoopback(forged, [this, location] { fetchLoopback(location, {}); });
                return;
            }
            fetchLoopback(location, {});
        });
    }
    void fetchLoopback(const QUrl& url, std::function<void()> then) {
        QNetworkReply* reply = m_network->get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, m_network.get(), [this, reply, then] {
            reply->deleteLater();
            loopbackStatuses.append(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
            if (then)
                then();
        });
    }

    std::unique_ptr<QNetworkAccessManager> m_network = std::make_unique<QNetworkAccessManager>();
};
