#include "geodesy/angletext.h"

#include "geodesy/numbertext.h"
#include "geodesy/text.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace geodesy {
namespace {

char HemisphereOf(char c) {
    switch (c) {
    case 'N':
    case 'n':
        return 'N';
    case 'S':
    case 's':
        return 'S';
    case 'E':
    case 'e':
        return 'E';
    case 'W':
    case 'w':
        return 'W';
    default:
        return 0;
    }
}

enum Mark { kDegrees = 0, kMinutes = 1, kSeconds = 2, kNoMark = 3 };

struct MarkText {
    std::string_view text;
    Mark mark;
};

// Longer marks first, so that '' is the seconds and not two minutes.
constexpr MarkText kMarks[] = {
    {"\u00b0", kDegrees}, {"\u00ba", kDegrees}, {"d", kDegrees},      {"D", kDegrees},
    {"''", kSeconds},     {"\u2032", kMinutes}, {"\u2019", kMinutes}, {"'", kMinutes},
    {"m", kMinutes},      {"M", kMinutes},      {"\u2033", kSeconds}, {"\"", kSeconds},
};

class AngleScanner {
public:
    AngleScanner(std::string_view text, std::string_view separator)
        : text_(text), separator_(separator) {}

    std::optional<AngleParts> scan() {
        AngleParts out;
        if (atEnd())
            return std::nullopt;
        if (const char h = HemisphereOf(text_[i_])) {
            out.hemisphere = h;
            ++i_;
            skipBlanks();
        }
        bool negative = false;
        if (peek("+") || peek("-") || peek("\u2212")) {
            if (out.hemisphere)
                return std::nullopt;
            negative = text_[i_] != '+';
            i_ += text_[i_] == '-' || text_[i_] == '+' ? 1 : 3;
        }

        std::array<std::string_view, 3> parts{};
        int next = kDegrees;
        bool fraction = false;
        bool letterMinutes = false;
        while (true) {
            if (next > kSeconds || fraction)
                return std::nullopt; // a part after the seconds or after a fraction
            const std::size_t start = i_;
            if (!number(fraction))
                return std::nullopt;
            const std::string_view digits = text_.substr(start, i_ - start);
            Mark mark = kNoMark;
            if (!atEnd() && (text_[i_] == 's' || text_[i_] == 'S') && letterMinutes) {
                mark = kSeconds;
                ++i_;
            } else {
                for (const MarkText& m : kMarks)
                    if (peek(m.text)) {
                        mark = m.mark;
                        letterMinutes = m.text == "m" || m.text == "M";
                        i_ += m.text.size();
                        break;
                    }
            }
            const int slot = mark == kNoMark ? next : mark;
            if (slot < next || slot > kSeconds)
                return std::nullopt;
            parts[static_cast<std::size_t>(slot)] = digits;
            next = slot + 1;

            const std::size_t before = i_;
            skipBlanks();
            if (atEnd())
                break;
            if (text_[i_] == ':') {
                if (mark != kNoMark)
                    return std::nullopt;
                ++i_;
                skipBlanks();
                continue;
            }
            if (const char h = HemisphereOf(text_[i_])) {
                // The hemisphere may only end the text.
                ++i_;
                skipBlanks();
                if (!atEnd() || out.hemisphere || negative)
                    return std::nullopt;
                out.hemisphere = h;
                break;
            }
            if (mark == kNoMark && i_ == before)
                return std::nullopt; // two numbers run together ("1.2.3")
        }

        for (std::size_t k = 0; k < 3; ++k) {
            if (parts[k].empty()) {
                out.texts[k].push_back('0');
                continue;
            }
            std::string& t = out.texts[k];
            if (negative || out.hemisphere == 'S' || out.hemisphere == 'W')
                t += '-';
            for (char c : parts[k]) {
                if (c == '.')
                    t += separator_;
                else
                    t += c;
            }
        }
        return out;
    }

private:
    bool atEnd() const { return i_ >= text_.size(); }
    bool peek(std::string_view s) const { return text_.substr(i_).starts_with(s); }
    void skipBlanks() {
        while (!atEnd() && IsBlank(text_[i_]))
            ++i_;
    }
    // Digits with at most one decimal mark and at least one digit; sets `fraction` when the
    // mark was there.
    bool number(bool& fraction) {
        bool digits = false;
        while (!atEnd() && IsDigit(text_[i_])) {
            ++i_;
            digits = true;
        }
        if (peek(".") || (!separator_.empty() && peek(separator_))) {
            i_ += peek(".") ? 1 : separator_.size();
            fraction = true;
            while (!atEnd() && IsDigit(text_[i_])) {
                ++i_;
                digits = true;
            }
        }
        return digits;
    }

