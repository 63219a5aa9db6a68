#include "cli/options.h"

#include "cli/exitstatus.h"
#include "commands/catalogue.h"
#include "geodesy/angletext.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

namespace cli {
namespace {

constexpr const char* kProgram = "terravue-convert";
constexpr std::string_view kSeparator = ".";

const char* const kHelp = R"(Usage: terravue-convert COMMAND [OPTIONS] [INPUT] [-o OUTPUT]

Converts every point of a list with the same arithmetic, rounding and messages as the
calculator's windows. INPUT and OUTPUT default to standard input and output.

Commands, the columns they read and the columns they add:
  utm              lat, lon          -> zone, x, y, k    [--zone N | --lon0 DEG]
                   without either, each point goes to the zone the UTM window gives its
                   longitude (Iran's four bands 45, 51, 57, 63 included)
  utm-inverse      x, y [, zone]     -> lat, lon          [--zone N | --lon0 DEG | a zone column]
  tm               lat, lon          -> x, y, k           --lon0 [--lat0 0] [--k0 0.9996]
  tm-inverse       x, y              -> lat, lon          --lon0 [--lat0 0] [--k0 0.9996]
  lambert          lat, lon          -> x, y              --lat0 --lon0 --lat1 --lat2
  lambert-inverse  x, y              -> lat, lon          --lat0 --lon0 --lat1 --lat2
  azimuth          lat1, lon1, lat2, lon2 -> azimuth1, azimuth2
  geodesic         lat1, lon1, lat2, lon2 -> distance, azimuth1, azimuth2, back_azimuth
                   the exact geodesic of the Geodesic Line window: azimuth1 at point 1
                   towards 2, azimuth2 at 2 onwards, back_azimuth at 2 towards 1
  geodesic-direct  lat1, lon1, azimuth1, distance -> lat2, lon2, azimuth2, back_azimuth
                   a negative distance runs the line backwards
  utmups           lat, lon          -> zone, hemisphere, easting, northing, convergence, k,
                                        mgrs       [--zone N] [--mgrs-precision METRES]
                   the standard UTM / UPS grid of each point (Norway and Svalbard zones, UPS
                   beyond 84 N and 80 S), or the zone --zone forces (0 for UPS); convergence
                   in decimal degrees; mgrs only on WGS 84 (298.257223563), else empty
  utmups-inverse   zone, easting, northing [, hemisphere] -> lat, lon, convergence, k, mgrs
                   [--mgrs-precision METRES]; the zone column holds 23S, 23n, 0N or N (UPS,
                   as GeoConvert writes it), or 23K (an MGRS latitude band, checked against
                   the position), or the zone alone with a hemisphere column (N or S)
  mgrs-inverse     mgrs              -> lat, lon, zone, hemisphere, easting, northing
                   the centre of the reference's square; on WGS 84 (298.257223563) only
                   (a reference written with blanks, 23K PQ 87406 65617, is quoted unless
                   the file is comma-, semicolon- or tab-separated)
                   The grid commands take WGS 84 (298.257223563) unless --ellipsoid or --a
                   says otherwise; they compute in double precision and round their numbers
                   correctly to 15 digits; --mgrs-precision is 100000, 10000, ... 1 (the
                   default), 0.1, 0.01 or 0.001; their columns hemisphere/hemi and mgrs are
                   found by header name too, a missing hemisphere column is no fault
  datum            lat, lon [, h]    -> target_lat, target_lon, target_h
                   --from CRS --to CRS [--operation]
                   a point from one datum or coordinate system to another, by the operation
                   PROJ ranks first for it among those it can run offline (as cs2cs does);
                   CRS is an EPSG code (EPSG:27700, or 27700), a name PROJ knows ("ED50"),
                   a compound system (EPSG:4326+5773) or a PROJ or WKT definition. A
                   geographic system reads lat, lon and h (h in metres, 0 without an h
                   column), a projected one x, y and h, a geocentric one x, y and z; the
                   results are named target_lat, target_lon, target_h, or target_x, target_y
                   and target_h or target_z, apart from the input's columns. A system given
                   by name or definition takes an ellipsoidal height when the other has a
                   height ("WGS 84" to "WGS 84 + EGM96 height" gives the geoid's height, as
                   cs2cs does); where the target has no height, target_h is empty (a height
                   given is noted as not transformed). A point outside a system's area of
                   use is transformed and noted; one outside every operation's area fails.
                   --operation adds an operation column: the operation used for each row,
                   with its EPSG code and accuracy (about 0.1 ms a row where PROJ chooses
                   among several operations)
  tm, tm-inverse, lambert and lambert-inverse also take --false-easting M and
  --false-northing M (default 0): added after the conversion, removed before the inverse.
  Every row also gets an error column: empty, or the message the window would show.

Options:
  --ellipsoid NAME   one of the catalogue's names (default "WGS 84"), a run of blanks in
                     it matching any other ("Airy 1849" is the selector's "Airy     1849"):
%s
  --a M --inverse-flattening RF   any other ellipsoid
  --columns LIST     the input columns in the order above, by 1-based number or header name
                     ("3,4", "phi,lan"); one column per point holds a latitude and longitude
                     together ("35.5 51.2", "35°40'37.5\"N 51°22'49\"E")
  --dms              angles out as degrees, minutes and seconds (-35°40′37.5″; whole seconds
                     for lambert-inverse, as its window writes them); default decimal degrees
  --strict           stop at the first row that fails
  --quiet            no progress bar
  -o OUTPUT          written to a temporary file beside it, renamed over it at the end (a
                     symbolic link is followed, and the file keeps its permissions and
                     group); a device or FIFO is written straight into; a read-only file
                     or a directory is refused
  --format NAME      the output's format by GDAL's driver name (GPKG, GeoJSON, KML,
                     "ESRI Shapefile", FlatGeobuf, ...) where its extension does not say
  --layer NAME       the layer of a GIS input to read (default its first)
  --help, --version

Input: CSV with or without a header row, or columns separated by blanks; the delimiter
(comma, semicolon, tab, blanks) and the header are detected. Columns are found by header name:
lat/latitude/phi, lon/long/longitude/lan, x/easting, y/northing, zone, azimuth/azi/az,
distance/dist/s12 (any case; lat1, lon2, azimuth1 ... for two points); without a header they
are taken in order. Angles as decimal degrees or degree,
minute, second text: 35 40 37.5 (quoted, or in a file that is not blank-separated),
35°40'37.5"N, 35:40:37.5, 51d22m49sE, with a hemisphere letter instead of a sign.
Numbers always use the point as decimal separator, whatever the regional settings: a comma
would collide with the delimiter. Blank and comment (#) lines are copied as they are.
Quoted fields may hold delimiters, quotes ("") and line breaks; lines end in LF, CRLF or CR.
UTF-8, or UTF-16 and UTF-32 with a byte order mark (written back as UTF-8). A line longer
than 1 MiB is not read: its row fails and the rest goes on. A row with more or fewer fields
than the header (or, without one, the first row) fails rather than be read shifted.
datum also finds h/height and, for a geocentric system, z; without a header it reads h only
when --columns names three columns.

GIS files, through GDAL: -o out.gpkg (GeoPackage), .geojson or .json (GeoJSON), .kml (KML),
.shp (Shapefile), .fgb (FlatGeobuf) writes a feature per row: the input point (forward
commands), the result (inverse ones, datum: in the --to system), or for azimuth, geodesic and
geodesic-direct the geodesic between the two points; every column and result an attribute; the
system EPSG:4326 for WGS 84 (298.257223563), else a geographic system on the ellipsoid. A
failed row has no geometry; KML and FlatGeobuf leave it out. An INPUT that GDAL reads as
vector data (.gpkg, .geojson, .kml, .shp, .fgb, ...) is read as a list: lat, lon (x, y when
projected) from its points, then its attributes; datum takes its system as --from.

Exit status: 0 every row converted, 1 some row failed, 2 usage or file error.
)";

// The help text with the catalogue's names, quoted where they hold blanks.
void printHelp() {
    std::string names = "                    ";
    std::size_t line = names.size();
    for (const geodesy::CatalogueEntry& e : geodesy::kFixedEllipsoids) {
        // Each run of blanks as one, as --ellipsoid matches them.
        std::string name;
        for (const char c : e.name)
            if (c != ' ' || name.empty() || name.back() != ' ')
                name += c;
        const std::string shown = name.find(' ') == std::string::npos ? name : '"' + name + '"';
        if (line + shown.size() + 1 > 95) {
            names += "\n                    ";
            line = 20;
        }
        names += ' ' + shown;
        line += shown.size() + 1;
    }
    std::printf(kHelp, names.c_str());
}

// The option of a parameter: "--" and its name with dashes ("false_easting": --false-easting).
std::string OptionOf(std::string_view name) {
    std::string option = "--" + std::string(name);
    std::replace(option.begin(), option.end(), '_', '-');
    return option;
}

// Runs one step of reading an option's value; a failure is a usage error naming `what`.
template <class Step> auto Reading(const std::string& what, const Step& step) {
    geodesy::fp::Clear();
    try {
        auto value = step();
        geodesy::fp::Check();
        geodesy::fp::Clear();
        return value;
    } catch (const geodesy::CommandError& e) {
        geodesy::fp::Clear();
        UsageError(what + ": " + geodesy::Sentence(e));
    }
}

double ReadNumber(const std::string& what, const std::string& text) {
    return Reading(what,
                   [&] { return geodesy::fp::Store(geodesy::ParseNumber(text, kSeparator)); });
}

// An angle as a window reads its three fields: the unrounded degrees of ReadDms.
long double ReadAngle(const std::string& what, const std::string& text) {
    return Reading(what, [&] {
        const auto parts = geodesy::SplitAngle(text, kSeparator);
        if (!parts)
            throw geodesy::CommandError(geodesy::NotAValidNumber(text));
        return geodesy::ReadDms(parts->texts[0], parts->texts[1], parts->texts[2], kSeparator);
    });
}

// The options as given, before they are read for a command.
struct Given {
    std::optional<std::string> ellipsoid; // none: the command's own
    std::optional<std::string> a, inverseFlattening;
    std::vector<std::pair<std::string, std::string>> parameters; // option name without "--", text
    std::string columns;
    std::vector<std::string> positional;

    std::optional<std::string> parameter(std::string_view name) const {
        std::optional<std::string> found;
        for (const auto& [option, text] : parameters)
            if (option == name)
                found = text; // the last one given
        return found;
    }
};

// The ellipsoid: a catalogue name, or a and 1/f read in that order.
geodesy::Ellipsoid ReadEllipsoid(const Given& g, const commands::Command& command) {
    const std::string name(command.name);
    if (g.a || g.inverseFlattening) {
        if (!g.a)
            UsageError(name + " needs --a with --inverse-flattening");
        const double a = ReadNumber("ellipsoid", *g.a);
        if (!g.inverseFlattening)
            UsageError(name + " needs --inverse-flattening with --a");
        const double rf = ReadNumber("ellipsoid", *g.inverseFlattening);
        return {a, Reading("ellipsoid", [&] { return geodesy::FlatteningOf(rf); })};
    }
    const std::string chosen = g.ellipsoid ? *g.ellipsoid : std::string(command.ellipsoid);
    if (const geodesy::CatalogueEntry* fixed = geodesy::MatchEllipsoid(chosen))
        return fixed->ellipsoid;
    UsageError("ellipsoid: " + geodesy::NotAKnownEllipsoid(chosen) + ".");
}

// The parameters of the command that were given, read in the command's order. A UTM command
// also takes a zone in place of a central meridian (utm) or a central meridian in place of a
// zone (utm-inverse).
void ReadParameters(const Given& g, pointlist::Parameters& p) {
    const commands::Command& command = *p.command;
    if (&command == &commands::kUtm || &command == &commands::kUtmInverse) {
        const auto zone = g.parameter("zone");
        const auto lon0 = g.parameter("lon0");
        if (zone && lon0)
            UsageError(std::string(command.name) + " takes --zone or --lon0, not both");
        if (&command == &commands::kUtm) {
            if (zone) {
                const double z = ReadNumber("--zone", *zone);
                p.set(commands::kCentralMeridian,
                      Reading("--zone", [&] { return commands::CentralMeridianOfZone(z); }));
            } else if (lon0) {
                const double meridian = ReadNumber("--lon0", *lon0);
                Reading("--lon0", [&] { return commands::ZoneOfCentralMeridian(meridian); });
                p.set(commands::kCentralMeridian, meridian);
            }
        } else if (zone) {
            p.set(commands::kZone, ReadNumber("--zone", *zone));
        } else if (lon0) {
            const double meridian = ReadNumber("--lon0", *lon0);
            p.set(commands::kZone,
                  Reading("--lon0", [&] { return commands::ZoneOfCentralMeridian(meridian); }));
        }
        return;
    }
    for (const commands::Parameter& parameter : command.parameters) {
        const commands::Value& value = *parameter.value;
        const auto text = g.parameter(value.name);
        if (!text)
            continue;
        const std::string option = OptionOf(value.name);
        if (value.kind == commands::Kind::Text)
            p.setText(value, *text); // read, and refused, by the command's setup
        else if (value.kind == commands::Kind::Angle)
            p.set(value, ReadAngle(option, *text));
        else
            p.set(value, ReadNumber(option, *text));
    }
}

// The --columns list: 1-based numbers or header names.
std::vector<pointlist::ColumnChoice> ReadColumns(const std::string& list) {
    std::vector<pointlist::ColumnChoice> choices;
    if (list.empty())
        return choices;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string entry = list.substr(start, comma - start);
        const bool numeric = !entry.empty() && std::all_of(entry.begin(), entry.end(), [](char ch) {
            return ch >= '0' && ch <= '9';
        });
        pointlist::ColumnChoice choice;
        if (numeric && entry.size() < 9 && std::stoul(entry) >= 1)
            choice.index = std::stoul(entry) - 1;
        else
            choice.name = entry;
        choices.push_back(std::move(choice));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return choices;
}

} // namespace

void UsageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    std::exit(kUsageOrFileError);
}

std::string Describe(const pointlist::ParameterError& error, const commands::Command& command) {
    const std::string about(error.about());
    if (error.missing())
        return std::string(command.name) + " needs " + OptionOf(about);
    if (about.empty())
        return std::string(error.what()) + ".";
    // A parameter by its option; a step of the command ("ellipsoid", "the cone") by its name.
    const bool isParameter =
        std::any_of(command.parameters.begin(), command.parameters.end(),
                    [&](const commands::Parameter& p) { return p.value->name == about; });
    const std::string subject = isParameter ? OptionOf(about) : about;
    return subject + ": " + error.what() + ".";
}

std::string Describe(const pointlist::ColumnError& error, const commands::Command& command) {
    switch (error.kind()) {
    case pointlist::ColumnError::Kind::WrongCount:
        return std::string("--columns ") + error.what();
    case pointlist::ColumnError::Kind::NoSuchColumn:
        return std::string("--columns: ") + error.what();
    case pointlist::ColumnError::Kind::NotFound:
        // The UTM inverse also takes its zone as an option; the grid inverse only from a column.
        return std::string(error.what()) +
               (error.role() == "zone" && command.parameter(commands::kZone) != nullptr
                    ? "; give --zone or --lon0"
                    : "");
    }
    return error.what();
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    Given g;
    bool operation = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp();
            std::exit(kEveryRowConverted);
        }
        if (arg == "--version") {
            std::printf("%s %s\n", kProgram, TERRAVUE_VERSION);
            std::exit(kEveryRowConverted);
        }
        std::optional<std::string> inlineValue;
        if (arg.starts_with("--") && arg.find('=') != std::string::npos) {
            inlineValue = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        const auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= argc)
                UsageError(arg + " needs a value");
            return argv[++i];
        };
        static const char* const kParameterOptions[] = {
            "--zone", "--lon0", "--lat0",          "--k0",
            "--lat1", "--lat2", "--false-easting", "--false-northing"};
        const bool parameter =
            std::any_of(std::begin(kParameterOptions), std::end(kParameterOptions),
                        [&](const char* option) { return arg == option; }) ||
            arg == "--from" || arg == "--to" || // datum's systems
            arg == "--mgrs-precision";
        if (arg == "--ellipsoid") {
            g.ellipsoid = value();
        } else if (arg == "--a") {
            g.a = value();
        } else if (arg == "--inverse-flattening") {
            g.inverseFlattening = value();
        } else if (parameter) {
            std::string name = arg.substr(2);
            std::replace(name.begin(), name.end(), '-', '_');
            g.parameters.emplace_back(name, value());
        } else if (arg == "--columns") {
            g.columns = value();
        } else if (arg == "-o" || arg == "--output") {
            o.output = value();
        } else if (arg == "--format") {
            o.format = value();
        } else if (arg == "--layer") {
            o.layer = value();
        } else if (arg == "--dms" && !inlineValue) {
            o.parameters.dms = true;
        } else if (arg == "--strict" && !inlineValue) {
            o.strict = true;
        } else if (arg == "--quiet" && !inlineValue) {
            o.quiet = true;
        } else if (arg == "--operation" && !inlineValue) {
            operation = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            UsageError("unknown option '" + geodesy::Echoed(arg) + "' (see --help)");
        } else {
            g.positional.push_back(arg);
        }
    }
    if (g.positional.empty())
        UsageError("no command given (see --help)");
    const commands::Command* command = commands::FindCommand(g.positional[0]);
    if (command == nullptr)
        UsageError("unknown command '" + geodesy::Echoed(g.positional[0]) + "' (see --help)");
    o.parameters.command = command;
    if (operation) {
        const auto& offered = command->optionalResults;
        if (std::find(offered.begin(), offered.end(), &commands::kOperationUsed) == offered.end())
            UsageError("--operation is for datum only");
        o.parameters.optionalResults.push_back(&commands::kOperationUsed);
    }
    if (g.positional.size() > 2)
        UsageError("more than one input file given");
    if (g.positional.size() == 2)
        o.input = g.positional[1];
    o.parameters.ellipsoid = ReadEllipsoid(g, *command);
    ReadParameters(g, o.parameters);
    o.columns = ReadColumns(g.columns);
    return o;
}

} // namespace cli
