#include "engine/navigation/NavMeshTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine {

namespace {

// Far beyond any level, small enough that Detour's and the crowd's float-to-int conversions of
// positions on the mesh stay in range.
constexpr float kMaxCoordinate = 1e6f;
// Detour divides by the tile's width and depth to find the tile under a point.
constexpr float kMinTileExtent = 0.01f;

std::uint64_t Align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }
bool Sane(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

// The tile's sections, laid out one after the other, each padded to 4 bytes (as Detour reads them).
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& data) : _data(data) {}

    // Places a section of `count` items of `itemSize` bytes at the current end; false past the data.
    bool Section(std::uint64_t count, std::uint64_t itemSize, std::uint64_t& offset) {
        offset = _end;
        _end += Align4(count * itemSize);
        return _end <= _data.size();
    }
    std::uint64_t end() const { return _end; }

    // Copied out, not cast: the bytes need not be aligned for T.
    template <class T>
    T At(std::uint64_t offset, std::uint64_t index) const {
        T v;
        std::memcpy(&v, _data.data() + offset + index * sizeof(T), sizeof(T));
        return v;
    }

private:
    const std::vector<unsigned char>& _data;
    std::uint64_t _end = 0;
};

std::string HeaderProblem(const dtMeshHeader& h) {
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not a Detour tile of this version";
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "a tile other than the single tile 0, 0, 0";
    if (h.polyCount < 1 || h.vertCount < 3 || h.vertCount > 0xffff) return "polygon or vertex count out of range";
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.offMeshConCount != h.polyCount - h.offMeshBase)
        return "off-mesh connections that are not the last polygons";
    if (h.detailMeshCount != h.offMeshBase) return "not one detail mesh for each ground polygon";
    if (h.maxLinkCount < 1 || h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0)
        return "a negative or zero count";
    for (float v : {h.walkableHeight, h.walkableRadius, h.walkableClimb})
        if (!Sane(v) || v < 0) return "agent sizes out of range";
    for (int i = 0; i < 3; ++i)
        if (!Sane(h.bmin[i]) || !Sane(h.bmax[i]) || h.bmin[i] > h.bmax[i]) return "bounds out of range";
    if (h.bmax[0] - h.bmin[0] < kMinTileExtent || h.bmax[2] - h.bmin[2] < kMinTileExtent) return "a tile of no width";
    // The inverse cell size: queries quantise points inside the bounds by it into 16 bits.
    if (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0) return "a cell size of zero or less";
    for (int i = 0; i < 3; ++i)
        if ((h.bmax[i] - h.bmin[i]) * h.bvQuantFactor >= 65535.0f) return "bounds too large for the cell size";
    return {};
}

// Detour walks from polygon to polygon through shared edges (a ray cast keeps walking until it
// leaves the mesh): polygons that are not convex, wound the other way, or that name a neighbour
// which does not name them back over the same edge can send it round in a circle for ever.
std::string GroundPolyProblem(const Reader& r, std::uint64_t verts, std::uint64_t polys, int index) {
    const auto poly = r.At<dtPoly>(polys, index);
    const int n = poly.vertCount;
    float x[DT_VERTS_PER_POLYGON], z[DT_VERTS_PER_POLYGON];
    for (int j = 0; j < n; ++j) {
        x[j] = r.At<float>(verts, 3 * std::uint64_t(poly.verts[j]));
        z[j] = r.At<float>(verts, 3 * std::uint64_t(poly.verts[j]) + 2);
    }
    double area = 0;
    for (int j = 0; j < n; ++j) {
        const int next = (j + 1) % n;
        area += double(x[j]) * z[next] - double(x[next]) * z[j];
        // Seen from above, our builder winds every polygon one way: all of it lies to one side of each edge.
        for (int k = 0; k < n; ++k) {
            const double cross = (double(x[next]) - x[j]) * (double(z[k]) - z[j]) - (double(z[next]) - z[j]) * (double(x[k]) - x[j]);
            if (cross > 0) return "not convex or wound the wrong way";
        }
    }
    if (area >= 0) return "of no area or wound the wrong way";

    for (int j = 0; j < n; ++j) {
        const unsigned short nei = poly.neis[j];
        if (nei == 0 || (nei & DT_EXT_LINK)) continue;
        if (nei - 1 == index) return "that is its own neighbour";
        const auto other = r.At<dtPoly>(polys, nei - 1);
        bool shared = false;
        for (int k = 0; k < other.vertCount && !shared; ++k)
            shared = other.neis[k] == index + 1 && other.verts[k] == poly.verts[(j + 1) % n] &&
                     other.verts[(k + 1) % other.vertCount] == poly.verts[j];
        if (!shared) return "with a neighbour that does not share the edge back";
    }
    return {};
}

}  // namespace

