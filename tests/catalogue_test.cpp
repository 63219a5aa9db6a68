// What a command added to the catalogue (commands/) must find everywhere else, so that the
// documents written by hand cannot drift from it: the manual page (its COMMANDS entries with
// their columns and options, the designed commands' paragraph, what GIS FILES draws each
// command as), the README (its list of commands, its conventions, its GIS files, its layout,
// its column names) and terravue-convert's help; header names for every column a command
// reads; and the count of built-in ellipsoids wherever a document spells it out.
//
// The documents' prose stays their own: a command is found in them by the markup that names
// one (bold in the manual page, code in the README), in the passages between the texts each
// check names. A passage reworded so that its text is gone fails here, naming that text.
#include "commands/catalogue.h"
#include "geodesy/ellipsoid.h"
#include "pointlist/columns.h"
#include "programfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using commands::Command;

std::string ReadSource(const std::string& name) {
    std::ifstream in(fs::path(TERRAVUE_SOURCE_DIR) / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The text from `from` up to `to` (or the end), from's own line on; empty, with a test failure,
// where `from` is not there.
std::string Passage(const std::string& text, const std::string& from, const std::string& to,
                    const std::string& document) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << document << " no longer holds \"" << from << "\"";
        return {};
    }
    const std::size_t begin = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
    const std::size_t end = text.find(to, at + from.size());
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The arguments of a line of the manual page's macros: blank-separated, or in double quotes.
std::vector<std::string> MacroArguments(const std::string& line) {
    std::vector<std::string> arguments;
    std::size_t k = line.find(' ');
    while (k != std::string::npos && k < line.size()) {
        while (k < line.size() && line[k] == ' ')
            ++k;
        if (k == line.size())
            break;
        const bool quoted = line[k] == '"';
        const std::size_t begin = quoted ? k + 1 : k;
        const std::size_t end = line.find(quoted ? '"' : ' ', begin);
        arguments.push_back(line.substr(begin, end - begin));
        k = end == std::string::npos ? end : end + (quoted ? 1 : 0);
    }
    return arguments;
}

// The words set in bold in a passage of the manual page, in order: those of .B, and the bold
// ones of the macros that alternate bold with roman or italics (.BR, .BI: the first, third ...;
// .RB, .IB: the second, fourth ...).
std::vector<std::string> BoldWords(const std::string& passage) {
    std::vector<std::string> words;
    for (const std::string& line : Lines(passage)) {
        const std::string macro = line.substr(0, line.find(' '));
        const std::vector<std::string> arguments = MacroArguments(line);
        const int first = macro == ".B" || macro == ".BR" || macro == ".BI" ? 0
                          : macro == ".RB" || macro == ".IB"                ? 1
                                                                            : -1;
        for (std::size_t k = first < 0 ? arguments.size() : first; k < arguments.size();
             k += macro == ".B" ? 1 : 2)
            words.push_back(arguments[k]);
    }
    return words;
}

// The first words of a README passage's code spans, in order (`datum --from CRS` is datum).
std::vector<std::string> CodeWords(const std::string& passage) {
    std::vector<std::string> words;
    static const std::regex code("`([^` \n]+)[^`]*`");
    for (std::sregex_iterator i(passage.begin(), passage.end(), code), end; i != end; ++i)
        words.push_back((*i)[1].str());
    return words;
}

// Of some words, the catalogue's command names, in order.
std::vector<std::string> CommandNames(const std::vector<std::string>& words) {
    std::vector<std::string> names;
    for (const std::string& word : words)
        if (commands::FindCommand(word) != nullptr)
            names.push_back(word);
    return names;
}

std::vector<std::string> CatalogueNames() {
    std::vector<std::string> names;
    for (const Command* command : commands::Catalogue())
        names.emplace_back(command->name);
    return names;
}

std::set<std::string> DesignedCommands() {
    std::set<std::string> names;
    for (const Command* command : commands::Catalogue())
        if (command->designedConventions)
            names.emplace(command->name);
    return names;
}

// What a command's rows are drawn as in a GIS file, as the documents tell it apart.
enum class Drawn {
    Nothing,      // no feature: a command without a geometry, or one that gathers rows (its
                  // GIS output is refused)
    InputPoint,   // a forward conversion's point
    ResultPoint,  // an inverse's
    SystemPoint,  // a point in a system a parameter names
    Geodesic,     // the line between two points
    ByParameters, // as its setup says (the datum transformation's target)
};

Drawn DrawnAs(const Command& command) {
    if (command.gatheredBy != nullptr)
        return Drawn::Nothing;
    if (command.columnsFollowParameters)
        return Drawn::ByParameters;
    const commands::Geometry& g = command.geometry;
    switch (g.shape) {
    case commands::Geometry::Shape::None:
        return Drawn::Nothing;
    case commands::Geometry::Shape::Geodesic:
        return Drawn::Geodesic;
    case commands::Geometry::Shape::Point:
        break;
    }
    if (g.system != nullptr)
        return Drawn::SystemPoint;
    return g.coordinates.front().result ? Drawn::ResultPoint : Drawn::InputPoint;
}

// A passage that tells what each command is drawn as names every command that writes features,
// no other, and the commands drawn alike one after another (their first mentions).
void ExpectDrawnAsTheCatalogueSays(const std::vector<std::string>& names,
                                   const std::string& passage) {
    SCOPED_TRACE(passage);
    std::vector<std::string> mentioned;
    for (const std::string& name : names)
        if (std::find(mentioned.begin(), mentioned.end(), name) == mentioned.end())
            mentioned.push_back(name);
    std::set<std::string> expected;
    for (const Command* command : commands::Catalogue())
        if (DrawnAs(*command) != Drawn::Nothing)
            expected.emplace(command->name);
    EXPECT_EQ(std::set<std::string>(mentioned.begin(), mentioned.end()), expected);
    std::set<Drawn> done;
    for (std::size_t k = 0; k < mentioned.size(); ++k) {
        const Drawn drawn = DrawnAs(*commands::FindCommand(mentioned[k]));
        if (k > 0 && drawn == DrawnAs(*commands::FindCommand(mentioned[k - 1])))
            continue;
        EXPECT_TRUE(done.insert(drawn).second)
            << mentioned[k] << " is drawn as commands named earlier, yet named apart from them, "
            << "after " << mentioned[k - 1];
    }
}

class Documents : public test::ProgramFolder {
protected:
    // terravue-convert's help, or a command's.
    std::string help(const std::string& arguments) {
        EXPECT_EQ(run(arguments + " --help"), 0);
        return read("out.txt");
    }
};

} // namespace

