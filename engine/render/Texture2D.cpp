#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// Private copies of the decoders: no other part of the engine can clash with these symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dv {

namespace {
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Texture2D::Texture2D() : pixels_(1, Color32(0, 0, 0, 255)), id_(NextTextureId()) {}

Texture2D::Texture2D(int width, int height, Color32 fill) : id_(NextTextureId()) {
    Reinitialize(width, height, fill);
}

Texture2D::Texture2D(const Texture2D& other)
    : wrapMode(other.wrapMode), filterMode(other.filterMode), name_(other.name_), width_(other.width_),
      height_(other.height_), pixels_(other.pixels_), id_(NextTextureId()) {}

void Texture2D::Reinitialize(int width, int height, Color32 fill) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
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
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
        if (error) *error = "no image data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w,
                                          &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string("cannot decode image: ") + stbi_failure_reason();
        return false;
    }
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
