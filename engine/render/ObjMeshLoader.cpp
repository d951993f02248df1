/*
 * Turns OBJ text into a Mesh in one pass over the lines, then a finishing step. Positions, normals
 * and UVs gather in file order, and each face corner picks from them by index, becoming a mesh
 * vertex the first time its combination appears. Triangles collect per material and are joined
 * into sub-meshes at the end, before normals are derived from them and MarkChanged computes the
 * bounds. Load wraps this with file reading, logging and naming.
 */
#include "engine/render/ObjMeshLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

namespace dv {

namespace {

// Strips '\r' as well, so files with Windows line ends parse the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The words are views into the given text, so they last only as long as it does.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a finite number: "1.5x", "nan" and "inf" are refused.
bool ParseFloat(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Zero is refused because OBJ counts from 1; an empty word fails too.
bool ParseIndex(std::string_view s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out != 0;
}

/// OBJ indices are 1-based, or negative from the end; -1 when out of range.
long Resolve(long index, size_t count) {
    // With 10 entries, 1 gives 0, -1 gives 9, and 11 or -11 gives -1. The count is what has been
    // read so far, so negative indices are relative to the face's own line.
    const long n = long(count);
    const long i = index > 0 ? index - 1 : n + index;
    return (i >= 0 && i < n) ? i : -1;
}

} // namespace

std::shared_ptr<Mesh> ObjMeshLoader::Parse(std::string_view text, const std::string& origin,
                                           std::string& error, std::vector<std::string>* warnings) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    auto mesh = std::make_shared<Mesh>();
    bool anyNormals = false, anyUv = false;
    std::map<std::tuple<long, long, long>, uint32_t> corners; // shared corners become shared vertices
    int skipped = 0;
    // Faces by material, in the order the materials first appear: one sub-mesh each.
    std::vector<std::string_view> materials{std::string_view()};
    // Run 0 belongs to the unnamed material and takes faces that come before any usemtl. If it
    // stays empty, SetTrianglesBySubMesh drops it.
    std::vector<std::vector<uint32_t>> runs(1);
    size_t run = 0;

    // Counts the line as well as reporting it; the count ends up in the error when no face
    // survives.
    auto warn = [&](int line, const std::string& why) {
        ++skipped;
        std::string message = origin + ":" + std::to_string(line) + ": " + why + " (line skipped)";
        Log::Warning(message);
        if (warnings) warnings->push_back(std::move(message));
    };