// Each command has its entry under the manual page's COMMANDS, in the catalogue's order, and no
// other command has one; an entry opens with the command's columns as its help gives them.
TEST_F(Documents, ManualPageHasAnEntryForEveryCommand) {
    const std::vector<std::string> lines =
        Lines(Passage(ReadSource("man/terravue-convert.1"), ".SH COMMANDS", ".SH OPTIONS",
                      "man/terravue-convert.1"));
    std::vector<std::string> entries;
    std::map<std::string, std::string> opening;
    for (std::size_t k = 0; k + 2 < lines.size(); ++k)
        if (lines[k] == ".TP" && lines[k + 1].starts_with(".B ")) {
            const std::string name = lines[k + 1].substr(3);
            entries.push_back(name);
            for (std::size_t j = k + 2; j < lines.size() && !lines[j].starts_with('.'); ++j)
                opening[name] += lines[j] + " ";
        }
    EXPECT_EQ(entries, CatalogueNames());

    // The words any command's columns are named by.
    std::set<std::string> columns;
    for (const Command* command : commands::Catalogue())
        for (const auto* values : {&command->inputs, &command->results})
            for (const commands::Value* v : *values)
                columns.emplace(v->name);
    for (const Command* command : commands::Catalogue()) {
        const std::string name(command->name);
        SCOPED_TRACE(name);
        // "Reads x, y [, zone]; adds lat, lon, error and note.", or "Reads ...; writes one row
        // for each polygon:\npolygon, ..., error and note."
        const std::string own = help(name);
        static const std::regex reads(
            "\nReads (.*); (?:adds |writes [^:]*:\n)(.*), error and note");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(own, m, reads)) << own;
        const std::string expected = m[1].str() + " \\(-> " + m[2].str();
        const std::string text = opening[name];
        EXPECT_TRUE(text.starts_with(expected)) << expected << "\n" << text;
        // And no more columns after them.
        static const std::regex more("^, ([a-z0-9_]+)");
        const std::string after = text.substr(std::min(expected.size(), text.size()));
        EXPECT_TRUE(after.empty() || std::string(" .,:;").find(after[0]) != std::string::npos)
            << text;
        if (std::regex_search(after, m, more)) {
            EXPECT_EQ(columns.count(m[1].str()), 0U) << text;
        }
    }
}

