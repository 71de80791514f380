/*
 * Readies libmpv for use and remembers whether that worked; isInitialized() stays false until
 * initialize() has run.
 */
#pragma once

#include "core/platform/media_backend.h"

class MpvMediaBackend : public IMediaBackend {
public:
    void initialize() override;
    bool isInitialized() const override { return m_initialized; }
    QString videoPlayerName() const override { return QStringLiteral("libmpv"); }

private:
    bool m_initialized = false;
};
