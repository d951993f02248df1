// A height field: a square grid of `resolution` x `resolution` samples spanning size.x by size.z
// from the terrain object's position, each a fraction (0..1) of size.y. Sample (x, z) is
// heights[z * resolution + x], the same layout the physics TerrainCollider takes.
#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dv {

class TerrainData {
public:
    TerrainData() = default;
    /// A flat field; resolution is raised to at least 2.
    TerrainData(int resolution, const Vector3& size);

    int Resolution() const { return resolution_; }
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);
    const std::vector<float>& Heights() const { return heights_; }
    /// False (logged, nothing changed) unless there are resolution^2 values; values are clamped to 0..1.
    bool SetHeights(int resolution, const std::vector<float>& heights);
    float GetHeight(int x, int z) const; ///< 0..1; clamped to the grid

    /// Height above the terrain's origin at a point given in the terrain's local x and z
    /// (bilinear between samples; clamped to the edges).
    float SampleLocal(float x, float z) const;
    /// Surface normal (local space) at a local point, from the neighbouring samples.
    Vector3 NormalLocal(float x, float z) const;

    uint64_t Version() const { return version_; }
    uint64_t Id() const { return id_; }

private:
    int resolution_ = 2;
    Vector3 size_{100.0f, 10.0f, 100.0f};
    std::vector<float> heights_ = std::vector<float>(4, 0.0f);
    uint64_t version_ = 1;
    uint64_t id_ = NextId();
    static uint64_t NextId();
};

} // namespace dv
