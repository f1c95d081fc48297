/*
 * Keeps baked navigation meshes as files, so that a mesh with the same geometry and settings can
 * be loaded instead of built again. KeyOf hashes those inputs, PathOf turns the key into a file
 * name, Save writes the mesh's parameters, bounds and tiles followed by a checksum, and Load reads
 * them back in the same order. Load and Save must change together, as the fields are raw memory
 * with no tags. A file that fails a check counts as absent: Load returns false and leaves its
 * output untouched.
 */
#include "platform/engine/navigation/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/navigation/NavGeometry.h"
#include "platform/engine/navigation/NavMeshBuildSettings.h"

namespace engine {

namespace {

// Change this whenever the file layout changes; Load then refuses older files instead of
// misreading them.
constexpr char kMagic[8] = {'R', 'K', 'N', 'A', 'V', 'M', 'S', '1'};
constexpr uint32_t kMaxTileBytes = 64u << 20;

// FNV-1a: stable across runs and builds, unlike std::hash.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void AddValue(T v) {
        Add(&v, sizeof v);
    }
};

class Reader {
public:
    explicit Reader(std::vector<char> bytes) : bytes_(std::move(bytes)) {}
    bool Read(void* out, size_t n) {
        // Comparing n with the bytes left, and not at_ + n with the size, avoids overflow for a
        // huge n. A failed read moves nothing.
        if (n > bytes_.size() - at_) return false;
        std::memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    template <class T>
    bool ReadValue(T& v) {
        return Read(&v, sizeof v);
    }
    size_t at() const { return at_; }
    size_t size() const { return bytes_.size(); }
    const char* data() const { return bytes_.data(); }

private:
    std::vector<char> bytes_;
    size_t at_ = 0;
};

}  // namespace

uint64_t NavMeshCache::KeyOf(const NavGeometry& g, const NavMeshBuildSettings& s) {
    Fnv f;
    // Each setting that affects the bake has to be in this list: one left out could change without
    // changing the key, and an outdated mesh would be loaded.
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxSlope, s.agentMaxClimb, s.cellSize, s.cellHeight,
                    s.tileSize, s.minRegionArea, s.maxEdgeLength})
        f.AddValue(v);
    f.AddValue(g.vertices.size());
    f.Add(g.vertices.data(), g.vertices.size() * sizeof(float));
    f.AddValue(g.triangles.size());
    f.Add(g.triangles.data(), g.triangles.size() * sizeof(int));
    return f.h;
}

std::string NavMeshCache::PathOf(uint64_t key) const {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return (std::filesystem::path(folder_) / name).string();
}

bool NavMeshCache::Load(uint64_t key, Mesh& out) const {
    std::ifstream in(PathOf(key), std::ios::binary);
    if (!in) return false;
    Reader r{std::vector<char>(std::istreambuf_iterator<char>(in), {})};
    // At least 24 bytes: 8 each for the magic, the key and the checksum. Without this test the
    // subtraction below could wrap around.
    if (r.size() < sizeof kMagic + 2 * sizeof(uint64_t)) return false;
    // The checksum covers everything before it.
    Fnv sum;
    sum.Add(r.data(), r.size() - sizeof(uint64_t));
    uint64_t stored = 0;
    std::memcpy(&stored, r.data() + r.size() - sizeof stored, sizeof stored);
    if (stored != sum.h) return false;

    char magic[sizeof kMagic];
    uint64_t fileKey = 0;
    dtNavMeshParams params;
    Mesh m;
    int32_t count = 0;
    if (!r.Read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !r.ReadValue(fileKey) || fileKey != key || !r.ReadValue(params) || !r.Read(m.bmin, sizeof m.bmin) ||
        !r.Read(m.bmax, sizeof m.bmax) || !r.ReadValue(m.polygons) || !r.ReadValue(count) || count <= 0 ||
        count > params.maxTiles)
        return false;
    m.mesh = dtAllocNavMesh();
    if (!m.mesh || dtStatusFailed(m.mesh->init(&params))) {
        dtFreeNavMesh(m.mesh);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        // The size is checked before allocating, so a damaged length cannot ask for a huge block.
        if (!r.ReadValue(size) || size < sizeof(dtMeshHeader) || size > kMaxTileBytes ||
            size > r.size() - r.at()) {
            dtFreeNavMesh(m.mesh);
            return false;
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data || !r.Read(data, size) ||
            dtStatusFailed(m.mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            // With DT_TILE_FREE_DATA the mesh owns the buffer only once addTile succeeds, so the
            // buffer of a failed tile is freed separately.
            dtFree(data);
            dtFreeNavMesh(m.mesh);
            return false;
        }
        ++m.tiles;
    }
    // Only the checksum may be left; surplus bytes mean the tiles were not read as they were
    // written.
    if (r.at() != r.size() - sizeof(uint64_t)) {
        dtFreeNavMesh(m.mesh);
        return false;
    }
    out = m;
    return true;
}

void NavMeshCache::Save(uint64_t key, const Mesh& baked) const {
    const dtNavMesh& mesh = *baked.mesh;
    std::vector<char> bytes;
    auto put = [&bytes](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
    };
    put(kMagic, sizeof kMagic);
    put(&key, sizeof key);
    put(mesh.getParams(), sizeof(dtNavMeshParams));
    put(baked.bmin, sizeof baked.bmin);
    put(baked.bmax, sizeof baked.bmax);
    put(&baked.polygons, sizeof baked.polygons);
    // In slot order, which is the order the bake added them in.
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->data && t->dataSize > 0)
            tiles.push_back(t);
    const int32_t count = static_cast<int32_t>(tiles.size());
    put(&count, sizeof count);
    for (const dtMeshTile* t : tiles) {
        const uint32_t size = static_cast<uint32_t>(t->dataSize);
        put(&size, sizeof size);
        put(t->data, size);
    }
    Fnv sum;
    sum.Add(bytes.data(), bytes.size());
    put(&sum.h, sizeof sum.h);

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Written under a name with the process id and then renamed, so a reader finds the old file or
    // the new one but not one in the middle of being written, and two processes saving the same
    // key do not write into each other's file.
    const std::string path = PathOf(key), temporary = path + ".part" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Log::Warning("NavMesh: cannot write the baked mesh to " + temporary);
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The block above has closed the stream by now, so buffered bytes are flushed before the file
    // gets its final name.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        Log::Warning("NavMesh: cannot keep the baked mesh as " + path + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
    }
}

}  // namespace engine
