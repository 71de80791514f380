#pragma once

#include "core/network/http_types.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Google sign-in. A client is made for one attempt; its interactive sign-in gives the account, or
// nothing when the user cancelled, in the kit or through the cancel token (which ends the wait at
// once and refuses a late answer). Other problems are thrown.
struct GoogleSignInOptions {
    QStringList scopes;
    QString serverClientId; // the client the server accepts identity tokens for
};

struct GoogleAccount {
    std::optional<QString> idToken;
    std::optional<QString> displayName;
};

class IGoogleSignInClient {
public:
    virtual ~IGoogleSignInClient() = default;
    virtual QCoro::Task<void> signOut() = 0;
    virtual QCoro::Task<std::optional<GoogleAccount>> signIn(std::shared_ptr<HttpCancelToken> cancel = {}) = 0;
};

class IGoogleSignIn {
public:
    virtual ~IGoogleSignIn() = default;
    virtual std::unique_ptr<IGoogleSignInClient> createClient(GoogleSignInOptions options) = 0;
};
