// libFuzzer target: any bytes as a point-list file through the row reader: the delimiter
// detected from the first line, every line split into fields, written back field by field and
// split again to the same fields, and each row's fields through the UTM converter (found in
// order) and as one angle and one latitude/longitude pair; then the same bytes through the chunk
// reader and converter, as terravue-convert reads them (records over several lines, UTF-16 and
// UTF-32, lines past the bound, the decimal separator found from the first rows), every record
// written once; and every row again as if its numbers took the decimal comma.
#include "geodesy/angletext.h"
#include "pointlist/chunks.h"
#include "pointlist/columns.h"
#include "pointlist/convert.h"
#include "pointlist/table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pointlist;
    static const RowConverter converter{Parameters{}};
    static const Columns columns = findColumns(converter, nullptr, {});
    if (size == 0)
        return 0;
    std::FILE* file = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    LineReader reader(file);
    std::optional<Delimiter> delimiter;
    std::vector<std::string> fields, again;
    while (const auto line = reader.next()) {
        if (!delimiter)
            delimiter = detectDelimiter(*line);
        if (carriesNoRow(*line) || !splitFields(*line, *delimiter, fields))
            continue;
        std::string written;
        for (std::size_t i = 0; i < fields.size(); ++i)
            appendField(written, fields[i], *delimiter, i == 0);
        if (!splitFields(written, *delimiter, again))
            std::abort();
        // Blanks cannot hold a single empty field; every other row reads back as it was.
        if (again != fields && !(*delimiter == Delimiter::Blanks && fields.empty()))
            std::abort();
        RowResult r;
        for (const Decimals::Mark mark : {Decimals::Mark::Point, Decimals::Mark::Comma}) {
            convertFields(converter, columns, fields, r, {mark, Decimals::From::Numbers});
            if (r.fields.size() != 4 || (r.error.empty() == r.fields[0].empty()))
                std::abort();
        }
        geodesy::SplitAngle(*line, ".");
        geodesy::SplitCoordinate(*line, ",");
    }
    std::fclose(file);

    file = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    ChunkReader chunks(file);
    std::unique_ptr<Chunk> chunk = chunks.readUntilLayout(true);
    Layout layout = chunks.layout();
    layout.columns = columns;
    findDecimals(layout, *chunk, converter);
    while (chunk) {
        const std::size_t lines = chunk->lines();
        convertChunk(*chunk, converter, layout);
        if (chunk->outEnds.size() != lines || chunk->failures.size() > chunk->rows)
            std::abort();
        chunk = chunks.read(64, 1 << 16);
    }
    std::fclose(file);
    return 0;
}
