/*
 * Keeps baked navigation meshes on disk, named by a SHA-256 of what went into the bake. Key makes
 * the name, Store writes the serialized mesh under it and Load reads it back. A file holds magic,
 * version, payload hash and payload; Deserialize checks them in that order, then Problem examines
 * every tile as Detour would read it. LayoutMismatch is a separate check that needs the scene's
 * layout. A file that fails to load is logged and reported as absent, so the caller can bake
 * again.
 */
#include "engine/navigation/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/platform/Paths.h"

#include <DetourNavMesh.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace dv {

namespace {

constexpr char kMagic[8] = {'D', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1; ///< bump when the builder's output changes for the same input
// Size of a SHA-256 digest in bytes. Together with the magic and version it puts the payload at
// offset 8 + 4 + 32 = 44.
constexpr size_t kHashSize = 32;
constexpr size_t kMaxTileBytes = 64u << 20;

// A function-local static exists from its first use, whatever the order in which other statics
// start. No lock guards the path, so set it before other threads use the cache.
std::filesystem::path& OverrideDir() {
    static std::filesystem::path dir;
    return dir;
}

struct DigestDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// Failure sticks: once a step fails, later Adds do nothing and Finish returns an empty string, so
// callers need to check only the end. Finish closes the digest, so call it once and last.
class Sha256 {
public:
    Sha256() : ctx_(EVP_MD_CTX_new()) {
        ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
    }
    void Add(const void* data, size_t size) { ok_ = ok_ && EVP_DigestUpdate(ctx_.get(), data, size) == 1; }
    // Hashes the value's raw bytes, so T must have no padding; callers cast integers to a fixed
    // width to keep keys independent of the size of int or size_t.
    template <class T> void AddValue(const T& v) { Add(&v, sizeof v); }
    std::string Finish() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (!ok_ || EVP_DigestFinal_ex(ctx_.get(), out, &n) != 1) return {};
        return std::string(reinterpret_cast<char*>(out), n);
    }

private:
    std::unique_ptr<EVP_MD_CTX, DigestDeleter> ctx_;
    bool ok_ = false;
};

// Two lowercase digits per byte, high half first: 0xAF gives "af". The unsigned loop variable
// keeps bytes above 127 from becoming negative indices.
std::string Hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
        out += {digits[c >> 4], digits[c & 15]};
    return out;
}

// Empty if hashing failed. That never equals 32 stored bytes, so Deserialize then refuses the
// file.
std::string HashOf(const std::string& payload) {
    Sha256 h;
    h.Add(payload.data(), payload.size());
    return h.Finish();
}

// Writes the bytes in the machine's own order, and Reader::Get reads them the same way. T must be
// trivially copyable.
template <class T> void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

