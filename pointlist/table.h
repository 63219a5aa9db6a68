// Point lists as text: lines of delimited fields in, the same lines with fields appended out.
//
// A row is one record: a line, or several when a quoted field holds line breaks (RFC 4180). Lines
// end in LF, CRLF or CR. The delimiter is a comma, a semicolon, a tab, or blanks (runs of spaces
// and tabs, leading and trailing ones ignored). A field may be quoted with double quotes, which
// then hold delimiters, line breaks and doubled quotes ("a ""b"", c"); a quote inside an unquoted
// field is an ordinary character (35°40'37.5"N needs no quoting). A record whose quote is still
// open at the end of the file, or past kMaxLine bytes, is refused as a whole.
// Blank lines and comment lines (first non-blank character '#') carry no row.
//
// Numbers take the point as decimal separator in a comma-separated list; in one whose fields are
// separated by semicolons, tabs or blanks (as a spreadsheet set to German or French writes them)
// they may take the comma instead, one separator for the whole list (Decimals).
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pointlist {

enum class Delimiter { Comma, Semicolon, Tab, Blanks };

// The delimiter of a line that carries a row: the first of tab, semicolon and comma found
// outside quotes, or blanks when it has none of them. A line of blank-separated fields of which
// two or more hold a comma between digits, and none more than one ("52,520008 13,404954"), is
// blank-separated with decimal commas.
Delimiter detectDelimiter(std::string_view line);

// The decimal separator of a list's numbers, and how it was decided.
struct Decimals {
    enum class Mark { Point, Comma };
    enum class From {
        Default,        // the point, not looked for
        CommaDelimited, // the point: commas separate the fields
        Numbers,        // the one the numbers of the list's first rows write
        NoneShown,      // the point: the numbers of the list's first rows show none
        Given,          // the comma, said by the user
    };
    Mark mark = Mark::Point;
    From from = From::Default;

    bool comma() const { return mark == Mark::Comma; }
    std::string_view separator() const { return comma() ? "," : "."; }
};

// The fields of one line (without its line end), unquoted; none when a quote is not closed.
std::optional<std::vector<std::string>> splitFields(std::string_view line, Delimiter d);
// The same into `fields`, reusing its strings; false when a quote is not closed.
bool splitFields(std::string_view line, Delimiter d, std::vector<std::string>& fields);

// A blank line (only spaces, tabs) or a comment line ('#' after optional blanks).
bool carriesNoRow(std::string_view line);

// A column's name as names are compared: without the blanks around it, every letter in lower
// case (the C library's case mapping of UTF-8 text, "LÄNGE" as "länge"; bytes that are not UTF-8
// as they are).
std::string foldedName(std::string_view name);
// Whether a text has a letter of any script (by the C library's tables of UTF-8 text; only ASCII
// letters where the system has none).
bool hasLetter(std::string_view text);

// Appends a field to a row being written, after a delimiter when `first` is false, quoted when
// it holds the delimiter (for blanks: a space or a tab), a quote, a line break (CR or LF), or
// begins or ends with a blank, so that it reads back as written; and when it holds a delimiter
// detectDelimiter would take before the list's own (a tab in a list of semicolons or commas, a
// semicolon in one of commas or blanks, a comma other than a decimal comma in one of blanks), so
// that a header of such names is read back with the list's delimiter.
void appendField(std::string& row, std::string_view field, Delimiter d, bool first = false);

// Whether a quote is still open at the end of a record's text, as splitFields reads it: fed one
// line after another, it says whether the record goes on into the next line.
class QuoteScan {
public:
    explicit QuoteScan(Delimiter d) : delimiter_(d) {}
    void feed(std::string_view text);
    bool open() const { return state_ == State::Quoted; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    Delimiter delimiter_;
    State state_ = State::FieldStart;
};

// The longest line (or record) read, in bytes without its line end: 1 MiB, unless a reader is
// given another bound (a GIS file's features, whose text is the program's own). A longer one is
// not kept: it is given as empty, with LineReader::tooLong(), and the reading goes on after it.
inline constexpr std::size_t kMaxLine = std::size_t{1} << 20;

// The text encodings a list is read in: UTF-8 (or any byte text), and UTF-16 and UTF-32 when a
// byte-order mark says so (read as UTF-8).
enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// Lines from a file, streamed through one buffer: a byte-order mark at the start is skipped (and
// remembered); UTF-16 and UTF-32 (known by their byte-order marks) come out as UTF-8; each line
// is given without its line end (remembered, so that it can be written back): "\n" and "\r\n",
// or "\r" alone in a file whose first line ends so; a last line without a line end is a line
// too. A line longer than `longest` (kMaxLine) is given empty, with tooLong(); bytes that are not
// text pass through as they are.
class LineReader {
public:
    explicit LineReader(std::FILE* file, std::size_t longest = kMaxLine);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, valid until the next call; none at the end of the file or on a read error
    // (see failed()).
    std::optional<std::string_view> next();
    // The line end of the line given last: "\n", "\r\n", "\r" or "" (the last line without one).
    std::string_view lineEnd() const { return lineEnd_; }
    // Whether the line given last was longer than the bound (and so given empty).
    bool tooLong() const { return tooLong_; }
    bool hadByteOrderMark() const { return bom_; }
    Encoding encoding() const { return encoding_; }
    bool failed() const { return failed_; }
    // Bytes consumed so far, for progress.
    std::size_t consumed() const { return consumed_; }

private:
    bool fill();
    // Reads more bytes of the file into `to`; 0 at the end or on an error.
    std::size_t readRaw(char* to, std::size_t size);
    // Turns the UTF-16 or UTF-32 bytes read into UTF-8 at the buffer's end.
    std::size_t transcode();
    void start();

    std::FILE* file_;
    std::size_t longest_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    std::string long_; // a line that did not fit the buffer
    std::string_view lineEnd_;
    Encoding encoding_ = Encoding::Utf8;
    std::vector<char> raw_; // UTF-16 or UTF-32 bytes not turned into UTF-8 yet
    std::size_t rawBegin_ = 0, rawEnd_ = 0;
    char lineBreak_ = '\n'; // '\r' in a file whose lines end in CR alone
    bool bom_ = false, started_ = false, eof_ = false, failed_ = false, tooLong_ = false;
    std::size_t consumed_ = 0;
};

} // namespace pointlist