namespace {

// The options ("--zone") named in a text of the manual page, where they are written \-\-zone.
std::set<std::string> OptionsIn(const std::string& text) {
    static const std::regex option("\\\\-\\\\-([a-z0-9-]+)");
    std::set<std::string> found;
    for (std::sregex_iterator i(text.begin(), text.end(), option), end; i != end; ++i)
        found.insert("--" + (*i)[1].str());
    return found;
}

} // namespace

// The manual page tells every command with the very options the catalogue gives it, and every
// general option the program's help lists.
TEST_F(Documents, ManualPageListsTheCatalogueOptions) {
    std::ifstream in(fs::path(TERRAVUE_SOURCE_DIR) / "man/terravue-convert.1");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // The general options, as --help lists them.
    ASSERT_EQ(run("--help"), 0);
    const std::string help = read("out.txt");
    const std::string table =
        help.substr(help.find("\nOptions:\n"), help.find("\nInput:") - help.find("\nOptions:\n"));
    std::set<std::string> general;
    static const std::regex entry("\n  (?:-[a-z], )?(--[a-z-]+)");
    for (std::sregex_iterator i(table.begin(), table.end(), entry), end; i != end; ++i)
        general.insert((*i)[1].str());
    EXPECT_TRUE(general.count("--ellipsoid") && general.count("--layer")) << table;

    // A command's entry: from ".TP" and ".B name" to the next ".TP", ".PP" or ".SH".
    const auto entryOf = [&](std::string_view name) {
        std::string text;
        for (std::size_t k = 0; k + 1 < lines.size(); ++k)
            if (lines[k] == ".TP" && lines[k + 1] == ".B " + std::string(name))
                for (std::size_t j = k + 2; j < lines.size() && lines[j] != ".TP" &&
                                            lines[j] != ".PP" && !lines[j].starts_with(".SH");
                     ++j)
                    text += lines[j] + "\n";
        return text;
    };
    for (const commands::Command* command : commands::Catalogue()) {
        SCOPED_TRACE(command->name);
        std::set<std::string> expected;
        for (const commands::Parameter& p : command->parameters)
            if (p.whenOmitted != commands::WhenOmitted::ColumnIfAny)
                expected.insert(p.option());
        for (const commands::OptionalResult& r : command->optionalResults)
            expected.insert("--" + std::string(r.value->name));
        const std::string text = entryOf(command->name);
        ASSERT_FALSE(text.empty()) << "no entry under COMMANDS";
        std::set<std::string> named;
        for (const std::string& option : OptionsIn(text))
            if (!general.count(option))
                named.insert(option);
        EXPECT_EQ(named, expected) << text;
    }
    // Every general option has its entry in OPTIONS.
    std::string options;
    bool inOptions = false;
    for (const std::string& line : lines) {
        if (line.starts_with(".SH"))
            inOptions = line == ".SH OPTIONS";
        else if (inOptions && line.starts_with(".B"))
            options += line + "\n";
    }
    const std::set<std::string> entries = OptionsIn(options);
    for (const std::string& option : general)
        EXPECT_TRUE(entries.count(option)) << option << " in\n" << options;
}

