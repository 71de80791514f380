#pragma once

#include <functional>

// Runs the event loop until the condition holds; false when timeoutMs passed first.
bool waitFor(const std::function<bool()>& condition, int timeoutMs);