    std::string_view text_;
    std::string_view separator_;
    std::size_t i_ = 0;
};

bool IsLatitude(char h) {
    return h == 'N' || h == 'S';
}

// The two angles in their order of latitude and longitude, or none when the letters contradict.
std::optional<CoordinateParts> Assigned(AngleParts first, AngleParts second) {
    const char a = first.hemisphere, b = second.hemisphere;
    if (a && b && IsLatitude(a) == IsLatitude(b))
        return std::nullopt;
    const bool swap = a ? !IsLatitude(a) : (b && IsLatitude(b));
    if (swap)
        return CoordinateParts{std::move(second), std::move(first)};
    return CoordinateParts{std::move(first), std::move(second)};
}

std::optional<CoordinateParts> SplitAt(std::string_view text, std::size_t begin, std::size_t end,
                                       std::string_view separator) {
    auto first = SplitAngle(text.substr(0, begin), separator);
    if (!first)
        return std::nullopt;
    auto second = SplitAngle(text.substr(end), separator);
    if (!second)
        return std::nullopt;
    return Assigned(std::move(*first), std::move(*second));
}

std::optional<CoordinateParts> SplitAtTheOnly(std::string_view text, char delimiter,
                                              std::string_view separator) {
    const std::size_t at = text.find(delimiter);
    if (text.find(delimiter, at + 1) != std::string_view::npos)
        return std::nullopt;
    return SplitAt(text, at, at + 1, separator);
}

} // namespace

std::optional<AngleParts> SplitAngle(std::string_view text, std::string_view separator) {
    return AngleScanner(Trimmed(text), separator).scan();
}

std::optional<CoordinateParts> SplitCoordinate(std::string_view text, std::string_view separator) {
    text = Trimmed(text);
    if (text.find(';') != std::string_view::npos)
        return SplitAtTheOnly(text, ';', separator);
    if (separator != "," && text.find(',') != std::string_view::npos)
        return SplitAtTheOnly(text, ',', separator);

    std::optional<CoordinateParts> found;
    int splits = 0;
    const auto tryAt = [&](std::size_t begin, std::size_t end) {
        if (auto parts = SplitAt(text, begin, end, separator)) {
            ++splits;
            found = std::move(parts);
        }
    };
    for (std::size_t i = 1; i < text.size() && splits < 2; ++i) {
        const char before = text[i - 1], here = text[i];
        if (IsBlank(here) && !IsBlank(before)) {
            std::size_t end = i;
            while (end < text.size() && IsBlank(text[end]))
                ++end;
            tryAt(i, end);
        } else if (!IsBlank(here) && !IsBlank(before)) {
            // A letter written against the angle it belongs to: the split goes on its other side,
            // where it touches the other angle ("35.5N51.2E", "N35E51").
            const bool letterEnds = HemisphereOf(before) && i >= 2 && !IsBlank(text[i - 2]);
            const bool letterStarts =
                HemisphereOf(here) && i + 1 < text.size() && !IsBlank(text[i + 1]);
            if (letterEnds || letterStarts)
                tryAt(i, i);
        }
    }
    if (splits != 1)
        return std::nullopt;
    return found;
}

AngleReading ReadingOf(long double degrees, long double minutes, long double seconds,
                       bool latitude) {
    AngleReading r;
    const bool negative = degrees < 0 || minutes < 0 || seconds < 0;
    const bool positive = degrees > 0 || minutes > 0 || seconds > 0;
    r.mixedSigns = negative && positive;
    r.sixtyOrMore = std::fabs(minutes) >= 60 || std::fabs(seconds) >= 60;
    const long double angle = degrees + minutes / 60 + seconds / 3600;
    r.beyondPole = latitude && std::fabs(angle) > 90;
    return r;
}

std::string ReadingNote(const AngleReading& reading, long double degrees,
                        std::string_view separator) {
    std::string angle = degrees < 0 ? "\u2212" : "";
    const long double magnitude = std::fabs(degrees);
    if (!(magnitude < 1e9L)) {
        angle += FormatNumber(magnitude, separator) + "\u00b0";
    } else {
        // Ten-thousandths of a second, rounded, then split into degrees, minutes and seconds.
        const long long total = std::llround(magnitude * 36000000.0L);
        const long long d = total / 36000000, m = total / 600000 % 60, s = total % 600000;
        char text[64];
        std::snprintf(text, sizeof text, "%lld\u00b0%02lld\u2032%02lld", d, m, s / 10000);
        angle += text;
        if (s % 10000 != 0) {
            std::snprintf(text, sizeof text, "%04lld", s % 10000);
            std::string fraction = text;
            while (fraction.back() == '0')
                fraction.pop_back();
            angle += std::string(separator) + fraction;
        }
        angle += "\u2033";
    }
    std::string reasons;
    const auto add = [&](const char* reason) {
        reasons += (reasons.empty() ? "" : "; ") + std::string(reason);
    };
    if (reading.mixedSigns)
        add("each part keeps its own sign");
    if (reading.sixtyOrMore)
        add("minutes and seconds of 60 or more carry into the degrees");
    if (reading.beyondPole)
        add("a latitude beyond the poles");
    return "Reads as " + angle + ": " + reasons + ".";
}

} // namespace geodesy
