// libFuzzer entry: every header operation over arbitrary bytes must end without a crash or an
// out-of-bounds read (run with AddressSanitizer).

#include "data/local_gallery/media_header_parser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    media_header::MemorySource source(data, size);
    (void)media_header::imageCaptureTime(source);
    (void)media_header::imageDimensions(source);
    (void)media_header::videoCreationSeconds(source);
    (void)media_header::videoDurationSeconds(source);
    // The EXIF block on its own, so that its reads are checked against the exact buffer.
    (void)media_header::exifDateTime(data, size);
    return 0;
}
