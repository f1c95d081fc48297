#pragma once
#include <cstdint>
#include <span>

namespace engine {

// The packaged stb_image (2.27 and its Debian snapshot) trusts the symbol counts of a JPEG's
// Huffman tables: counts adding up to more than 256 write past its tables (stb issue 1289,
// fixed upstream in 2.28). Walks every marker segment of the file, between scans as well, and
// refuses such tables before the decoder sees them. Bytes that are not a JPEG pass: the
// decoder judges them itself.
bool JpegTablesAreSafe(std::span<const uint8_t> bytes);

}  // namespace engine
