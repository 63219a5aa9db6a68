#include "pointlist/table.h"

#include "geodesy/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <locale.h>
#include <wctype.h>

namespace pointlist {
namespace {

using geodesy::IsBlank;

constexpr std::size_t kBufferSize = 1 << 20;

// The character a delimiter is written with (a space for blanks).
char delimiterChar(Delimiter d) {
    switch (d) {
    case Delimiter::Comma:
        return ',';
    case Delimiter::Semicolon:
        return ';';
    case Delimiter::Tab:
        return '\t';
    case Delimiter::Blanks:
        break;
    }
    return ' ';
}

// Whether a field must be quoted to read back as written: it holds a quote, a CR, an LF or one
// of three delimiters (the list's, and those a reading would take for the list's before it).
// Eight bytes at a time, as a field is looked at for every row written (find_first_of would
// search the set once per character).
bool holdsSpecial(std::string_view text, char delimiter, char other, char third) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    const auto spread = [](char x) { return kOnes * static_cast<unsigned char>(x); };
    // Non-zero when a word has a zero byte (exact as a yes or no).
    const auto zeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const std::uint64_t wq = spread('"'), wd = spread(delimiter), wo = spread(other),
                        wt = spread(third), wr = spread('\r'), wn = spread('\n');
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if ((zeroByte(word ^ wq) | zeroByte(word ^ wd) | zeroByte(word ^ wo) | zeroByte(word ^ wt) |
             zeroByte(word ^ wr) | zeroByte(word ^ wn)) != 0)
            return true;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == delimiter || c == other || c == third || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

// Whether a field of a blank-separated list holds a comma that would make a reading take the list
// for comma-separated: any but the one of a number with a decimal comma (a comma between two
// digits, and no other).
bool holdsSeparatingComma(std::string_view text) {
    const std::size_t at = text.find(',');
    if (at == std::string_view::npos)
        return false;
    return text.find(',', at + 1) != std::string_view::npos || at == 0 || at + 1 == text.size() ||
           !geodesy::IsDigit(text[at - 1]) || !geodesy::IsDigit(text[at + 1]);
}

} // namespace

namespace {

// Whether a line without a tab or a semicolon is blank-separated fields written with decimal
// commas: two or more of its fields hold a comma, each of them one, between two digits; any other
// comma makes it comma-separated ("P 1,52" and "35 40 37,51 22 49" stay so).
bool blankFieldsWithDecimalCommas(std::string_view line) {
    std::vector<std::string> fields;
    if (!splitFields(line, Delimiter::Blanks, fields) || fields.size() < 2)
        return false;
    std::size_t withComma = 0;
    for (const std::string& f : fields) {
        if (f.find(',') == std::string::npos)
            continue;
        if (holdsSeparatingComma(f))
            return false;
        ++withComma;
    }
    return withComma >= 2;
}

} // namespace

Delimiter detectDelimiter(std::string_view line) {
    bool tab = false, semicolon = false, comma = false;
    bool quoted = false, fieldStart = true;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false; // a doubled quote reopens at once below
            continue;
        }
        if (c == '"' && fieldStart) {
            quoted = true;
            continue;
        }
        tab |= c == '\t';
        semicolon |= c == ';';
        comma |= c == ',';
        fieldStart = c == '\t' || c == ';' || c == ',' || c == ' ';
    }
    if (tab)
        return Delimiter::Tab;
    if (semicolon)
        return Delimiter::Semicolon;
    if (comma && !blankFieldsWithDecimalCommas(line))
        return Delimiter::Comma;
    return Delimiter::Blanks;
}

bool carriesNoRow(std::string_view line) {
    for (char c : line) {
        if (c == '#')
            return true;
        if (!IsBlank(c) && c != '\r')
            return false;
    }
    return true;
}

std::optional<std::vector<std::string>> splitFields(std::string_view line, Delimiter d) {
    std::vector<std::string> fields;
    if (!splitFields(line, d, fields))
        return std::nullopt;
    return fields;
}

