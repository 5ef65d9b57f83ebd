// PNG decoding through libpng and JPEG decoding through libjpeg-turbo, both kept private to this file.
#include "engine/assets/Texture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <jpeglib.h>
#include <png.h>

namespace Engine {

namespace {

std::mutex gLimitsMutex;
TextureLimits gLimits;

// Checks a header's size against the limits; the reason in error when it is refused.
bool SizeAllowed(std::uint64_t w, std::uint64_t h, const TextureLimits& limits, std::string& error) {
    if (w == 0 || h == 0) {
        error = "the picture has no pixels";
        return false;
    }
    if (w > std::uint64_t(limits.maxWidth) || h > std::uint64_t(limits.maxHeight) ||
        w * h > std::uint64_t(limits.maxPixels)) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) + " and " +
                std::to_string(limits.maxPixels) + " pixels allowed";
        return false;
    }
    return true;
}

// ---- PNG ----

struct PngReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos = 0;
    char message[200] = "";
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    if (count > r->size - r->pos) png_error(png, "the file ends early");
    std::memcpy(out, r->data + r->pos, count);
    r->pos += count;
}

void PngError(png_structp png, png_const_charp message) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so this function holds no object with a destructor; the pixel buffer is
// the caller's and is sized only after the header passed the limits.
bool DecodePng(PngReader& reader, const TextureLimits& limits, std::vector<std::uint8_t>& pixels, int& width,
               int& height, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, PngError, PngWarning);
    if (!png) {
        error = "the PNG reader could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    png_bytep* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        delete[] rows;
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (error.empty()) error = std::string("not a readable PNG picture (") + reader.message + ")";
        return false;
    }
    png_set_read_fn(png, &reader, PngRead);
    // Text, colour profiles and unknown chunks are not needed; no one chunk may take more than this.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!SizeAllowed(w, h, limits, error)) png_longjmp(png, 1);

    int colour = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_expand(png);  // low bit depths to 8, transparency chunks to alpha
    if (!(colour & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(w) * 4) {
        error = "the PNG picture does not convert to RGBA";
        png_longjmp(png, 1);
    }
    pixels.resize(std::size_t(w) * h * 4);
    rows = new png_bytep[h];
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + std::size_t(y) * w * 4;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    delete[] rows;
    png_destroy_read_struct(&png, &info, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// ---- JPEG ----

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
};

// A damaged picture is refused rather than shown half grey: warnings about corrupt data end the decoding too.
void JpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    c->err->format_message(c, e->message);
    std::longjmp(e->jump, 1);
}

void JpegMessage(j_common_ptr c, int level) {
    if (level < 0) JpegFail(c);
}

// Progressive pictures are decoded once per scan; a file of thousands of tiny scans would take minutes.
constexpr int kMaxJpegScans = 500;

void JpegProgress(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->is_decompressor && d->input_scan_number > kMaxJpegScans) {
        auto* e = reinterpret_cast<JpegError*>(c->err);
        std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(e->jump, 1);
    }
}

// libjpeg reports errors by longjmp, so this function holds no object with a destructor.
bool DecodeJpeg(const unsigned char* data, std::size_t size, const TextureLimits& limits,
                std::vector<std::uint8_t>& pixels, int& width, int& height, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (error.empty()) error = std::string("not a readable JPEG picture (") + err.message + ")";
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = JpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height, limits, error)) std::longjmp(err.jump, 1);
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 || cinfo.output_width != cinfo.image_width ||
        cinfo.output_height != cinfo.image_height) {
        error = "the JPEG picture does not convert to RGBA";
        std::longjmp(err.jump, 1);
    }
    pixels.resize(std::size_t(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 4;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            error = "not a readable JPEG picture (it ends early)";
            std::longjmp(err.jump, 1);
        }
    }
    jpeg_finish_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

TextureLimits TextureLimits::Current() {
    std::lock_guard<std::mutex> lock(gLimitsMutex);
    return gLimits;
}

void TextureLimits::Set(const TextureLimits& limits) {
    std::lock_guard<std::mutex> lock(gLimitsMutex);
    gLimits = limits;
}

void TextureLimits::Reset() { Set(TextureLimits{}); }

std::shared_ptr<Texture> Texture::FromImageBytes(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const TextureLimits limits = TextureLimits::Current();
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    bool ok = false;
    if (bytes.empty()) {
        error = "the picture is empty";
        return nullptr;
    }
    if (bytes.size() >= 8 && png_sig_cmp(data, 0, 8) == 0) {
        PngReader reader{data, bytes.size()};
        ok = DecodePng(reader, limits, pixels, w, h, error);
    } else if (bytes.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        ok = DecodeJpeg(data, bytes.size(), limits, pixels, w, h, error);
    } else {
        error = "not a readable PNG or JPEG picture (neither signature)";
    }
    if (!ok) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->pixels = std::move(pixels);
    return tex;
}

}  // namespace Engine
