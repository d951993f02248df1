#include "engine/navigation/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/platform/Paths.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace dv {

namespace {

constexpr char kMagic[8] = {'D', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1; ///< bump when the builder's output changes for the same input
constexpr size_t kHashSize = 32;
constexpr size_t kMaxTileBytes = 64u << 20;

std::filesystem::path& OverrideDir() {
    static std::filesystem::path dir;
    return dir;
}

struct DigestDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

class Sha256 {
public:
    Sha256() : ctx_(EVP_MD_CTX_new()) {
        ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
    }
    void Add(const void* data, size_t size) { ok_ = ok_ && EVP_DigestUpdate(ctx_.get(), data, size) == 1; }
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

std::string Hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
        out += {digits[c >> 4], digits[c & 15]};
    return out;
}

std::string HashOf(const std::string& payload) {
    Sha256 h;
    h.Add(payload.data(), payload.size());
    return h.Finish();
}

template <class T> void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

/// Reads fixed-size values from a byte string, failing once it runs past the end.
class Reader {
public:
    explicit Reader(const std::string& bytes, size_t at = 0) : bytes_(bytes), at_(at) {}
    template <class T> bool Get(T& v) {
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

} // namespace

std::filesystem::path NavMeshCache::Directory() {
    if (!OverrideDir().empty()) return OverrideDir();
    return Paths::DataDir() / "navcache";
}

void NavMeshCache::SetDirectory(const std::filesystem::path& dir) {
    OverrideDir() = dir;
}

std::string NavMeshCache::Key(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    Sha256 h;
    h.Add(kMagic, sizeof kMagic);
    h.AddValue(kVersion);
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.CellSize(), s.CellHeight()})
        h.AddValue(f);
    h.AddValue(int32_t(s.tileSize));
    h.AddValue(uint64_t(geometry.Vertices().size()));
    h.Add(geometry.Vertices().data(), geometry.Vertices().size() * sizeof(float));
    h.AddValue(uint64_t(geometry.Triangles().size()));
    h.Add(geometry.Triangles().data(), geometry.Triangles().size() * sizeof(int));
    return Hex(h.Finish());
}

std::filesystem::path NavMeshCache::FileFor(const std::string& key) {
    return Directory() / (key + ".navmesh");
}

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
    out += HashOf(payload);
    return out + payload;
}

std::optional<NavMeshData> NavMeshCache::Deserialize(const std::string& bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<NavMeshData> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < sizeof kMagic + sizeof kVersion + kHashSize ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic))
        return fail("not a navigation mesh file");
    Reader header(bytes, sizeof kMagic);
    uint32_t version = 0;
    header.Get(version);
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
    if (maxTiles <= 0 || maxPolys <= 0 || count > uint32_t(maxTiles) || !(data.tileWidth > 0) ||
        !(data.tileHeight > 0))
        return fail("impossible tile grid");
    data.maxTiles = maxTiles;
    data.maxPolysPerTile = maxPolys;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        std::string tile;
        if (!r.Get(size) || size > kMaxTileBytes || !r.GetBytes(size, tile)) return fail("truncated tile");
        data.tiles.push_back(std::move(tile));
    }
    if (!r.AtEnd()) return fail("trailing bytes");
    return data;
}

std::optional<NavMeshData> NavMeshCache::Load(const std::string& key) {
    const auto file = FileFor(key);
    {
        // The first load of a run clears what bakes killed part way left in the folder.
        static std::mutex mutex;
        static std::set<std::filesystem::path> cleaned;
        std::lock_guard lock(mutex);
        if (cleaned.insert(Directory()).second) Paths::RemoveStaleTempFiles(Directory());
    }
    std::error_code ec;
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
    std::filesystem::create_directories(dir, ec);
    std::string error;
    if (!Paths::WriteFileAtomic(FileFor(key), Serialize(data), &error)) {
        Log::Warning("navigation cache not written to ", dir.string(), ": ", error);
        return false;
    }
    return true;
}

} // namespace dv