/// Reads fixed-size values from a byte string, failing once it runs past the end.
class Reader {
public:
    // Keeps a reference, so the string must outlive the reader.
    explicit Reader(const std::string& bytes, size_t at = 0) : bytes_(bytes), at_(at) {}
    template <class T> bool Get(T& v) {
        // Compares with what is left instead of adding to at_, so a huge size cannot wrap around.
        // On failure neither v nor the position changes.
        if (at_ > bytes_.size() || bytes_.size() - at_ < sizeof v) return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool GetBytes(size_t n, std::string& out) {
        if (at_ > bytes_.size() || bytes_.size() - at_ < n) return false;
        out.assign(bytes_, at_, n);
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const std::string& bytes_;
    size_t at_;
};

constexpr int kMaxTileBits = 14; ///< as the builder: tile and polygon bits share 22 of a reference
constexpr int kRefBits = 22;
constexpr float kMinTileWorld = 0.05f; ///< smaller tiles make every query walk millions of cells
constexpr float kMaxCoordinate = 1e7f;

// v & (v - 1) clears the lowest set bit: 16 leaves 0, 12 leaves 8. Zero and negative values are
// refused first.
bool IsPow2(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Exponent of a power of two, 16 giving 4. Call it only after IsPow2 has passed.
int Bits(int pow2) {
    int bits = 0;
    while ((1 << bits) < pow2)
        ++bits;
    return bits;
}

// Refuses NaN, infinities and anything beyond kMaxCoordinate in either direction.
bool Finite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kMaxCoordinate) return false;
    return true;
}

// Copies because a string's bytes need not be aligned for T. There is no range check: the caller
// must know that sizeof(T) bytes lie at that offset.
template <class T> T Copy(const std::string& bytes, size_t at) {
    T v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

// Rounds up to a multiple of 4, as Detour does for each section: 5 gives 8, 8 stays 8.
size_t Align4(size_t n) {
    return (n + 3) & ~size_t(3);
}

/// The sections of one tile as Detour lays them out after its header.
struct TileLayout {
    // Byte offsets from the start of the blob; end is the size that the header's counts call for.
    size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvNodes, offMesh, end;
};

// Checks a tile blob the way Detour will read it: addTile trusts every count and index in it.
std::string TileProblem(const std::string& tile, int maxPolys, dtMeshHeader& h) {
    if (tile.size() < sizeof(dtMeshHeader)) return "a tile shorter than its header";
    h = Copy<dtMeshHeader>(tile, 0);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "a tile of another format";
    if (h.layer != 0 || h.x < 0 || h.y < 0 || h.x >= (1 << kMaxTileBits) || h.y >= (1 << kMaxTileBits))
        return "a tile outside the grid";
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Runs before any count is used in arithmetic, since a negative one would become enormous as
    // size_t.
    for (int c : counts)
        if (c < 0 || size_t(c) > tile.size()) return "a tile count out of range";
    if (h.polyCount < 1 || h.polyCount > maxPolys || h.vertCount < 3 || h.vertCount > 0xffff)
        return "a tile with an impossible number of polygons or vertices";
    // The builder makes no off-mesh links and one detail mesh per polygon.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount)
        return "a tile with off-mesh links or missing detail meshes";
    const float headerFloats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1],
                                  h.bmin[2],        h.bmax[0],        h.bmax[1],       h.bmax[2]};
    // The negated comparisons also refuse NaN.
    if (!Finite(headerFloats, std::size(headerFloats)) || !(h.bmin[0] <= h.bmax[0]) ||
        !(h.bmin[1] <= h.bmax[1]) || !(h.bmin[2] <= h.bmax[2]) || !std::isfinite(h.bvQuantFactor) ||
        !(h.bvQuantFactor > 0))
        return "a tile with impossible bounds";

