#include "platform/engine/ImageDecoder.h"

// clang-format off
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t without including them
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// What a decoder may allocate beyond the output: 16 bytes a pixel covers 16-bit RGBA rows
// with their filter bytes and a JPEG's per-component and coefficient buffers.
size_t WorkingMemory(int w, int h) {
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 16 + (size_t{2} << 20);
}

bool WithinLimits(uint64_t w, uint64_t h, const ImageDecoder::Limits& limits) {
    if (w == 0 || h == 0 || w > static_cast<uint64_t>(limits.maxSide) ||
        h > static_cast<uint64_t>(limits.maxSide))
        return false;
    return static_cast<int64_t>(w * h) <= limits.maxPixels;
}

// ---------------------------------------------------------------- PNG

struct PngSource {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    // What libpng may allocate at once: a chunk may claim 2 GiB, and libpng allocates what an
    // ancillary chunk claims before it reads a byte of it. Its own needs are a few rows (the
    // pixels go to the caller's buffer), well inside this.
    size_t allocLimit = size_t{4} << 20;
};

png_voidp PngMalloc(png_structp png, png_alloc_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_mem_ptr(png));
    return n <= src->allocLimit ? std::malloc(n) : nullptr;  // libpng raises "out of memory"
}

void PngFree(png_structp, png_voidp p) {
    std::free(p);
}

void PngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n > src->bytes.size() - src->at) png_error(png, "truncated");
    std::memcpy(out, src->bytes.data() + src->at, n);
    src->at += n;
}

void PngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

std::optional<ImageDecoder::Image> DecodePng(std::span<const uint8_t> bytes,
                                             const ImageDecoder::Limits& limits) {
    PngSource src{bytes};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, &PngError, &PngWarning, &src,
                                               &PngMalloc, &PngFree);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    // Everything setjmp must keep lives outside this frame's registers: `image` and `rows`
    // are only assigned through pointers after the jump point.
    auto image = std::make_unique<ImageDecoder::Image>();
    auto rows = std::make_unique<std::vector<png_bytep>>();
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &src, &PngRead);
    png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide),
                        static_cast<png_uint_32>(limits.maxSide));
    // Ancillary chunks (text, profiles) are skipped rather than held; none may ask for much.
    png_set_chunk_cache_max(png, 128);
    png_set_chunk_malloc_max(png, src.allocLimit);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!WithinLimits(w, h, limits)) png_error(png, "over the limits");
    const int type = png_get_color_type(png, info);
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = alpha ? 4 : 3;
    const size_t row = static_cast<size_t>(w) * channels;
    if (png_get_rowbytes(png, info) != row) png_error(png, "unexpected row layout");
    image->width = static_cast<int>(w);
    image->height = static_cast<int>(h);
    image->channels = channels;
    image->pixels.resize(row * h);
    rows->resize(h);
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = image->pixels.data() + row * y;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(*image);
}

// ---------------------------------------------------------------- JPEG

// A progressive file may hold any number of scans, each a pass over the whole image.
constexpr int kMaxJpegScans = 100;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void JpegMessage(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > kMaxJpegScans) JpegError(info);
}

std::optional<ImageDecoder::Image> DecodeJpeg(std::span<const uint8_t> bytes,
                                              const ImageDecoder::Limits& limits) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &JpegError;
    errors.manager.output_message = &JpegMessage;
    auto image = std::make_unique<ImageDecoder::Image>();
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = &JpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) JpegError(reinterpret_cast<j_common_ptr>(&info));
    if (!WithinLimits(info.image_width, info.image_height, limits))
        JpegError(reinterpret_cast<j_common_ptr>(&info));
    info.mem->max_memory_to_use = static_cast<long>(
        WorkingMemory(static_cast<int>(info.image_width), static_cast<int>(info.image_height)));
    info.out_color_space = JCS_RGB;  // grey is expanded; CMYK and the like are refused
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width != info.image_width ||
        info.output_height != info.image_height)
        JpegError(reinterpret_cast<j_common_ptr>(&info));
    const size_t row = static_cast<size_t>(info.output_width) * 3;
    image->width = static_cast<int>(info.output_width);
    image->height = static_cast<int>(info.output_height);
    image->channels = 3;
    image->pixels.resize(row * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = image->pixels.data() + row * info.output_scanline;
        if (jpeg_read_scanlines(&info, &line, 1) != 1) JpegError(reinterpret_cast<j_common_ptr>(&info));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return std::move(*image);
}

}  // namespace

std::optional<ImageDecoder::Image> ImageDecoder::Decode(std::span<const uint8_t> bytes,
                                                        const Limits& limits) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0)
        return DecodePng(bytes, limits);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(bytes, limits);
    return std::nullopt;
}

}  // namespace engine
