// How a scene's navigation mesh is baked: the agent it is made for and the voxel grid it is made
// with. Part of the cache key, so any change bakes again.
#pragma once

#include "engine/assets/TypeBuilder.h"

#include <cstdint>

namespace dv {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;         ///< walls are kept this far from the walkable area
    float agentHeight = 2.0f;         ///< clearance needed under ceilings
    float agentClimb = 0.4f;          ///< tallest step walked up
    float agentSlope = 45.0f;         ///< steepest walkable slope, degrees
    float cellSize = 0.0f;            ///< horizontal voxel size; 0 = half the agent radius
    float cellHeight = 0.0f;          ///< vertical voxel size; 0 = half the cell size
    int tileSize = 128;               ///< tile width in cells
    uint32_t layerMask = 0xFFFFFFFFu; ///< layers whose colliders are baked

    float CellSize() const { return cellSize > 0 ? cellSize : agentRadius * 0.5f; }
    float CellHeight() const { return cellHeight > 0 ? cellHeight : CellSize() * 0.5f; }

    static void Reflect(TypeBuilder<NavMeshBuildSettings, NavMeshBuildSettings>& b) {
        b.Field("agentRadius", &NavMeshBuildSettings::agentRadius)
            .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
            .Field("agentClimb", &NavMeshBuildSettings::agentClimb)
            .Field("agentSlope", &NavMeshBuildSettings::agentSlope)
            .Field("cellSize", &NavMeshBuildSettings::cellSize)
            .Field("cellHeight", &NavMeshBuildSettings::cellHeight)
            .Field("tileSize", &NavMeshBuildSettings::tileSize)
            .Field("layerMask", &NavMeshBuildSettings::layerMask);
    }
};

} // namespace dv
