#include "commands/command.h"

#include "commands/catalogue.h"
#include "geodesy/geodesic.h"

#include <algorithm>

namespace commands {

double Reader::degrees(const Value& value) {
    const long double degrees = angle(value);
    return AtStep(value.name, [&] { return geodesy::fp::Store(degrees); });
}

double Reader::latitude(const Value& value) {
    const double lat = degrees(value);
    AtStep(value.name, [&] {
        geodesy::CheckLatitude(lat, textOf(value));
        return 0;
    });
    return lat;
}

void Writer::sharedNote(std::string_view, std::string_view whole) {
    text(kNote, whole);
}

std::string Parameter::option() const {
    std::string option = "--" + std::string(value->name);
    std::replace(option.begin(), option.end(), '_', '-');
    return option;
}

void Command::run(Reader& in, Writer& out) const {
    const std::unique_ptr<Setup> s = setup(in);
    s->row(in, out);
    out.flush();
}

std::string Command::offeredAs() const {
    std::string line(title);
    if (designedConventions)
        line += "  " + std::string(kDesignedConventions);
    return line;
}

const Parameter* Command::parameter(const Value& value) const {
    for (const Parameter& p : parameters)
        if (p.value == &value)
            return &p;
    return nullptr;
}

std::string_view Command::fallback(const Value& value) const {
    const Parameter* p = parameter(value);
    return p != nullptr ? p->fallback() : "0";
}

} // namespace commands
