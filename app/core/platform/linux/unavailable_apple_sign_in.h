#pragma once

#include "core/platform/apple_sign_in.h"

// This desktop has no Sign in with Apple.
class UnavailableAppleSignIn : public IAppleSignIn {
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<AppleCredential> requestCredential(AppleCredentialRequest) override {
        throw std::runtime_error("Sign in with Apple is not available on this platform");
        co_return AppleCredential{};
    }
};