// The README lists every command, one a line, in the catalogue's order, each designed one marked
// so; the conventions it and the manual page tell name the designed commands, and no other.
TEST_F(Documents, ReadmeListsEveryCommand) {
    const std::string readme = ReadSource("README.md");
    const std::string list = Passage(readme, "The commands, each with the window",
                                     "The designed commands, marked", "README.md");
    std::vector<std::string> listed;
    for (const std::string& line : Lines(list)) {
        if (line.starts_with("- "))
            listed.emplace_back();
        if (!listed.empty())
            listed.back() += line + "\n";
    }
    std::vector<std::string> names;
    for (const std::string& item : listed) {
        const std::vector<std::string> words = CodeWords(item);
        names.push_back(words.empty() ? item : words.front());
        if (const Command* command = commands::FindCommand(names.back())) {
            EXPECT_EQ(item.starts_with("- `" + names.back()) &&
                          item.find("(designed conventions)") != std::string::npos,
                      command->designedConventions)
                << item;
        }
    }
    EXPECT_EQ(names, CatalogueNames()) << list;

    const std::set<std::string> designed = DesignedCommands();
    const std::vector<std::string> conventions =
        CommandNames(CodeWords(Passage(readme, "The designed list commands (", ")", "README.md")));
    EXPECT_EQ(std::set<std::string>(conventions.begin(), conventions.end()), designed);
    const std::vector<std::string> manual = CommandNames(BoldWords(
        Passage(ReadSource("man/terravue-convert.1"), "The commands of the designed windows,",
                ".PP", "man/terravue-convert.1")));
    EXPECT_EQ(std::set<std::string>(manual.begin(), manual.end()), designed);
}

// What the manual page's GIS FILES and the README's GIS files say each command's rows are drawn
// as names every command that writes features, those drawn alike together, as the catalogue's
// geometry has it; the help's paragraph names the commands drawn as their parameters say (it
// names those drawn as geodesics from the catalogue itself).
TEST_F(Documents, GisFilesTellWhatEveryCommandIsDrawnAs) {
    {
        SCOPED_TRACE("man/terravue-convert.1");
        ExpectDrawnAsTheCatalogueSays(
            CommandNames(BoldWords(Passage(ReadSource("man/terravue-convert.1"), ".B Writing",
                                           "Every field of the row", "man/terravue-convert.1"))),
            "the manual page's GIS FILES");
    }
    {
        SCOPED_TRACE("README.md");
        ExpectDrawnAsTheCatalogueSays(
            CommandNames(CodeWords(Passage(ReadSource("README.md"), "- **Each row is a feature**",
                                           "- **Every column is an attribute**", "README.md"))),
            "the README's GIS files");
    }
    const std::string gis = Passage(help(""), "GIS files, through GDAL:", "\n\n", "--help");
    for (const Command* command : commands::Catalogue()) {
        const std::string name(command->name);
        if (DrawnAs(*command) == Drawn::ByParameters) {
            EXPECT_NE(gis.find(" " + name + ": "), std::string::npos) << name << " in\n" << gis;
        }
    }
}

// The README's layout names every file of commands/ that registers commands.
TEST_F(Documents, ReadmeLayoutNamesEveryCommandFile) {
    const std::vector<std::string> named =
        CodeWords(Passage(ReadSource("README.md"), "- `commands/`:", "- `kit/`:", "README.md"));
    for (const fs::directory_entry& file :
         fs::directory_iterator(fs::path(TERRAVUE_SOURCE_DIR) / "commands")) {
        const std::string name = file.path().filename().string();
        if (file.path().extension() == ".cpp" &&
            ReadSource("commands/" + name).find("const Registration") != std::string::npos) {
            EXPECT_TRUE(std::find(named.begin(), named.end(), name) != named.end())
                << "the README's layout does not name commands/" << name;
        }
    }
}

