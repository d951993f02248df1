/*
 * Holds a square grid of height fractions and answers height and slope queries between its
 * samples. SetSize and each successful SetHeights raise version_, and id_ comes from a counter
 * shared by the whole process, so a cache such as Terrain's grid mesh compares the pair to learn
 * whether it is out of date.
 */
#include "engine/render/TerrainData.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace dv {

uint64_t TerrainData::NextId() {
    // Counting starts at 1, which leaves 0 free to mean that no field has been seen yet.
    static std::atomic<uint64_t> next{1};
    return next++;
}

TerrainData::TerrainData(int resolution, const Vector3& size)
    : resolution_(std::max(2, resolution)), size_(size),
      heights_(size_t(resolution_) * size_t(resolution_), 0.0f) {}

void TerrainData::SetSize(const Vector3& size) {
    size_ = size;
    ++version_;
}

bool TerrainData::SetHeights(int resolution, const std::vector<float>& heights) {
    if (resolution < 2 || heights.size() != size_t(resolution) * size_t(resolution)) {
        Log::Error("terrain: ", heights.size(), " heights for a resolution of ", resolution,
                   " (needs resolution >= 2 and resolution^2 values); nothing changed");
        return false;
    }
    resolution_ = resolution;
    heights_.resize(heights.size());
    for (size_t i = 0; i < heights.size(); ++i)
        heights_[i] = std::isfinite(heights[i]) ? Mathf::Clamp01(heights[i]) : 0.0f;
    ++version_;
    return true;
}

float TerrainData::GetHeight(int x, int z) const {
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[size_t(z) * size_t(resolution_) + size_t(x)];
}

float TerrainData::SampleLocal(float x, float z) const {
    const float cells = float(resolution_ - 1);
    const float gx = Mathf::Clamp(size_.x > 0 ? x / size_.x : 0.0f, 0.0f, 1.0f) * cells;
    const float gz = Mathf::Clamp(size_.z > 0 ? z / size_.z : 0.0f, 0.0f, 1.0f) * cells;
    // Capping the cell keeps x0 + 1 on the grid: with 5 samples the far edge has gx = 4, so x0 = 3
    // and fx = 1, exactly the last sample.
    const int x0 = std::min(int(gx), resolution_ - 2), z0 = std::min(int(gz), resolution_ - 2);
    const float fx = gx - float(x0), fz = gz - float(z0);
    const float a = Mathf::Lerp(GetHeight(x0, z0), GetHeight(x0 + 1, z0), fx);
    const float b = Mathf::Lerp(GetHeight(x0, z0 + 1), GetHeight(x0 + 1, z0 + 1), fx);
    return Mathf::Lerp(a, b, fz) * size_.y;
}

// Takes the slope across one cell to either side: a rise of 2 over a distance of 2 along x gives
// (-1, 1, 0) before normalizing, leaning away from the uphill side.
Vector3 TerrainData::NormalLocal(float x, float z) const {
    const float dx = size_.x / float(resolution_ - 1), dz = size_.z / float(resolution_ - 1);
    const float hl = SampleLocal(x - dx, z), hr = SampleLocal(x + dx, z);
    const float hd = SampleLocal(x, z - dz), hu = SampleLocal(x, z + dz);
    return Vector3(-(hr - hl) / (2 * dx), 1.0f, -(hu - hd) / (2 * dz)).Normalized();
}

} // namespace dv