    int lineNo = 0;
    size_t pos = 0;
    // `<=` lets a last line without a newline through: `end` becomes the text size and `pos` one
    // more, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const auto w = Words(line);
        // A trimmed, non-empty line has at least one word, so w[0] exists.
        const std::string_view kind = w[0];
        // Both kinds share this branch because both need x mirrored: "v 1 2 3" is stored as (-1,
        // 2, 3). Words after the third number are ignored.
        if (kind == "v" || kind == "vn") {
            float x, y, z;
            if (w.size() < 4 || !ParseFloat(w[1], x) || !ParseFloat(w[2], y) || !ParseFloat(w[3], z)) {
                warn(lineNo, std::string("bad ") + std::string(kind) + " (needs three numbers)");
                // Keep the numbering of later indices right.
                (kind == "v" ? positions : normals).push_back(Vector3::zero());
                continue;
            }
            (kind == "v" ? positions : normals).push_back({-x, y, z});
        } else if (kind == "vt") {
            float u, v = 0;
            if (w.size() < 2 || !ParseFloat(w[1], u) || (w.size() > 2 && !ParseFloat(w[2], v))) {
                warn(lineNo, "bad vt (needs one or two numbers)");
                // A placeholder, for the same reason as with positions: later indices must still
                // count this line.
                uvs.push_back(Vector2::zero());
                continue;
            }
            uvs.push_back({u, v});
        } else if (kind == "usemtl") {
            const std::string_view name = w.size() > 1 ? w[1] : std::string_view();
            // A material named again returns to its earlier run, so faces scattered through the
            // file still form one sub-mesh.
            run = size_t(std::find(materials.begin(), materials.end(), name) - materials.begin());
            if (run == materials.size()) {
                materials.push_back(name);
                runs.emplace_back();
            }
        } else if (kind == "f") {
            if (w.size() < 4) {
                warn(lineNo, "a face needs at least three corners");
                continue;
            }
            // Indices wait here until every corner has resolved, so a face with one bad corner
            // adds no triangles.
            std::vector<uint32_t> face;
            bool ok = true;
            for (size_t i = 1; i < w.size() && ok; ++i) {
                std::string_view c = w[i];
                std::string_view parts[3];
                int count = 0;
                size_t start = 0;
                // Splits at slashes, treating the end of the word as one more: "7//3" gives "7",
                // "" and "3". Anything after a third slash is dropped.
                for (size_t k = 0; k <= c.size() && count < 3; ++k)
                    if (k == c.size() || c[k] == '/') {
                        parts[count++] = c.substr(start, k - start);
                        start = k + 1;
                    }
                long vi, ti = 0, ni = 0;
                if (!ParseIndex(parts[0], vi) || (vi = Resolve(vi, positions.size())) < 0) {
                    warn(lineNo, "corner '" + std::string(c) + "' names no vertex");
                    ok = false;
                    break;
                }
                // -1 marks a part left out; it cannot clash with a resolved index, which is 0 or
                // more.
                long t = -1, n = -1;
                if (count > 1 && !parts[1].empty()) {
                    if (!ParseIndex(parts[1], ti) || (t = Resolve(ti, uvs.size())) < 0) {
                        warn(lineNo, "corner '" + std::string(c) + "' names no texture coordinate");
                        ok = false;
                        break;
                    }
                }
                if (count > 2 && !parts[2].empty()) {
                    if (!ParseIndex(parts[2], ni) || (n = Resolve(ni, normals.size())) < 0) {
                        warn(lineNo, "corner '" + std::string(c) + "' names no normal");
                        ok = false;
                        break;
                    }
                }
                // Corners share a vertex only when position, UV and normal all match: "1/1" and
                // "1/2" give two vertices, since a mesh vertex has room for one UV.
                const auto key = std::make_tuple(vi, t, n);
                auto it = corners.find(key);
                if (it == corners.end()) {
                    mesh->vertices.push_back(positions[size_t(vi)]);
                    // Zeros stand in for missing parts so the arrays keep one entry per vertex. A
                    // zero normal also marks the vertex for filling below.
                    mesh->uv.push_back(t >= 0 ? uvs[size_t(t)] : Vector2::zero());
                    mesh->normals.push_back(n >= 0 ? normals[size_t(n)].Normalized() : Vector3::zero());
                    anyUv |= t >= 0;
                    anyNormals |= n >= 0;
                    it = corners.emplace(key, uint32_t(mesh->vertices.size() - 1)).first;
                }
                face.push_back(it->second);
            }
            if (!ok) continue;
            // A fan (fine for the convex faces exporters write), turned around: the mirrored x
            // reverses every winding, and our front faces are clockwise.
            for (size_t i = 1; i + 1 < face.size(); ++i)
                runs[run].insert(runs[run].end(), {face[0], face[i + 1], face[i]});
        }
        // Other statements (o, g, s, mtllib, l, p) do not change the geometry.
    }
    // Must come before the normals, which are computed from mesh->triangles.
    mesh->SetTrianglesBySubMesh(runs);

    if (mesh->triangles.empty()) {
        error = origin + ": no faces" +
                (skipped ? " (" + std::to_string(skipped) + " bad lines)" : std::string());
        return nullptr;
    }
    // Without a single UV in the file the zeros mean nothing, and an empty array says so.
    if (!anyUv) mesh->uv.clear();
    if (!anyNormals)
        mesh->RecalculateNormals();
    else
        for (Vector3& n : mesh->normals)
            if (n == Vector3::zero()) { // mixed faces: fill the missing ones from the geometry
                // Worked out on a copy so that normals given by the file are kept. One copy fills
                // all the gaps, hence the break.
                Mesh copy(*mesh);
                copy.RecalculateNormals();
                for (size_t i = 0; i < mesh->normals.size(); ++i)
                    if (mesh->normals[i] == Vector3::zero()) mesh->normals[i] = copy.normals[i];
                break;
            }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> ObjMeshLoader::Load(const std::filesystem::path& file, std::string& error) {
    std::string why;
    auto text = Paths::ReadFile(file, &why);
    if (!text) {
        error = file.string() + ": " + why;
        Log::Error("mesh ", error);
        return nullptr;
    }
    // Parse puts the origin into `error` itself, so the message is logged as it is. Its warnings
    // go to the log alone here.
    auto mesh = Parse(*text, file.string(), error);
    if (!mesh) {
        Log::Error("mesh ", error);
        return nullptr;
    }
    // The file name without folder or extension: "models/Tree.obj" gives "Tree".
    mesh->name = file.stem().string();
    return mesh;
}

} // namespace dv
