#pragma once

#include <functional>
#include <vector>

// What each layer keeps in memory for the signed-in account and forgets when another account signs
// in. Every layer adds its own holders from its own registration, so no layer needs to know the
// holders of the layers above it.
class AccountMemoryResets {
public:
    void add(std::function<void()> reset) { m_resets.push_back(std::move(reset)); }
    void runAll() const {
        for (const auto& reset : m_resets)
            reset();
    }

private:
    std::vector<std::function<void()>> m_resets;
};
