// A height-field ground drawn with its material, plus grass tufts scattered over it up to
// detailObjectDistance from the camera at detailObjectDensity (both set by the graphics quality).
// The heights come from code (terrainData) or, in data, from a grey heightmap image: its red
// channel, bottom row first, 0..255 over terrainSize.y.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TerrainData.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace dv {

class Terrain : public ComponentT<Terrain, Renderer> {
public:
    std::shared_ptr<TerrainData> terrainData;     ///< when set, `heightmap` is not looked at
    std::string heightmap;                        ///< data: texture asset path of a square grey image
    Vector3 terrainSize{100.0f, 10.0f, 100.0f};   ///< data: size of the heightmap's field
    float detailObjectDistance = 80.0f;           ///< world units
    float detailObjectDensity = 1.0f;             ///< 0..1 of the full grass density
    Color detailColor{0.33f, 0.47f, 0.18f, 1.0f}; ///< grass tint; alpha 0 = no grass
    float detailSpacing = 1.5f;                   ///< world units between grass cells at full density

    /// terrainData, else the field made (once) from the heightmap; null when there is neither.
    std::shared_ptr<TerrainData> GetData() const;
    /// World height of the surface below a world point (the terrain's origin height outside it).
    float SampleHeight(const Vector3& worldPosition) const;
    /// The first enabled terrain on an active object, or null.
    static Terrain* ActiveTerrain();

    /// Grid mesh of the height field in local space (uv 0..1 over the field, also the lightmap
    /// coordinates), rebuilt when the data changes.
    std::shared_ptr<Mesh> GetMesh() const;

    /// The same grid cut into square pieces of at most chunkCells cells a side, each with its
    /// bounds in local space, so that a renderer can leave out what the camera does not see.
    /// coarse[k] is the piece with every (2 << k)-th sample inside and every sample along its
    /// edges, so that pieces of any two levels meet without a gap.
    static constexpr int chunkCells = 32, coarseLevels = 2;
    struct Chunk {
        std::shared_ptr<Mesh> mesh;
        dv::Bounds localBounds;
        std::array<std::shared_ptr<Mesh>, coarseLevels> coarse;
    };
    const std::vector<Chunk>& GetChunks() const;

    dv::Bounds LocalBounds() const override;
    static void Reflect(TypeBuilder<Terrain, Component>& b);

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable std::vector<Chunk> chunks_;
    mutable std::shared_ptr<Mesh> chunksOf_; ///< the grid mesh the chunks were cut from
    mutable uint64_t meshDataId_ = 0, meshVersion_ = 0;
    mutable std::shared_ptr<TerrainData> fromHeightmap_;
    mutable std::string heightmapRead_;
    mutable Vector3 sizeRead_;
};

} // namespace dv
