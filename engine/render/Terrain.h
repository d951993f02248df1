// A height-field ground drawn with its material, plus grass tufts scattered over it up to
// detailObjectDistance from the camera at detailObjectDensity (both set by the graphics quality).
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TerrainData.h"

#include <memory>

namespace dv {

class Terrain : public ComponentT<Terrain, Renderer> {
public:
    std::shared_ptr<TerrainData> terrainData;
    float detailObjectDistance = 80.0f; ///< world units
    float detailObjectDensity = 1.0f;   ///< 0..1 of the full grass density
    Color detailColor{0.33f, 0.47f, 0.18f, 1.0f}; ///< grass tint; alpha 0 = no grass
    float detailSpacing = 1.5f;         ///< world units between grass cells at full density

    /// World height of the surface below a world point (the terrain's origin height outside it).
    float SampleHeight(const Vector3& worldPosition) const;
    /// The first enabled terrain on an active object, or null.
    static Terrain* ActiveTerrain();

    /// Grid mesh of the height field in local space (uv 0..1 over the field, also the lightmap
    /// coordinates), rebuilt when the data changes.
    std::shared_ptr<Mesh> GetMesh() const;

    dv::Bounds LocalBounds() const override;
    const char* TypeName() const override { return "Terrain"; }

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable uint64_t meshDataId_ = 0, meshVersion_ = 0;
};

} // namespace dv