std::string NavMeshTileCheck::Problem(const std::vector<unsigned char>& tileData) {
    dtMeshHeader h;
    if (tileData.size() < sizeof h) return "shorter than a tile header";
    std::memcpy(&h, tileData.data(), sizeof h);
    if (std::string p = HeaderProblem(h); !p.empty()) return p;

    Reader r(tileData);
    std::uint64_t header, verts, polys, links, details, detailVerts, detailTris, bvNodes, offMesh;
    if (!r.Section(1, sizeof(dtMeshHeader), header) || !r.Section(h.vertCount, 3 * sizeof(float), verts) ||
        !r.Section(h.polyCount, sizeof(dtPoly), polys) || !r.Section(h.maxLinkCount, sizeof(dtLink), links) ||
        !r.Section(h.detailMeshCount, sizeof(dtPolyDetail), details) ||
        !r.Section(h.detailVertCount, 3 * sizeof(float), detailVerts) ||
        !r.Section(h.detailTriCount, 4, detailTris) || !r.Section(h.bvNodeCount, sizeof(dtBVNode), bvNodes) ||
        !r.Section(h.offMeshConCount, sizeof(dtOffMeshConnection), offMesh) || r.end() != tileData.size())
        return "section sizes that do not add up to the data's size";

    for (std::uint64_t i = 0; i < 3 * std::uint64_t(h.vertCount); ++i)
        if (!Sane(r.At<float>(verts, i))) return "a vertex out of range";
    for (std::uint64_t i = 0; i < 3 * std::uint64_t(h.detailVertCount); ++i)
        if (!Sane(r.At<float>(detailVerts, i))) return "a detail vertex out of range";

    // Detour makes one link for each inner edge, two for each edge to a neighbour tile and up to
    // four for each off-mesh connection: the links section must hold them all.
    std::uint64_t linksNeeded = 4 * std::uint64_t(h.offMeshConCount);
    for (int i = 0; i < h.polyCount; ++i) {
        const auto poly = r.At<dtPoly>(polys, i);
        const bool ground = i < h.offMeshBase;
        if (poly.getType() != (ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION))
            return "polygon " + std::to_string(i) + " of the wrong type";
        if (ground ? poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON : poly.vertCount != 2)
            return "polygon " + std::to_string(i) + " with a wrong vertex count";
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return "polygon " + std::to_string(i) + " with a vertex index out of range";
            const unsigned short nei = poly.neis[j];
            if (nei == 0) continue;
            if (!ground) return "off-mesh polygon " + std::to_string(i) + " with a neighbour";
            if (nei & DT_EXT_LINK) {
                if ((nei & ~DT_EXT_LINK) > 7) return "polygon " + std::to_string(i) + " with a wrong neighbour side";
                linksNeeded += 2;
            } else {
                if (nei > h.offMeshBase) return "polygon " + std::to_string(i) + " with a neighbour out of range";
                linksNeeded += 1;
            }
        }
    }
    if (std::uint64_t(h.maxLinkCount) < linksNeeded) return "too few links for the polygons' edges";
    for (int i = 0; i < h.offMeshBase; ++i)
        if (std::string p = GroundPolyProblem(r, verts, polys, i); !p.empty()) return "polygon " + std::to_string(i) + " " + p;

    for (int i = 0; i < h.detailMeshCount; ++i) {
        const auto d = r.At<dtPolyDetail>(details, i);
        if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h.detailTriCount))
            return "detail mesh " + std::to_string(i) + " out of the detail arrays";
        // A detail triangle's corners count the polygon's own vertices first, then the detail mesh's.
        const int corners = r.At<dtPoly>(polys, i).vertCount + d.vertCount;
        bool boundary = false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const std::uint64_t tri = 4 * (std::uint64_t(d.triBase) + t);
            for (int k = 0; k < 3; ++k)
                if (r.At<unsigned char>(detailTris, tri + k) >= corners)
                    return "detail mesh " + std::to_string(i) + " with a triangle index out of range";
            const unsigned char edgeFlags = r.At<unsigned char>(detailTris, tri + 3);
            for (int k = 0; k < 3; ++k) boundary |= dtGetDetailTriEdgeFlags(edgeFlags, k) == DT_DETAIL_EDGE_BOUNDARY;
        }
        // Detour's nearest point on a polygon takes the nearest of these edges, and has none to take
        // (a null vertex) without them.
        if (!boundary) return "detail mesh " + std::to_string(i) + " with no triangle on the polygon's edge";
    }

    // Detour walks the tree front to back: a leaf names a ground polygon, any other node skips
    // forward over its subtree, never past the end.
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto node = r.At<dtBVNode>(bvNodes, i);
        for (int k = 0; k < 3; ++k)
            if (node.bmin[k] > node.bmax[k]) return "bounding-volume node " + std::to_string(i) + " with inverted bounds";
        const bool fits = node.i >= 0 ? node.i < h.offMeshBase
                                      : node.i != INT32_MIN && std::int64_t(i) - node.i <= h.bvNodeCount;
        if (!fits) return "bounding-volume node " + std::to_string(i) + " with an index out of range";
    }

    for (int i = 0; i < h.offMeshConCount; ++i) {
        const auto con = r.At<dtOffMeshConnection>(offMesh, i);
        if (con.poly != h.offMeshBase + i || (con.side != 0xff && con.side > 7))
            return "off-mesh connection " + std::to_string(i) + " with a wrong polygon or side";
        for (float v : con.pos)
            if (!Sane(v)) return "off-mesh connection " + std::to_string(i) + " out of range";
        if (!Sane(con.rad) || con.rad < 0) return "off-mesh connection " + std::to_string(i) + " out of range";
    }
    return {};
}

}  // namespace Engine