bool splitFields(std::string_view line, Delimiter d, std::vector<std::string>& fields) {
    std::size_t count = 0;
    const auto next = [&]() -> std::string& {
        if (count == fields.size())
            fields.emplace_back();
        std::string& f = fields[count++];
        f.clear();
        return f;
    };
    const bool blanks = d == Delimiter::Blanks;
    const char delimiter = delimiterChar(d);
    const auto isDelimiter = [&](char c) { return blanks ? IsBlank(c) : c == delimiter; };
    std::size_t i = 0;
    const std::size_t n = line.size();
    if (blanks) {
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i == n) {
            fields.resize(0);
            return true;
        }
    }
    while (true) {
        std::string& field = next();
        // A quote opens a quoted field only as its first character after any blanks.
        std::size_t j = i;
        while (j < n && IsBlank(line[j]) && !isDelimiter(line[j]))
            ++j;
        if (j < n && line[j] == '"') {
            i = j + 1;
            while (true) {
                if (i >= n) {
                    fields.resize(count);
                    return false;
                }
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // Anything up to the delimiter after the closing quote is kept as written.
            while (i < n && !isDelimiter(line[i]))
                field += line[i++];
        } else {
            const std::size_t start = i;
            while (i < n && !isDelimiter(line[i]))
                ++i;
            field.assign(line.substr(start, i - start));
        }
        if (i >= n)
            break;
        ++i; // the delimiter
        if (blanks) {
            while (i < n && IsBlank(line[i]))
                ++i;
            if (i >= n)
                break;
        }
    }
    fields.resize(count);
    return true;
}

void appendField(std::string& row, std::string_view field, Delimiter d, bool first) {
    const char delimiter = delimiterChar(d);
    if (!first)
        row += delimiter;
    // A reading takes the first of a tab, a semicolon and a comma it finds outside quotes for
    // the delimiter (detectDelimiter): those before the list's own are quoted too.
    bool quote = false;
    switch (d) {
    case Delimiter::Comma:
        quote = holdsSpecial(field, ',', ';', '\t');
        break;
    case Delimiter::Semicolon:
        quote = holdsSpecial(field, ';', '\t', '\t');
        break;
    case Delimiter::Tab:
        quote = holdsSpecial(field, '\t', '\t', '\t');
        break;
    case Delimiter::Blanks:
        quote = holdsSpecial(field, ' ', '\t', ';') || holdsSeparatingComma(field);
        break;
    }
    if (!field.empty() && (IsBlank(field.front()) || IsBlank(field.back())))
        quote = true;
    if (field.empty() && d == Delimiter::Blanks)
        quote = true; // an empty field between blanks would vanish
    if (!quote) {
        row += field;
        return;
    }
    row += '"';
    for (char c : field) {
        if (c == '"')
            row += '"';
        row += c;
    }
    row += '"';
}

void QuoteScan::feed(std::string_view text) {
    const bool blanks = delimiter_ == Delimiter::Blanks;
    const char d = delimiterChar(delimiter_);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (state_) {
        case State::FieldStart:
            if (c == '"')
                state_ = State::Quoted;
            else if (!IsBlank(c) && c != d)
                state_ = State::Unquoted;
            break;
        case State::Unquoted:
            if (blanks ? IsBlank(c) : c == d)
                state_ = State::FieldStart;
            break;
        case State::Quoted: {
            // Straight to the next quote: most of a quoted field is not looked at twice.
            const void* q = std::memchr(text.data() + i, '"', text.size() - i);
            if (q == nullptr)
                return;
            i = static_cast<std::size_t>(static_cast<const char*>(q) - text.data());
            state_ = State::QuoteInQuoted;
            break;
        }
        case State::QuoteInQuoted:
            // A doubled quote stays in the field; anything else closes it (and is kept as
            // written up to the delimiter).
            if (c == '"')
                state_ = State::Quoted;
            else if (blanks ? IsBlank(c) : c == d)
                state_ = State::FieldStart;
            else
                state_ = State::Unquoted;
            break;
        }
    }
}

LineReader::LineReader(std::FILE* file, std::size_t longest)
    : file_(file), longest_(longest), buffer_(kBufferSize) {}

std::size_t LineReader::readRaw(char* to, std::size_t size) {
    const std::size_t got = std::fread(to, 1, size, file_);
    consumed_ += got;
    if (got == 0)
        failed_ = std::ferror(file_) != 0;
    return got;
}