    TileLayout at{};
    // The sections follow the order in which Detour's addTile walks them, so the order of these
    // lines is part of the format. Three vertices, for example, take 36 bytes and the polygons
    // start right after them.
    at.verts = Align4(sizeof(dtMeshHeader));
    at.polys = at.verts + Align4(sizeof(float) * 3 * size_t(h.vertCount));
    at.links = at.polys + Align4(sizeof(dtPoly) * size_t(h.polyCount));
    at.detailMeshes = at.links + Align4(sizeof(dtLink) * size_t(h.maxLinkCount));
    at.detailVerts = at.detailMeshes + Align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount));
    at.detailTris = at.detailVerts + Align4(sizeof(float) * 3 * size_t(h.detailVertCount));
    at.bvNodes = at.detailTris + Align4(4 * size_t(h.detailTriCount));
    at.offMesh = at.bvNodes + Align4(sizeof(dtBVNode) * size_t(h.bvNodeCount));
    at.end = at.offMesh + Align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
    // An exact match means every section lies inside the blob, which is what lets the Copy calls
    // below go without range checks of their own.
    if (at.end != tile.size()) return "a tile whose counts do not match its size";

    // A vertex far outside its tile's bounds puts the nearest point of a query there, and the next
    // query's box then walks every cell up to it (found by the fuzzer: a hang). The builder keeps
    // them inside; a tile's own size is slack enough for detail heights.
    const float slack = std::max(h.bmax[0] - h.bmin[0], h.bmax[2] - h.bmin[2]);
    // The quantisation step is the builder's cell, never wider than the tile; a huge one would
    // widen the slack above to anywhere (found by the fuzzer: the same hang).
    if (!(1 / h.bvQuantFactor <= slack)) return "a tile whose cells are wider than the tile";
    // The larger horizontal side is the slack on all three axes: bounds 32 by 20 on the ground
    // allow 32 beyond each face, height included.
    auto inBounds = [&](const std::array<float, 3>& v) {
        for (int k = 0; k < 3; ++k)
            if (!(v[size_t(k)] >= h.bmin[k] - slack && v[size_t(k)] <= h.bmax[k] + slack)) return false;
        return true;
    };
    for (int i = 0; i < h.vertCount; ++i) {
        const auto v = Copy<std::array<float, 3>>(tile, at.verts + size_t(i) * 12);
        if (!Finite(v.data(), 3)) return "a tile vertex that is not a number";
        if (!inBounds(v)) return "a tile vertex outside the tile's bounds";
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        const auto v = Copy<std::array<float, 3>>(tile, at.detailVerts + size_t(i) * 12);
        if (!Finite(v.data(), 3)) return "a detail vertex that is not a number";
        if (!inBounds(v)) return "a detail vertex outside the tile's bounds";
    }
    // Each edge takes one link, a portal to a neighbouring tile two (one each way), as the builder counts.
    size_t linksNeeded = 0;
    for (int i = 0; i < h.polyCount; ++i) {
        const auto poly = Copy<dtPoly>(tile, at.polys + size_t(i) * sizeof(dtPoly));
        // Must come before the corner loop: verts and neis have room for DT_VERTS_PER_POLYGON
        // entries and vertCount is the loop's limit.
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
            poly.getType() != DT_POLYTYPE_GROUND)
            return "a polygon of an impossible shape";
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return "a polygon corner past the vertices";
            // 0 means no neighbour, and otherwise it is the polygon's index plus one, so a value
            // equal to polyCount is still valid. With DT_EXT_LINK set, the low bits name the side
            // of the tile.
            const unsigned short nei = poly.neis[j];
            ++linksNeeded;
            if (nei & DT_EXT_LINK) {
                if ((nei & 0x7fff) > 7) return "a polygon edge facing no side of the tile";
                // A four-sided polygon with one portal edge thus needs 4 + 1 = 5 links.
                ++linksNeeded;
            } else if (nei > h.polyCount) {
                return "a polygon neighbour past the polygons";
            }
        }
        const auto detail = Copy<dtPolyDetail>(tile, at.detailMeshes + size_t(i) * sizeof(dtPolyDetail));
        // The bases are widened to size_t before adding, so that a base near the 32-bit limit does
        // not wrap to a small sum.
        if (size_t(detail.vertBase) + detail.vertCount > size_t(h.detailVertCount) ||
            size_t(detail.triBase) + detail.triCount > size_t(h.detailTriCount))
            return "a detail mesh past the detail data";
        // Height queries fall back to the nearest boundary edge of the detail mesh, and Detour
        // reads a null edge when there is none.
        bool boundary = false;
        for (size_t t = 0; t < detail.triCount; ++t) {
            // A detail triangle is four bytes: three corners and a byte of edge flags.
            const size_t tri = at.detailTris + (size_t(detail.triBase) + t) * 4;
            // Corners number the polygon's own vertices first and then the detail ones: 4 and 2
            // allow 0 to 5. The cast is needed because char may be signed.
            for (size_t k = 0; k < 3; ++k)
                if (uint8_t(tile[tri + k]) >= poly.vertCount + detail.vertCount)
                    return "a detail triangle corner past its polygon";
            for (int edge = 0; edge < 3; ++edge)
                boundary = boundary ||
                           (dtGetDetailTriEdgeFlags(uint8_t(tile[tri + 3]), edge) & DT_DETAIL_EDGE_BOUNDARY);
        }
        if (!boundary) return "a detail mesh without an edge on its polygon's boundary";
    }
    // Detour takes links from this fixed pool when it connects polygons, and leaves a connection
    // out when the pool is empty.
    if (size_t(h.maxLinkCount) < linksNeeded) return "a tile with too few links for its edges";
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto node = Copy<dtBVNode>(tile, at.bvNodes + size_t(i) * sizeof(dtBVNode));
        // A leaf names a polygon; an inner node how far to skip, which must stay in the tree.
        if (node.i >= h.polyCount || node.i < -h.bvNodeCount) return "a bounding-volume node past the tree";
    }
    return {};
}

} // namespace

// An empty string means the data passed. Limits are checked first because the tile check relies on
// maxPolysPerTile. For example 16 tiles with 262144 polygons each use 4 + 18 = 22 bits, exactly
// the allowance.
std::string NavMeshCache::Problem(const NavMeshData& data) {
    if (!IsPow2(data.maxTiles) || !IsPow2(data.maxPolysPerTile) || Bits(data.maxTiles) > kMaxTileBits ||
        Bits(data.maxTiles) + Bits(data.maxPolysPerTile) > kRefBits)
        return "tile or polygon limits out of range";
    if (data.tiles.size() > size_t(data.maxTiles)) return "more tiles than the grid holds";
    const float grid[] = {data.origin.x, data.origin.y, data.origin.z, data.tileWidth, data.tileHeight};
    if (!Finite(grid, std::size(grid)) || !(data.tileWidth >= kMinTileWorld) ||
        !(data.tileHeight >= kMinTileWorld))
        return "an impossible tile grid";
    for (size_t i = 0; i < data.tiles.size(); ++i) {
        dtMeshHeader header{};
        if (std::string problem = TileProblem(data.tiles[i], data.maxPolysPerTile, header); !problem.empty())
            return problem + " (tile " + std::to_string(i) + ")";
    }
    return {};
}

