/*
 * Converts between PNG or JPEG bytes and RGBA bitmaps, using libpng's simplified memory API and
 * libjpeg with in-memory sources and destinations. Decoders pick the format by its leading
 * signature and read the header. They check the declared size with isAcceptableImageSize before
 * allocating, then fill a packed four-bytes-per-pixel buffer that makeImage wraps. Each libjpeg
 * path installs JpegErrors and sets its setjmp point before any other libjpeg call, so a fatal
 * error returns through that point, which destroys the codec object. Encoders first check the
 * bitmap with isUsable, and JPEG goes through an RGB copy because it has no alpha.
 */
#include "platform/image/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>

namespace mulan::platform {

namespace {

const unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const unsigned char kJpegSignature[] = {0xFF, 0xD8, 0xFF};

// True only when the data is at least N bytes long and begins with exactly those bytes; shorter
// data never matches.
template <std::size_t N>
bool startsWith(std::string_view data, const unsigned char (&signature)[N]) {
    return data.size() >= N && std::memcmp(data.data(), signature, N) == 0;
}

// Wraps decoded pixels without copying them; the caller must supply exactly width × height × 4
// bytes.
std::shared_ptr<Bitmap> makeImage(int width, int height, std::vector<std::uint8_t> pixels) {
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->pixelWidth = width;
    bitmap->pixelHeight = height;
    bitmap->pixels = std::move(pixels);
    return bitmap;
}

// Demands a pixel buffer of exactly width × height × 4 bytes, so a bitmap with extra bytes is
// refused too; the size limit also caps what an encoder allocates.
bool isUsable(const Bitmap& bitmap) {
    return !bitmap.empty() && isAcceptableImageSize(bitmap.pixelWidth, bitmap.pixelHeight) &&
           bitmap.pixels.size() == static_cast<std::size_t>(bitmap.pixelWidth) * bitmap.pixelHeight * 4;
}

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the setjmp of the
// function that drives the codec. Those functions keep only trivially destructible locals, so nothing is skipped.
struct JpegErrors {
    jpeg_error_mgr manager;  // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    // Set by jpegMessage when a warning shows the data ended or was cut; decodeJpegInto then
    // reports failure even if every scanline came back.
    bool damaged;
};

// Valid only because manager is the first member and installErrors points info->err at it.
JpegErrors* errorsOf(j_common_ptr info) { return reinterpret_cast<JpegErrors*>(info->err); }

// Replaces libjpeg's default exit handler; the jump lands in whichever function last called setjmp
// on this JpegErrors.
[[noreturn]] void jpegFail(j_common_ptr info) { std::longjmp(errorsOf(info)->jump, 1); }

void jpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;  // trace messages
    JpegErrors* errors = errorsOf(info);
    ++errors->manager.num_warnings;
    // Data that ends early or is cut inside a scan decodes to a grey remainder: that is a damaged file.
    const int code = errors->manager.msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) errors->damaged = true;
}

// Keeps libjpeg from printing anything; messages are only inspected through jpegMessage.
void jpegSilence(j_common_ptr) {}

// Must run before jpeg_create_*, which reads info->err; it also resets damaged for this use.
void installErrors(JpegErrors& errors, j_common_ptr info) {
    info->err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    errors.manager.output_message = jpegSilence;
    errors.damaged = false;
}

// CMYK as Adobe writes it (inverted) or plain, to RGBA in place.
void cmykToRgba(std::vector<std::uint8_t>& pixels, bool inverted) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        int c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
        // Plain values are inverted first so that each channel scales by k: plain c = 0, k = 0
        // becomes 255 × 255 / 255 = 255, and an inverted c = 255 with k = 128 gives 255 × 128 /
        // 255 = 128; alpha becomes opaque.
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        pixels[i] = static_cast<std::uint8_t>(c * k / 255);
        pixels[i + 1] = static_cast<std::uint8_t>(m * k / 255);
        pixels[i + 2] = static_cast<std::uint8_t>(y * k / 255);
        pixels[i + 3] = 255;
    }
}

