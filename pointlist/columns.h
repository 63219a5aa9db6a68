// Which fields of a row hold a command's inputs: found by header name, chosen by the user, or
// taken in order; and a whole row of fields through a RowConverter.
#pragma once

#include "geodesy/angletext.h"
#include "geodesy/numbertext.h"
#include "pointlist/convert.h"

#include <algorithm>
#include <span>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pointlist {

// Whether a line's fields name a known column: one of them is a column name an input may have,
// as foldedName compares names (any case, the blanks around it aside): lat, latitude, phi,
// Breite, latitud ...; lon, long, longitude, lan, Länge, longitud ...; x, easting, Rechtswert,
// Ost, est ...; y, northing, Hochwert, Nord ...; z; h, height, Höhe, hauteur, altura ...; zone;
// hemisphere, hemi; mgrs; azimuth, azi, az; distance, dist, s12; polygon, parcel, plot, lot,
// ring, feature, Flurstück ...; part; hole: those columnNames gives; for two points with 1 or 2
// (lat1, Länge2, ...).
bool looksLikeHeader(const std::vector<std::string>& fields);

// The header names an input's column is found by, in the order they are tried: the English
// ones, then those of other European languages ("lat", "latitude", "phi", "breite", ... for the
// latitude's), in lower case.
std::vector<std::string> columnNames(std::string_view role);

// "no column named lat, latitude, ... or λ": the names a role's column was looked for by.
std::string noColumnNamed(std::string_view role);

// Whether a field holds a value a row may give, which a header's names do not: a number or an
// angle with either decimal separator (52,520008; 35°40'37.5"N; 2016), or an MGRS reference
// with digits (33UUU0512).
bool holdsValue(std::string_view field);

// Whether a list's first row is its header by its names: it names two known columns
// (looksLikeHeader), or it names one, or one of its fields is one of `named` (the columns the
// user named a column by, --group's), while none of its fields holds a value (holdsValue: a
// point named "Nord" in a row of numbers is a row).
bool headerByNames(const std::vector<std::string>& fields,
                   const std::vector<std::string>& named = {});

// The index of a column a list does not have (an optional one): read as the parameter's default,
// an empty text or a number 0.
inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// The fields that hold a converter's columns (RowConverter::columns), 0-based, or kNoColumn. A
// latitude and longitude may share one field ("35.5 51.2", read with SplitCoordinate): then
// `pairs` is set and `index` holds one field per point.
struct Columns {
    std::vector<std::size_t> index;
    bool pairs = false;
    std::size_t width = 0; // the header's number of fields, 0 without a header
};

// A column the user chose: by its 0-based number, or by its header name.
struct ColumnChoice {
    std::optional<std::size_t> index;
    std::string name;
};

// A column a parameter names (commands::Parameter::namesColumnOf: area's group column): the
// input it holds, and the name or 1-based number given.
struct NamedColumn {
    const commands::Value* role = nullptr;
    std::string name;
};
// The columns the parameters name, those given and not empty.
std::vector<NamedColumn> namedColumns(const Parameters& parameters);
// The 0-based column a name or 1-based number names, as --columns reads them: a number is the
// column's (beyond the header's, none), a name is found in the header (trimmed, any case); none
// when it names no column.
std::optional<std::size_t> namedColumn(std::string_view name,
                                       const std::vector<std::string>* header);

// Why columns cannot be found. what() says it without naming any option: "needs 2 columns for
// utm", "no column 'height'", "no column named lat, latitude, ... or λ" (noColumnNamed), "the
// polygon column is chosen twice".
class ColumnError : public std::invalid_argument {
public:
    enum class Kind { WrongCount, NoSuchColumn, NotFound, ChosenTwice };
    ColumnError(Kind kind, const std::string& message, std::string_view role = {})
        : std::invalid_argument(message), kind_(kind), role_(role) {}
    Kind kind() const { return kind_; }
    // The column's role ("zone") for NotFound; for NoSuchColumn and ChosenTwice, that of the
    // column a parameter names ("polygon": its name found nothing, or the chosen columns reach
    // it too), empty for a column the choice alone names.
    std::string_view role() const { return role_; }

private:
    Kind kind_;
    std::string role_;
};

// The columns for a converter. `chosen` names every column in order, or one per latitude and
// longitude pair of an angle-only command; empty to find them in the header by name, or without
// a header to take the first fields in order. An optional column (RowConverter::optionalColumn:
// an optional input such as a height, or a parameter a row gives where the list has a column for
// it, WhenOmitted::ColumnIfAny) is kNoColumn when `chosen` does not reach it or gives it
// kNoColumn, when the header does not name it, and in a list without a header. A column the
// converter's parameters name (namedColumns) is that one, which `chosen` must not reach. Throws
// ColumnError.
Columns findColumns(const RowConverter& converter, const std::vector<std::string>* header,
                    const std::vector<ColumnChoice>& chosen);
// The same for a command whose columns stand for `roles` (what RowConverter::columns gives), of
// which those marked in `optional` may be absent, and those `named` are named.
Columns findColumns(const commands::Command& command,
                    const std::vector<const commands::Value*>& roles,
                    const std::vector<std::string>* header, const std::vector<ColumnChoice>& chosen,
                    const std::vector<bool>& optional = {},
                    const std::vector<NamedColumn>& named = {});

// Gives `use` the inputs of a row's fields, in the order of the columns. Returns "" when it did,
// or the message of a row whose fields cannot be read so: a missing field, a pair that is not
// two angles (written with the list's decimal separator).
template <class Use>
std::string withInputs(const Columns& columns, const std::vector<std::string>& fields,
                       const Use& use, const Decimals& decimals = {}) {
    for (std::size_t i : columns.index)
        if (i != kNoColumn && i >= fields.size())
            return "The row has no column " + std::to_string(i + 1) + ".";
    // Room for the inputs of every command on the stack, more on the heap.
    Input room[8];
    std::vector<Input> more;
    Input* inputs = room;
    if (columns.index.size() > std::size(room)) {
        more.resize(columns.index.size());
        inputs = more.data();
    }
    if (!columns.pairs) {
        const std::size_t n = columns.index.size();
        for (std::size_t k = 0; k < n; ++k) {
            if (columns.index[k] == kNoColumn)
                inputs[k].absent = true;
            else
                inputs[k].text = fields[columns.index[k]];
        }
        use(std::span<const Input>(inputs, n));
        return {};
    }
    // Each field a latitude and longitude, split into the parts of both angles.
    std::optional<geodesy::CoordinateParts> pairs[2];
    std::size_t n = 0;
    for (std::size_t k = 0; k < columns.index.size() && k < 2; ++k) {
        const std::string& field = fields[columns.index[k]];
        pairs[k] = splitCoordinate(field, decimals.separator());
        if (!pairs[k])
            return notANumber(field, decimals, TextRead::Coordinate) + ".";
        inputs[n++] = {field, &pairs[k]->lat};
        inputs[n++] = {field, &pairs[k]->lon};
    }
    use(std::span<const Input>(inputs, n));
    return {};
}

// One row's fields through the converter, into a result whose texts' room is reused, row after
// row, its numbers read and written with the list's decimal separator. A missing field or a pair
// that is not two angles fails the row like a bad number would.
void convertFields(const RowConverter& converter, const Columns& columns,
                   const std::vector<std::string>& fields, RowResult& result,
                   const Decimals& decimals = {});

} // namespace pointlist
