/*
 * Holds a picture as rows of Color32 from the bottom up and converts it to and from image file
 * bytes. Load reads a file and passes its bytes to LoadImage, which checks format and size before
 * decoding and touches the members only after decoding has succeeded. Image files start at the top
 * row, so decoding and EncodeToPNG both flip the rows. Reinitialize and LoadImage advance the
 * update count themselves; SetPixel32 and SetPixels32 do not, so their changes need Apply().
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace dv {

namespace {
constexpr int kMaxSide = 8192;
// 16777216 pixels. 8192 x 2048 just fits, while 8192 x 4096 passes the side limit but not this
// one.
constexpr int64_t kMaxPixels = int64_t(16) << 20;

// TGA has no signature: its header's colour-map and image-type fields are what tell it apart.
bool IsOneOfOurFormats(std::string_view b) {
    if (b.starts_with("\x89PNG\r\n\x1a\n") || b.starts_with("\xff\xd8") || b.starts_with("BM")) return true;
    // A TGA header is 18 bytes long, so shorter data cannot be one; the test also makes b[1] and
    // b[2] readable.
    if (b.size() < 18) return false;
    const auto colorMapType = uint8_t(b[1]), imageType = uint8_t(b[2]);
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                           imageType == 10 || imageType == 11;
    return colorMapType <= 1 && knownType;
}

uint64_t NextTextureId() {
    // Atomic, so textures made on different threads still get different ids. Counting starts at 1,
    // so 0 is not handed out first.
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Texture2D::Texture2D() : pixels_(1, Color32(0, 0, 0, 255)), id_(NextTextureId()) {}

Texture2D::Texture2D(int width, int height, Color32 fill) : id_(NextTextureId()) {
    Reinitialize(width, height, fill);
}

// The update count is not copied: it starts again at 1, which is enough because the copy has a new
// id.
Texture2D::Texture2D(const Texture2D& other)
    : wrapMode(other.wrapMode), filterMode(other.filterMode), name_(other.name_), width_(other.width_),
      height_(other.height_), pixels_(other.pixels_), id_(NextTextureId()) {}

void Texture2D::Reinitialize(int width, int height, Color32 fill) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Widened before multiplying, so a large picture does not overflow int.
    pixels_.assign(size_t(width_) * size_t(height_), fill);
    ++updateCount_;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::filesystem::path& file, std::string* error) {
    std::string why;
    auto bytes = Paths::ReadFile(file, &why);
    auto fail = [&](const std::string& message) -> std::shared_ptr<Texture2D> {
        Log::Error("texture ", file.string(), ": ", message);
        if (error) *error = message;
        return nullptr;
    };
    if (!bytes) return fail(why);
    auto texture = std::make_shared<Texture2D>();
    if (!texture->LoadImage(*bytes, &why)) return fail(why);
    texture->SetName(file.stem().string());
    return texture;
}

bool Texture2D::LoadImage(std::string_view bytes, std::string* error) {
    // The decoder takes the length as an int, so longer data must be refused before the casts
    // below.
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
        if (error) *error = "no image data";
        return false;
    }
    // The decoder library reads other formats too; only these four are ours to read.
    if (!IsOneOfOurFormats(bytes)) {
        if (error) *error = "not a PNG, JPEG, BMP or TGA image";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so an oversized picture is refused before its pixels are decoded.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                               &channels)) {
        if (error) *error = std::string("cannot decode image: ") + stbi_failure_reason();
        return false;
    }
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels) {
        if (error)
            *error = std::to_string(w) + "x" + std::to_string(h) +
                     " pixels is larger than a texture may be (" + std::to_string(kMaxSide) + " a side, " +
                     std::to_string(kMaxPixels >> 20) + " M pixels)";
        return false;
    }
    // The last argument asks for four channels whatever the file holds, so a grey or RGB image
    // also arrives as RGBA and its rows can be copied straight into Color32.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string("cannot decode image: ") + stbi_failure_reason();
        return false;
    }
    // The failing returns all lie above, which is how a bad image leaves the old picture in place.
    width_ = w;
    height_ = h;
    pixels_.resize(size_t(w) * size_t(h));
    // Image files store the top row first; we keep the bottom row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels_[size_t(h - 1 - y) * size_t(w)], data + size_t(y) * size_t(w) * 4, size_t(w) * 4);
    stbi_image_free(data);
    ++updateCount_;
    return true;
}

std::string Texture2D::EncodeToPNG() const {
    std::vector<Color32> topFirst(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&topFirst[size_t(y) * size_t(width_)], &pixels_[size_t(height_ - 1 - y) * size_t(width_)],
                    size_t(width_) * 4);
    std::string out;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    static_assert(sizeof(Color32) == 4);
    stbi_write_png_to_func(append, &out, width_, height_, 4, topFirst.data(), width_ * 4);
    return out;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Rows are stored one after another: in a picture 4 wide, pixel (1, 2) is at index 2 * 4 + 1 =
    // 9.
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("texture '", name_, "': ", pixels.size(), " pixels given for a ", width_, "x", height_,
                   " picture; nothing changed");
        return false;
    }
    pixels_ = pixels;
    return true;
}

} // namespace dv