// Exact float comparison works here: Layout gives the same values for the same input, and
// Serialize stores their bits unchanged. An empty string means the mesh fits the layout.
std::string NavMeshCache::LayoutMismatch(const NavMeshData& data, const NavMeshLayout& layout) {
    const NavMeshData& g = layout.grid;
    if (data.origin.x != g.origin.x || data.origin.y != g.origin.y || data.origin.z != g.origin.z ||
        data.tileWidth != g.tileWidth || data.tileHeight != g.tileHeight || data.maxTiles != g.maxTiles ||
        data.maxPolysPerTile != g.maxPolysPerTile)
        return "a grid other than the scene's";
    for (const std::string& tile : data.tiles) {
        // Checked here too, so the header copy below does not depend on Problem having run first.
        if (tile.size() < sizeof(dtMeshHeader)) return "a tile shorter than its header";
        const auto h = Copy<dtMeshHeader>(tile, 0);
        if (h.x < 0 || h.y < 0 || h.x >= layout.tilesX || h.y >= layout.tilesZ)
            return "a tile outside the scene";
        // Queries walk every cell a tile's bounds touch: bounds far from the tile's own cell made
        // one nearest-point query take seconds.
        const float w = g.tileWidth, d = g.tileHeight, margin = std::max(w, d);
        // Detour's tile y runs along the world's z.
        const float x0 = g.origin.x + float(h.x) * w, z0 = g.origin.z + float(h.y) * d;
        // Bounds may reach one whole tile past the cell on each side: with tiles of 32 and the
        // origin at 0, tile 1 may span 0 to 96 on x. Heights get the larger tile side as margin
        // below the origin and above the layout's top.
        if (!(h.bmin[0] >= x0 - w && h.bmax[0] <= x0 + 2 * w && h.bmin[2] >= z0 - d &&
              h.bmax[2] <= z0 + 2 * d && h.bmin[1] >= g.origin.y - margin &&
              h.bmax[1] <= layout.top + margin))
            return "a tile whose bounds leave its cell";
    }
    return {};
}

std::filesystem::path NavMeshCache::Directory() {
    if (!OverrideDir().empty()) return OverrideDir();
    return Paths::DataDir() / "navcache";
}

// An empty path goes back to the default folder, because Directory tests for it.
void NavMeshCache::SetDirectory(const std::filesystem::path& dir) {
    OverrideDir() = dir;
}

// Array lengths are hashed before their contents, so values cannot move from one array to the next
// and leave the key the same. The result is 64 hex digits, or an empty string if hashing failed.
std::string NavMeshCache::Key(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    Sha256 h;
    h.Add(kMagic, sizeof kMagic);
    h.AddValue(kVersion);
    // Uses the resolved cell sizes: with a radius of 0.5, a cellSize of 0 and one of 0.25 bake the
    // same mesh and share a key.
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.CellSize(), s.CellHeight()})
        h.AddValue(f);
    h.AddValue(int32_t(s.tileSize));
    h.AddValue(uint64_t(geometry.Vertices().size()));
    h.Add(geometry.Vertices().data(), geometry.Vertices().size() * sizeof(float));
    h.AddValue(uint64_t(geometry.Triangles().size()));
    h.Add(geometry.Triangles().data(), geometry.Triangles().size() * sizeof(int));
    // Added only when there are some, so that the keys of scenes without any stay as they were.
    for (const NavMeshAreaVolume& v : geometry.AreaVolumes()) {
        // The order of the volumes changes the key, as it must, since a later volume overwrites an
        // earlier one where they overlap.
        h.Add(v.corners, sizeof v.corners);
        for (float f : {v.minY, v.maxY})
            h.AddValue(f);
        h.AddValue(int32_t(v.area));
    }
    return Hex(h.Finish());
}

std::filesystem::path NavMeshCache::FileFor(const std::string& key) {
    return Directory() / (key + ".navmesh");
}

// The payload is five floats, two limits and a tile count, 32 bytes in all, then each tile behind
// its size. A mesh without tiles therefore makes a file of 44 + 32 = 76 bytes. Any change to this
// order needs the same change in Deserialize and a new kVersion.
std::string NavMeshCache::Serialize(const NavMeshData& data) {
    std::string payload;
    for (float f : {data.origin.x, data.origin.y, data.origin.z, data.tileWidth, data.tileHeight})
        Put(payload, f);
    Put(payload, int32_t(data.maxTiles));
    Put(payload, int32_t(data.maxPolysPerTile));
    Put(payload, uint32_t(data.tiles.size()));
    for (const std::string& tile : data.tiles) {
        Put(payload, uint32_t(tile.size()));
        payload += tile;
    }
    std::string out(kMagic, sizeof kMagic);
    Put(out, kVersion);
    // The hash covers the payload alone; magic and version are compared directly on reading.
    out += HashOf(payload);
    return out + payload;
}