// Every column a command reads has header names to be found by (a list with a header finds no
// other way), and the README's table and the manual page's INPUT AND OUTPUT give them, in the
// order they are tried.
TEST_F(Documents, EveryColumnHasItsNames) {
    // The columns, by the role without the 1 or 2 of two points.
    std::set<std::string> roles;
    for (const Command* command : commands::Catalogue()) {
        std::vector<std::string_view> read(command->inputs.size());
        std::transform(command->inputs.begin(), command->inputs.end(), read.begin(),
                       [](const commands::Value* v) { return v->name; });
        for (const commands::Parameter& p : command->parameters)
            if (p.whenOmitted == commands::WhenOmitted::FromColumn ||
                p.whenOmitted == commands::WhenOmitted::ColumnIfAny)
                read.push_back(p.value->name);
        for (std::string_view role : read) {
            EXPECT_FALSE(pointlist::columnNames(role).empty()) << command->name << ": " << role;
            if (role.ends_with('1') || role.ends_with('2'))
                role.remove_suffix(1);
            roles.emplace(role);
        }
    }
    // A document's list of names, without what parentheses add.
    const auto names = [](std::string text) {
        text = std::regex_replace(text, std::regex(" *\\([^)]*\\)"), "");
        std::vector<std::string> list;
        for (std::size_t begin = 0; begin < text.size();) {
            const std::size_t end = std::min(text.find(", ", begin), text.size());
            list.push_back(text.substr(begin, end - begin));
            begin = end + 2;
        }
        return list;
    };
    // A document's rows: the roles it names ("x, easting") and their names.
    using Rows = std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>;
    // The README's table: "| lat | lat, latitude, ... |", "| polygon (`area`) | ... |".
    Rows readme;
    for (const std::string& line : Lines(ReadSource("README.md"))) {
        static const std::regex row("^\\| ([a-z, ]+?)(?: \\(`[a-z]+`\\))? \\| (.+) \\|$");
        std::smatch m;
        if (std::regex_match(line, m, row))
            readme.emplace_back(names(m[1].str()), names(m[2].str()));
    }
    // The manual page's: ".TP", ".I lat" (or ".IR x \", \" easting"), then the names.
    Rows manual;
    const std::vector<std::string> lines =
        Lines(Passage(ReadSource("man/terravue-convert.1"), ".SH INPUT AND OUTPUT", ".PP",
                      "man/terravue-convert.1"));
    for (std::size_t k = 0; k + 2 < lines.size(); ++k)
        if (lines[k] == ".TP" && lines[k + 1].starts_with(".I")) {
            std::string text;
            for (std::size_t j = k + 2; j < lines.size() && !lines[j].starts_with('.'); ++j)
                text += (text.empty() ? "" : " ") + lines[j];
            std::vector<std::string> named;
            for (const std::string& role : MacroArguments(lines[k + 1]))
                if (role != ", ")
                    named.push_back(role);
            manual.emplace_back(named, names(text));
        }
    // A role's row gives its names in their order; a row of several roles (x and easting, whose
    // names are the same but for which comes first) all their names.
    const auto expectRow = [&](const Rows& rows, const std::string& role, bool optional) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
            return std::find(r.first.begin(), r.first.end(), role) != r.first.end();
        });
        if (row == rows.end()) {
            EXPECT_TRUE(optional) << "no row for " << role;
            return;
        }
        if (row->first.size() == 1) {
            EXPECT_EQ(row->second, pointlist::columnNames(role));
            return;
        }
        std::set<std::string> all;
        for (const std::string& r : row->first)
            for (const std::string& name : pointlist::columnNames(r))
                all.insert(name);
        EXPECT_EQ(std::set<std::string>(row->second.begin(), row->second.end()), all);
    };
    for (const std::string& role : roles) {
        SCOPED_TRACE(role);
        expectRow(manual, role, false);
        // The README's table leaves out the columns found by their own name alone.
        expectRow(readme, role, pointlist::columnNames(role).size() == 1);
    }
}

// Wherever a document counts the built-in ellipsoids in words, the count is the catalogue's.
TEST(Ellipsoids, DocumentsCountTheCatalogue) {
    static constexpr std::array<const char*, 21> kWords{
        "zero",     "one",     "two",     "three",     "four",     "five",     "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
    ASSERT_LT(geodesy::kFixedEllipsoids.size(), kWords.size());
    const std::string count = kWords[geodesy::kFixedEllipsoids.size()];
    static const std::regex counted("([A-Za-z]+)\\s+(?:built-in\\s+)?reference\\s+ellipsoids");
    for (const char* document : {"README.md", "man/terravue.1", "packaging/package.cmake",
                                 "resources/io.github.terravue.Terravue.metainfo.xml"}) {
        SCOPED_TRACE(document);
        const std::string text = ReadSource(document);
        std::size_t found = 0;
        for (std::sregex_iterator i(text.begin(), text.end(), counted), end; i != end; ++i) {
            std::string word = (*i)[1].str();
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            EXPECT_EQ(word, count) << (*i)[0].str();
            ++found;
        }
        EXPECT_GT(found, 0U);
    }
}
