// An RGBA8 picture in memory: decoded from PNG/JPG bytes, read and painted pixel by pixel, and
// uploaded by the renderer whenever Apply() has moved its update count. Row 0 is the bottom row,
// so pixel (0, 0) is the lower-left corner, as texture coordinates count.
#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

class Texture2D {
public:
    Texture2D();
    /// A width x height picture filled with `fill`; sizes below 1 become 1.
    Texture2D(int width, int height, Color32 fill = Color32(0, 0, 0, 255));
    /// A copy of the pixels and settings under a new identity (the renderer uploads it separately).
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D&) = delete;

    /// Reads and decodes an image file; null (error set, logged) when missing or damaged.
    static std::shared_ptr<Texture2D> Load(const std::filesystem::path& file, std::string* error = nullptr);
    /// Decodes PNG, JPG, BMP or TGA bytes. On damaged data returns false, sets `error` and keeps the
    /// texture as it was.
    bool LoadImage(std::string_view bytes, std::string* error = nullptr);
    /// PNG file bytes of the current pixels (top row first, as image files store them).
    std::string EncodeToPNG() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Coordinates outside the picture are clamped to its edge.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    /// Ignored outside the picture.
    void SetPixel32(int x, int y, Color32 c);
    void SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, c.ToColor32()); }
    /// Row by row from the bottom row.
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    std::vector<Color32>& MutablePixels32() { return pixels_; } ///< painting in place; call Apply() after
    /// False (logged, nothing changed) when the count is not width x height.
    bool SetPixels32(const std::vector<Color32>& pixels);
    /// Changes the size; the pixels become `fill`.
    void Reinitialize(int width, int height, Color32 fill = Color32(0, 0, 0, 255));

    /// Makes pixel changes visible to the renderer.
    void Apply() { ++updateCount_; }
    uint64_t UpdateCount() const { return updateCount_; }
    /// Unique for the life of the process (a new texture at a freed address gets a new id).
    uint64_t Id() const { return id_; }

    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

private:
    std::string name_;
    int width_ = 1;
    int height_ = 1;
    std::vector<Color32> pixels_;
    uint64_t updateCount_ = 1;
    uint64_t id_;
};

} // namespace dv
