// Reads meshes in the Wavefront OBJ text format: "v x y z", "vt u v", "vn x y z" and polygon faces
// "f a b c ..." with indices "v", "v/t", "v//n" or "v/t/n" (negative = counted from the end).
// OBJ is right-handed with counter-clockwise front faces; x is mirrored into our left-handed space
// and each face's corner order reversed, so fronts stay fronts. Each material ("usemtl") makes a
// sub-mesh, numbered in the order the materials first appear; groups and smoothing are ignored.
#pragma once

#include "engine/render/Mesh.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class ObjMeshLoader {
public:
    /// `origin` names the text in messages. Bad lines are skipped with a warning naming origin:line
    /// (collected in `warnings` when given). Null with `error` set when no face survives.
    static std::shared_ptr<Mesh> Parse(std::string_view text, const std::string& origin, std::string& error,
                                       std::vector<std::string>* warnings = nullptr);
    static std::shared_ptr<Mesh> Load(const std::filesystem::path& file, std::string& error);
};

} // namespace dv
