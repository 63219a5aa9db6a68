// terravue-convert's command line: its options turned into the values the point-list library
// takes (the command, the ellipsoid, the parameters as numbers and angles, the columns), and
// every message about them worded with the options' names.
#pragma once

#include "pointlist/columns.h"
#include "pointlist/convert.h"

#include <string>
#include <vector>

namespace cli {

struct Options {
    pointlist::Parameters parameters;
    std::vector<pointlist::ColumnChoice> columns;
    std::string input, output;
    // --format: a GIS format by GDAL's driver name, where the output's extension does not say;
    // --layer: the layer of a GIS input.
    std::string format, layer;
    bool strict = false, quiet = false;
};

// Reads the command line. --help and --version print and exit 0; anything that cannot be used
// prints one line and exits 2.
Options ParseOptions(int argc, char** argv);

// Prints "terravue-convert: message" on standard error and exits 2.
[[noreturn]] void UsageError(const std::string& message);

// The one-line messages, with the options' names, of a parameter the library refused and of
// columns it could not find.
std::string Describe(const pointlist::ParameterError& error, const commands::Command& command);
std::string Describe(const pointlist::ColumnError& error, const commands::Command& command);

} // namespace cli
