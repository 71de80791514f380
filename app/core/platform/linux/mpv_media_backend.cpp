#include "core/platform/linux/mpv_media_backend.h"

#include <clocale>
#include <mpv/client.h>

void MpvMediaBackend::initialize() {
    // libmpv refuses to create a player unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    m_initialized = mpv_client_api_version() > 0;
}