namespace {

void appendUtf8(char*& out, std::uint32_t c) {
    if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        c = 0xfffd;
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xc0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xe0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        *out++ = static_cast<char>(0x80 | (c & 0x3f));
    } else {
        *out++ = static_cast<char>(0xf0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        *out++ = static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The C library's mapping of every letter to lower case (its C.UTF-8 tables), made once; none
// where the system has none, and then only ASCII letters change case.
locale_t unicodeCase() {
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

// The length of the whole UTF-8 sequence at text[i], with its letter in `code`; 0 where the
// bytes there begin none.
std::size_t utf8At(std::string_view text, std::size_t i, std::uint32_t& code) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80    ? 1
                          : c >= 0xf8 ? 0
                          : c >= 0xf0 ? 4
                          : c >= 0xe0 ? 3
                          : c >= 0xc2 ? 2
                                      : 0;
    code = n == 1 ? c : c & (0x7fu >> n);
    if (n == 0 || i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xc0) != 0x80)
            return 0;
        code = code << 6 | (b & 0x3f);
    }
    return n;
}

} // namespace

bool hasLetter(std::string_view text) {
    const locale_t locale = unicodeCase();
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code = 0;
        const std::size_t n = utf8At(text, i, code);
        if (n == 1
                ? geodesy::Lower(text[i]) >= 'a' && geodesy::Lower(text[i]) <= 'z'
                : n > 1 && locale != locale_t{} && ::iswalpha_l(static_cast<wint_t>(code), locale))
            return true;
        i += std::max<std::size_t>(n, 1);
    }
    return false;
}

std::string foldedName(std::string_view name) {
    const std::string_view t = geodesy::Trimmed(name);
    const locale_t locale = unicodeCase();
    std::string folded;
    folded.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        std::uint32_t code = 0;
        const std::size_t n = utf8At(t, i, code);
        if (n <= 1 || locale == locale_t{}) {
            folded += geodesy::Lower(t[i++]);
            continue;
        }
        char bytes[4];
        char* end = bytes;
        appendUtf8(end,
                   static_cast<std::uint32_t>(::towlower_l(static_cast<wint_t>(code), locale)));
        folded.append(bytes, end);
        i += n;
    }
    return folded;
}

std::size_t LineReader::transcode() {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(raw_[k]); };
    const bool wide = encoding_ == Encoding::Utf32LE || encoding_ == Encoding::Utf32BE;
    const bool little = encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf32LE;
    const std::size_t unit = wide ? 4 : 2;
    const auto unitAt = [&](std::size_t k) -> std::uint32_t {
        if (wide)
            return little ? byte(k) | byte(k + 1) << 8 | byte(k + 2) << 16 |
                                static_cast<std::uint32_t>(byte(k + 3)) << 24
                          : static_cast<std::uint32_t>(byte(k)) << 24 | byte(k + 1) << 16 |
                                byte(k + 2) << 8 | byte(k + 3);
        return little ? byte(k) | byte(k + 1) << 8 : byte(k) << 8 | byte(k + 1);
    };
    char* out = buffer_.data() + end_;
    char* const limit = buffer_.data() + buffer_.size() - 4;
    while (out <= limit) {
        if (rawEnd_ - rawBegin_ < 2 * unit && !eof_) {
            std::memmove(raw_.data(), raw_.data() + rawBegin_, rawEnd_ - rawBegin_);
            rawEnd_ -= rawBegin_;
            rawBegin_ = 0;
            const std::size_t got = readRaw(raw_.data() + rawEnd_, raw_.size() - rawEnd_);
            rawEnd_ += got;
            if (got == 0)
                eof_ = true;
        }
        if (rawEnd_ - rawBegin_ < unit) {
            if (rawEnd_ > rawBegin_ && eof_) {
                appendUtf8(out, 0xfffd); // a code unit cut short at the end
                rawBegin_ = rawEnd_;
            }
            break;
        }
        std::uint32_t c = unitAt(rawBegin_);
        rawBegin_ += unit;
        if (!wide && c >= 0xd800 && c <= 0xdbff && rawEnd_ - rawBegin_ >= 2) {
            const std::uint32_t low = unitAt(rawBegin_);
            if (low >= 0xdc00 && low <= 0xdfff) {
                c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
                rawBegin_ += 2;
            }
        }
        appendUtf8(out, c);
    }
    const std::size_t made = static_cast<std::size_t>(out - (buffer_.data() + end_));
    end_ += made;
    return made;
}

