/*
 * Holds the social sign-in state as a plain value that is replaced, not edited in place. copyWith
 * takes a set of optional changes and returns a new state in which every field left unset keeps
 * its value. Comparing whole states lets the cubit skip updates that change nothing.
 */
#pragma once

#include "domain/auth/social_entities.h"

#include <QList>

#include <optional>

enum class SocialAuthStatus { Idle, Authenticated, NeedsPassword, Error };

// The social section's state. Ticket, pending provider name and error message keep the value of the
// last outcome that set them; nonce grows with every reported outcome.
struct SocialAuthState {
    QList<SocialProviderEntity> providers;
    std::optional<QString> busyProviderCode;
    SocialAuthStatus status = SocialAuthStatus::Idle;
    QString errorMessage;
    std::optional<QString> ticket;
    std::optional<QString> pendingProviderName;
    int nonce = 0;

    // An unset optional means "keep", so it cannot also mean "empty". That is why the busy code
    // has a separate clearBusy flag, while ticket and pendingProviderName can be replaced here but
    // not cleared.
    struct Changes {
        std::optional<QList<SocialProviderEntity>> providers;
        std::optional<QString> busyProviderCode;
        std::optional<SocialAuthStatus> status;
        std::optional<QString> errorMessage;
        std::optional<QString> ticket;
        std::optional<QString> pendingProviderName;
        std::optional<int> nonce;
        bool clearBusy = false;
    };
    SocialAuthState copyWith(const Changes& c) const {
        SocialAuthState next = *this;
        if (c.providers)
            next.providers = *c.providers;
        // Clearing wins: with clearBusy and a busyProviderCode both given, the result has no busy
        // provider.
        if (c.clearBusy)
            next.busyProviderCode.reset();
        else if (c.busyProviderCode)
            next.busyProviderCode = c.busyProviderCode;
        if (c.status)
            next.status = *c.status;
        // An empty string that is set still counts as a change and blanks the message.
        if (c.errorMessage)
            next.errorMessage = *c.errorMessage;
        if (c.ticket)
            next.ticket = c.ticket;
        if (c.pendingProviderName)
            next.pendingProviderName = c.pendingProviderName;
        if (c.nonce)
            next.nonce = *c.nonce;
        return next;
    }
    bool operator==(const SocialAuthState&) const = default;
};
