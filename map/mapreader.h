// The map's data files read in a process of their own: the netCDF library, and HDF5 under it,
// run in terravue-mapreader (a short-lived helper installed beside the program, in
// libexec/terravue), never in the program. A damaged file can make those libraries read past
// their buffers, abort or loop for ever (a few bytes changed in a file's global heap are
// enough); in the helper that ends the helper, which is stopped after a time limit, and the
// program is told the file could not be read.
//
// The helper is asked for the variables and attributes a reader needs and writes them to a pipe
// (map/internal/mapreader.h has the protocol); the program checks every length and count it is
// given before it trusts it, as it would a file's own.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace worldmap {

// Why the map's data cannot be read: the library cannot be loaded, a file is missing, is not
// what it should be, or stopped the reader. what() says which, naming the file.
class MapDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What is asked of a file: a variable's values as 32-bit or 16-bit integers or signed bytes
// (whatever its own type, as netCDF converts them), or a global text attribute (empty when the
// file has none).
struct Wanted {
    enum class Kind : char { Int = 'i', Short = 's', Byte = 'b', Text = 't' };
    Kind kind;
    const char* name;
    // A variable the file may lack; a missing one that is not optional fails the reading.
    bool optional = false;
};

// Ends the helper of every reading under way, in any thread: each fails at once ("the reading
// was stopped"). For a view that goes away, and a program that quits, while a reading runs: a
// damaged file that makes the library loop would keep them waiting until the time limit.
void StopReadings();

// A netCDF file's wanted variables and attributes, read by the helper.
class NetCdfContents {
public:
    // Reads them all at once. Throws MapDataError, naming the file: the helper could not be
    // started, the file could not be opened or lacks a variable, the libraries failed or took
    // longer than the time limit, or the helper's answer was broken or larger than any map's
    // data.
    NetCdfContents(const std::string& path, std::span<const Wanted> wanted);

    // Whether the file has an optional variable.
    bool has(const char* name) const;
    // A variable's values (all of them, every dimension flattened), taken out: a second call
    // gives none. T is int, short or signed char, as it was asked for.
    template <class T> std::vector<T> take(const char* name);
    // A variable's first value, which must be there.
    int scalar(const char* name) const;
    std::string text(const char* name) const;

    [[noreturn]] void fail(const std::string& what) const;

private:
    struct Item {
        Wanted wanted{};
        bool present = false;
        std::vector<int> ints;
        std::vector<short> shorts;
        std::vector<signed char> bytes;
        std::string text;
    };
    const Item& item(const char* name) const;
    Item& item(const char* name);

    std::string path_;
    std::vector<Item> items_;
};

} // namespace worldmap