bool LineReader::fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (encoding_ != Encoding::Utf8)
        return transcode() > 0;
    if (eof_)
        return false;
    const std::size_t got = readRaw(buffer_.data() + end_, buffer_.size() - end_);
    end_ += got;
    if (got == 0) {
        eof_ = true;
        return false;
    }
    return true;
}

void LineReader::start() {
    started_ = true;
    while (end_ < 4 && fill()) {
    }
    const std::string_view head(buffer_.data(), end_);
    std::size_t mark = 0;
    if (head.starts_with("\xef\xbb\xbf")) {
        mark = 3;
    } else if (head.starts_with(std::string_view("\xff\xfe\0\0", 4))) {
        encoding_ = Encoding::Utf32LE;
        mark = 4;
    } else if (head.starts_with(std::string_view("\0\0\xfe\xff", 4))) {
        encoding_ = Encoding::Utf32BE;
        mark = 4;
    } else if (head.starts_with("\xff\xfe")) {
        encoding_ = Encoding::Utf16LE;
        mark = 2;
    } else if (head.starts_with("\xfe\xff")) {
        encoding_ = Encoding::Utf16BE;
        mark = 2;
    }
    bom_ = mark > 0;
    begin_ = mark;
    if (encoding_ != Encoding::Utf8) {
        // The bytes read so far become the first of the text to turn into UTF-8.
        raw_.resize(kBufferSize);
        rawEnd_ = end_ - begin_;
        std::memcpy(raw_.data(), buffer_.data() + begin_, rawEnd_);
        begin_ = end_ = 0;
        while (end_ < kBufferSize / 2 && fill()) {
        }
    } else {
        while (end_ < kBufferSize && fill()) {
        }
    }
    // Lines end in CR alone when the first line end in the buffer is a CR not followed by LF.
    const std::string_view text(buffer_.data() + begin_, end_ - begin_);
    const std::size_t at = text.find_first_of("\r\n");
    if (at != std::string_view::npos && text[at] == '\r' &&
        (at + 1 < text.size() ? text[at + 1] != '\n' : eof_))
        lineBreak_ = '\r';
}

std::optional<std::string_view> LineReader::next() {
    if (!started_)
        start();
    long_.clear();
    tooLong_ = false;
    bool isLong = false;
    std::size_t scanned = begin_;
    // The line as found, from the buffer or from long_ when it did not fit, without its line
    // end; a line past the bound is given empty.
    const auto give = [&](std::string_view line) -> std::string_view {
        if (isLong) {
            if (long_.size() + line.size() > longest_ + 1) // + 1: a CR before the LF
                tooLong_ = true;
            else
                long_.append(line);
            line = tooLong_ ? std::string_view() : std::string_view(long_);
        }
        if (lineBreak_ == '\n' && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            lineEnd_ = lineEnd_.empty() ? "\r" : "\r\n";
        }
        if (line.size() > longest_) {
            tooLong_ = true;
            line = {};
        }
        return line;
    };
    while (true) {
        const char* start = buffer_.data() + begin_;
        const void* nl = std::memchr(buffer_.data() + scanned, lineBreak_, end_ - scanned);
        if (nl) {
            const std::size_t at =
                static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_.data());
            const std::string_view line(start, at - begin_);
            begin_ = at + 1;
            lineEnd_ = lineBreak_ == '\n' ? "\n" : "\r";
            return give(line);
        }
        if (begin_ == 0 && end_ == buffer_.size()) {
            // A line longer than the buffer: keep what there is (up to the bound) and read on.
            if (long_.size() <= longest_ + 1)
                long_.append(start, std::min(end_ - begin_, longest_ + 2 - long_.size()));
            if (long_.size() > longest_ + 1)
                tooLong_ = true;
            begin_ = end_ = 0;
            isLong = true;
        }
        scanned = end_ - begin_; // after fill() moves the data to the front
        if (!fill()) {
            if (failed_)
                return std::nullopt;
            const std::string_view line(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            if (line.empty() && !isLong)
                return std::nullopt;
            lineEnd_ = "";
            return give(line);
        }
    }
}

} // namespace pointlist
