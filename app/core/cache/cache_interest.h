#pragma once

#include <memory>

// Who still wants a requested file: a request whose every asker has gone is dropped before its
// download starts. Without an owner the request is always wanted.
struct CacheInterest {
    std::weak_ptr<void> owner;
    bool bound = false;
    static CacheInterest of(const std::shared_ptr<void>& owner) { return {owner, bool(owner)}; }
    bool gone() const { return bound && owner.expired(); }
};
