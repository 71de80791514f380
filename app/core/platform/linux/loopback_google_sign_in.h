#pragma once

#include "core/platform/google_sign_in.h"
#include "core/platform/url_opener.h"
#include "core/services/timer_scheduler.h"

#include <QUrl>

#include <functional>

// Where the browser sign-in goes; fixed when the program is built (development builds also read
// the same names from the environment, so that tests and trial runs use the stand-in).
struct LoopbackGoogleSettings {
    QUrl authorizationUrl;
    QUrl tokenUrl;
    QString desktopClientId;                 // empty: the client id the server lists for the provider
    QString clientSecret;                    // an installed program cannot keep it secret; never logged
    std::function<QString()> returnPageText; // what the browser shows once the sign-in came back
    qint64 timeoutMs = 5 * 60 * 1000;        // no answer within this time counts as cancelled

    static LoopbackGoogleSettings fromBuild();
};

// Google sign-in without a native kit: the authorisation code flow with PKCE in the system browser,
// redirected back to a listener on 127.0.0.1. "Sign out first" becomes the account choice the
// browser offers on every attempt (prompt=select_account).
class LoopbackGoogleSignIn : public IGoogleSignIn {
public:
    LoopbackGoogleSignIn(std::shared_ptr<IUrlOpener> opener, LoopbackGoogleSettings settings,
                         std::shared_ptr<ITimerScheduler> timers = {});
    std::unique_ptr<IGoogleSignInClient> createClient(GoogleSignInOptions options) override;

    // The "name" claim of an identity token, for display only (the server verifies the token).
    static std::optional<QString> nameClaim(const QString& idToken);
    // base64url without padding.
    static QString randomUrlSafe(int bytes);
    static QString s256Challenge(const QString& verifier);

private:
    std::shared_ptr<IUrlOpener> m_opener;
    LoopbackGoogleSettings m_settings;
    std::shared_ptr<ITimerScheduler> m_timers;
};