std::optional<NavMeshData> NavMeshCache::Deserialize(const std::string& bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<NavMeshData> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The length test comes first so that the memcmp and the fixed offsets below stay inside the
    // string.
    if (bytes.size() < sizeof kMagic + sizeof kVersion + kHashSize ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic))
        return fail("not a navigation mesh file");
    Reader header(bytes, sizeof kMagic);
    uint32_t version = 0;
    header.Get(version);
    // Compared before the hash, so a file from another version is reported as that and not as
    // damaged.
    if (version != kVersion) return fail("made by another version of the baker");
    const size_t payloadAt = sizeof kMagic + sizeof kVersion + kHashSize;
    const std::string payload = bytes.substr(payloadAt);
    if (HashOf(payload) != bytes.substr(sizeof kMagic + sizeof kVersion, kHashSize))
        return fail("damaged (hash mismatch)");

    NavMeshData data;
    Reader r(payload);
    int32_t maxTiles = 0, maxPolys = 0;
    uint32_t count = 0;
    if (!r.Get(data.origin.x) || !r.Get(data.origin.y) || !r.Get(data.origin.z) || !r.Get(data.tileWidth) ||
        !r.Get(data.tileHeight) || !r.Get(maxTiles) || !r.Get(maxPolys) || !r.Get(count))
        return fail("truncated header");
    // Only what the loop below needs; count is bounded here before any tile is read. Problem does
    // the stricter grid checks afterwards.
    if (maxTiles <= 0 || maxPolys <= 0 || count > uint32_t(maxTiles) || !(data.tileWidth > 0) ||
        !(data.tileHeight > 0))
        return fail("impossible tile grid");
    data.maxTiles = maxTiles;
    data.maxPolysPerTile = maxPolys;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        std::string tile;
        // The size limit is tested before GetBytes, so a wild size never leads to a large
        // allocation.
        if (!r.Get(size) || size > kMaxTileBytes || !r.GetBytes(size, tile)) return fail("truncated tile");
        data.tiles.push_back(std::move(tile));
    }
    if (!r.AtEnd()) return fail("trailing bytes");
    // A matching hash shows only that the payload is what the hash was made from, not that Detour
    // can read it, so the content is still checked.
    if (std::string problem = Problem(data); !problem.empty()) {
        if (error) *error = "impossible content (" + problem + ")";
        return std::nullopt;
    }
    return data;
}

// Gives nothing for a missing, unreadable or refused file. It knows only the key, so comparing the
// mesh with the scene's grid through LayoutMismatch is left to the caller.
std::optional<NavMeshData> NavMeshCache::Load(const std::string& key) {
    const auto file = FileFor(key);
    {
        // The first load of a run clears what bakes killed part way left in the folder.
        static std::mutex mutex;
        // Remembers folders and not a single flag, because SetDirectory can switch to one not yet
        // cleaned. The lock is held during the cleaning, so another thread's first load waits for
        // it.
        static std::set<std::filesystem::path> cleaned;
        std::lock_guard lock(mutex);
        if (cleaned.insert(Directory()).second) Paths::RemoveStaleTempFiles(Directory());
    }
    std::error_code ec;
    // A missing file is the ordinary case before the first bake and is not logged. With ec, a file
    // system error counts as missing instead of throwing.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string error;
    auto bytes = Paths::ReadFile(file, &error);
    if (!bytes) {
        Log::Warning("navigation cache ", file.string(), " unreadable (", error, "); baking again");
        return std::nullopt;
    }
    auto data = Deserialize(*bytes, &error);
    if (!data) Log::Warning("navigation cache ", file.string(), " ", error, "; baking again");
    return data;
}

bool NavMeshCache::Store(const std::string& key, const NavMeshData& data) {
    const auto dir = Directory();
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the write below fails and
    // is logged.
    std::filesystem::create_directories(dir, ec);
    std::string error;
    if (!Paths::WriteFileAtomic(FileFor(key), Serialize(data), &error)) {
        Log::Warning("navigation cache not written to ", dir.string(), ": ", error);
        // A failed write costs only a new bake next time; the caller's mesh is untouched.
        return false;
    }
    return true;
}

} // namespace dv