// Fills pixels, width and height even when it returns false for a short or damaged stream;
// decodeJpeg then drops them.
bool decodeJpegInto(std::string_view data, std::vector<std::uint8_t>* pixels, int* width, int* height) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    installErrors(errors, reinterpret_cast<j_common_ptr>(&info));
    // setjmp returns nonzero when jpegFail jumps back; info may be only partly built, so it is
    // destroyed here.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    // The header size is checked before jpeg_start_decompress allocates anything for the image.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !isAcceptableImageSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Both colour spaces give four components per pixel; CMYK is turned into RGBA by cmykToRgba
    // after all rows are read.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The output size is checked again because it is what sizes the buffer below.
    if (info.output_components != 4 || !isAcceptableImageSize(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    // Zero-filled so that rows never written stay defined.
    pixels->assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels->data() + stride * info.output_scanline;
        // A short read means the source ran dry; the loop stops and complete below records it.
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    const bool complete = info.output_scanline == info.output_height;
    // saw_Adobe_marker tells whether the file stores its CMYK values inverted.
    if (cmyk) cmykToRgba(*pixels, info.saw_Adobe_marker);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    // jpeg_finish_decompress is called only after every scanline was read; a partial image is just
    // destroyed.
    if (complete) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return complete && !errors.damaged;
}

// Writes height rows of packed RGB into a buffer that jpeg_mem_dest allocates and grows; it is
// freed with std::free on both the success and the error path.
bool encodeJpegInto(const std::uint8_t* rgb, int width, int height, int quality, std::string* out) {
    jpeg_compress_struct info;
    JpegErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    installErrors(errors, reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space and component count are set
    // before it and the quality after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const rows; encoding only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copies the compressed bytes out before the buffer is freed.
    out->assign(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

}  // namespace

// Takes 64-bit sides so the product cannot overflow. A 16384 × 16384 square (2^28 pixels) is
// refused, while 16384 × 2048 (2^25) sits exactly at the limit and passes.
bool isAcceptableImageSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// Applies no size limit; it reports whatever the header declares, including sizes the decoders
// would refuse.
std::optional<PixelSize> declaredImageSize(std::string_view data) {
    if (startsWith(data, kPngSignature)) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        // Reads only the header; the sizes are copied out before png_image_free clears the struct.
        const bool read = png_image_begin_read_from_memory(&image, data.data(), data.size()) != 0;
        const PixelSize size{image.width, image.height};
        png_image_free(&image);
        if (!read) return std::nullopt;
        return size;
    }
    if (startsWith(data, kJpegSignature)) {
        jpeg_decompress_struct info;
        JpegErrors errors;
        installErrors(errors, reinterpret_cast<j_common_ptr>(&info));
        if (setjmp(errors.jump)) {
            jpeg_destroy_decompress(&info);
            return std::nullopt;
        }
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                     static_cast<unsigned long>(data.size()));
        // Reading the header decodes no scan, so no pixel memory is allocated.
        const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
        const PixelSize size{info.image_width, info.image_height};
        jpeg_destroy_decompress(&info);
        if (!read) return std::nullopt;
        return size;
    }
    return std::nullopt;
}

std::optional<std::string> encodePng(const Bitmap& bitmap) {
    if (!isUsable(bitmap)) return std::nullopt;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.pixelWidth);
    image.height = static_cast<png_uint_32>(bitmap.pixelHeight);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the needed size in size; the second call writes into a
    // buffer of that size and sets size to the bytes actually used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bitmap.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

std::optional<std::string> encodeJpeg(const Bitmap& bitmap, double quality) {
    if (!isUsable(bitmap)) return std::nullopt;
    if (!(quality >= 0)) quality = 0;  // NaN too
    if (quality > 1) quality = 1;
    // Maps 0…1 to 1…100 with rounding: 0.75 gives int(75.5) = 75, and 0 becomes 1 through the max.
    const int libjpegQuality = std::max(1, static_cast<int>(quality * 100 + 0.5));
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(bitmap.pixelWidth) * bitmap.pixelHeight * 3);
    // Multiplies each colour by its straight alpha with rounding: colour 200 at alpha 128 gives
    // (25600 + 127) / 255 = 100, while alpha 255 leaves 200 unchanged.
    for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
        const unsigned alpha = bitmap.pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) rgb[j + c] = static_cast<std::uint8_t>((bitmap.pixels[i + c] * alpha + 127) / 255);
    }
    std::string out;
    if (!encodeJpegInto(rgb.data(), bitmap.pixelWidth, bitmap.pixelHeight, libjpegQuality, &out)) return std::nullopt;
    return out;
}

std::shared_ptr<Bitmap> decodePng(std::string_view data) {
    if (!startsWith(data, kPngSignature)) return nullptr;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header, so the size check below comes before the pixel buffer is allocated.
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        png_image_free(&image);
        return nullptr;
    }
    if (!isAcceptableImageSize(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    // Setting the format after the header asks libpng to convert whatever the file holds to 8-bit
    // RGBA, so PNG_IMAGE_SIZE gives width × height × 4.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return makeImage(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels));
}

std::shared_ptr<Bitmap> decodeJpeg(std::string_view data) {
    if (!startsWith(data, kJpegSignature)) return nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    if (!decodeJpegInto(data, &pixels, &width, &height)) return nullptr;
    return makeImage(width, height, std::move(pixels));
}

// Dispatch is by signature only; decodePng and decodeJpeg check it again, so each can also be
// called on its own.
std::shared_ptr<Bitmap> decodeImage(std::string_view data) {
    if (startsWith(data, kPngSignature)) return decodePng(data);
    if (startsWith(data, kJpegSignature)) return decodeJpeg(data);
    return nullptr;
}

}  // namespace mulan::platform
