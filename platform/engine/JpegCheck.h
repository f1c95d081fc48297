#pragma once
#include <cstdint>
#include <span>

namespace engine {

// Huffman tables whose symbol counts add up to more than 256 have written past the tables of
// decoders that trusted them (stb_image before 2.28). Walks every marker segment of the file,
// between scans as well, and refuses such tables before any decoder sees them. Bytes that are not a JPEG
// pass: the decoder judges them itself.
bool JpegTablesAreSafe(std::span<const uint8_t> bytes);

}  // namespace engine
