#include "platform/engine/JpegCheck.h"

#include <cstddef>

namespace engine {

namespace {
// As the decoder reads: past the end of the data every byte is 0.
uint8_t At(std::span<const uint8_t> b, size_t i) {
    return i < b.size() ? b[i] : 0;
}

bool HuffmanSegmentIsSafe(std::span<const uint8_t> b, size_t start, long length) {
    size_t p = start;
    while (length > 0 && p < b.size()) {
        long symbols = 0;
        for (size_t i = 0; i < 16; ++i) symbols += At(b, p + 1 + i);
        if (symbols > 256) return false;
        p += 17 + static_cast<size_t>(symbols);
        length -= 17 + symbols;
    }
    return true;
}
}  // namespace

bool JpegTablesAreSafe(std::span<const uint8_t> b) {
    // The decoder skips fill bytes (0xFF) before the start marker too: anything that begins
    // with 0xFF may be taken for a JPEG.
    if (b.empty() || b[0] != 0xFF) return true;
    size_t i = 0;
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) {  // entropy-coded data
            ++i;
            continue;
        }
        const uint8_t m = b[i + 1];
        if (m == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (m == 0x00 || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) {  // no length field
            i += 2;
            continue;
        }
        if (m == 0xD9) return true;  // end of image
        const long length = (static_cast<long>(At(b, i + 2)) << 8) | At(b, i + 3);
        if (m == 0xC4 && !HuffmanSegmentIsSafe(b, i + 4, length - 2)) return false;
        i += 2 + static_cast<size_t>(length < 2 ? 2 : length);
    }
    return true;
}

}  // namespace engine
