// A GeoPackage's spatial index built in one go when the features are written, instead of a
// feature at a time.
//
// A GeoPackage indexes its features with SQLite's R*Tree, which GDAL fills a feature at a time
// (through triggers, or one INSERT ... SELECT at the end): each insertion walks and splits the
// tree through SQL on its tables, two thirds of the time a million points take to write. Here
// the index is made by GDAL on the empty table (its table, triggers and extension as GDAL makes
// them), its triggers are set aside while the features are written, the features' boxes are
// kept, and at the end the tree is packed from them (sort-tile-recursive: full nodes of
// neighbouring boxes) and written straight into the R*Tree's own tables, the triggers put back.
// The tree is the one SQLite would read and keep up as features are later added or removed.
//
// The boxes are kept in memory until the end (24 bytes each, about 100 bytes each while they are
// packed): beyond a limit of boxes they are let go and, at the end, SQLite fills the index from
// the table in one INSERT ... SELECT, as GDAL does, slower but in the memory of SQLite's cache.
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

    // Makes the layer's spatial index, GDAL's way, on the empty layer (created without one) and
    // sets its triggers aside; at most `mostBoxes` boxes are kept to be packed. Throws
    // std::runtime_error with GDAL's message when GDAL cannot make the index.
    GeoPackageIndex(const GdalFunctions& gdal, GDALDatasetH dataset, OGRLayerH layer,
                    std::size_t mostBoxes = kMostBoxes);
    ~GeoPackageIndex();
    GeoPackageIndex(const GeoPackageIndex&) = delete;
    GeoPackageIndex& operator=(const GeoPackageIndex&) = delete;

    // A feature written, by its id and its geometry's envelope.
    void add(std::int64_t id, const OGREnvelope& envelope);
    // Writes the tree into the index's tables and puts the triggers back, in a transaction of
    // its own. Throws std::runtime_error with SQLite's message.
    void finish();

    // The boxes of a packed tree: an id and its box as the R*Tree keeps it, in single precision
    // rounded outwards.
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
    const GdalFunctions& gdal_;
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
