// A GeoPackage's spatial index (the R*Tree GIS programs find features by), made as GDAL makes it,
// once the features are written.
//
// GDAL 3.8 and later build it in bulk themselves: OGRGeoPackageTableLayer::CreateSpatialIndex(),
// run on a table that already holds its features, reads their boxes, builds the tree in memory
// and writes it straight into the R*Tree's tables (gdal_sqlite_rtree_bl_from_feature_table() of
// ogr/ogrsf_frmts/sqlite/sqlite_rtree_bulk_load/; OSGeo/gdal#8596, GDAL 3.8.0). The SQL function
// CreateSpatialIndex(table, column) runs it; it is called here once the last row is in, on a
// layer created with SPATIAL_INDEX=NO (with YES, GDAL runs it when it closes the layer, or fills
// a tree of its own as features come through it). With such a GDAL nothing of ours is written
// into the index.
//
// GDAL before 3.8 (Debian 12 has 3.6) fills the same index an R*Tree insertion through SQL per
// feature: nine tenths of the time a million points take to write (docs/PERFORMANCE.md). For it
// alone, behind a check of the GDAL loaded (its runtime version, not the one built against), a
// stand-in: the index made by GDAL on the empty table (its table, triggers and gpkg_extensions row
// exactly as GDAL makes them), its triggers set aside while the features are written, their boxes
// kept, and at the end the tree packed (sort-tile-recursive: full nodes of neighbouring boxes) and
// written into the R*Tree's own tables in the format SQLite documents for them (ext/rtree/rtree.c,
// "Database Format of R-Tree Tables"; https://sqlite.org/rtree.html), as GDAL 3.8's bulk loader
// writes them: the empty root replaced; every node a blob of the root's size, the tree's depth in
// the root's first two bytes, then the count of cells and the cells (an id and a box, big-endian,
// the box in single precision rounded outwards as SQLite rounds it); every node but the root in
// %_parent, every feature's leaf in %_rowid. The triggers then go back as GDAL made them, so that
// SQLite and GDAL keep the index up as features are later changed, added or removed. The nodes are
// numbered level by level from the root (GDAL's loader numbers them depth first): SQLite finds a
// node by the number in its parent's cell, whatever the order.
//
// The boxes are kept in memory until the end (24 bytes each, about 100 bytes each while they are
// packed): beyond a limit of boxes they are let go and, at the end, SQLite fills the index from
// the table in one INSERT ... SELECT, as GDAL before 3.8 does, slower but in the memory of
// SQLite's cache.
//
// SQLite is GDAL's own, reached through the library GDAL has loaded; where it cannot be (or the
// index is not as expected) the triggers stay and GDAL fills the index itself, only slower.
#pragma once

#include "gis/gdallibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gis {

struct Sqlite;

class GeoPackageIndex {
public:
    // The boxes kept to be packed, at most: about 100 MB of them, 400 MB while packing.
    static constexpr std::size_t kMostBoxes = std::size_t{1} << 22;

    // Who builds the tree: GDAL, from the table once the rows are in, or the stand-in here.
    enum class Builder { Gdal, Packed };
    // GDAL where the GDAL loaded builds the index in bulk itself (3.8 and later), else Packed.
    static Builder For(const GdalFunctions& gdal);

    // For the layer, created without an index (SPATIAL_INDEX=NO) and still empty, the index to
    // be made by `builder` (For(gdal) when not given). Packed: the index made now, GDAL's way,
    // and its triggers set aside; at most `mostBoxes` boxes are kept to be packed. Throws
    // std::runtime_error with GDAL's message when GDAL cannot make the index.
    GeoPackageIndex(const GdalFunctions& gdal, GDALDatasetH dataset, OGRLayerH layer);
    GeoPackageIndex(const GdalFunctions& gdal, GDALDatasetH dataset, OGRLayerH layer,
                    Builder builder, std::size_t mostBoxes = kMostBoxes);
    ~GeoPackageIndex();
    GeoPackageIndex(const GeoPackageIndex&) = delete;
    GeoPackageIndex& operator=(const GeoPackageIndex&) = delete;

    Builder builder() const { return builder_; }

    // A feature written, by its id and its geometry's envelope (kept only to be packed).
    void add(std::int64_t id, const OGREnvelope& envelope);
    // After the last row. GDAL: the index made by GDAL from the table. Packed: the tree written
    // into the index's tables and the triggers put back, in a transaction of its own. Throws
    // std::runtime_error with GDAL's or SQLite's message.
    void finish();

    // The boxes of a packed tree: an id and its box as the R*Tree keeps it, in single precision
    // rounded outwards as SQLite rounds it.
    struct Entry {
        std::int64_t id;
        float box[4]; // min x, max x, min y, max y
    };
    // The R*Tree's nodes for these entries, nodes of `size` bytes holding at most `capacity`
    // cells each: the root first (node 1), every node's number its place + 1, and for each node
    // its parent's number (0 for the root). The entries are reordered.
    struct Tree {
        std::vector<std::vector<unsigned char>> nodes;
        std::vector<std::int64_t> parents;
        std::vector<std::pair<std::int64_t, std::int64_t>> leaves; // entry id, leaf node
    };
    static Tree Pack(std::vector<Entry>& entries, std::size_t size, std::size_t capacity);

private:
    // Has GDAL make the index on the table as it is (CreateSpatialIndex). Throws
    // std::runtime_error with GDAL's message.
    void makeByGdal() const;

    const GdalFunctions& gdal_;
    GDALDatasetH dataset_;
    Builder builder_;
    void* db_ = nullptr;
    const Sqlite* sqlite_ = nullptr;
    std::size_t mostBoxes_;
    bool packs_ = false, finished_ = false;
    bool fromTable_ = false;          // too many boxes: the index filled from the table at the end
    std::string table_, column_, id_; // the table, its geometry and its feature id
    std::string rtree_;               // the R*Tree's name, rtree_<table>_<column>
    std::vector<std::string> triggers_; // the SQL of the triggers set aside
    std::vector<Entry> entries_;
};

} // namespace gis
