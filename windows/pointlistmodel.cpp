#include "windows/pointlistmodel.h"

#include "kit/separator.h"
#include "kit/warning.h"
#include "pointlist/output.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>

#include <algorithm>

namespace terravue {
namespace {

using pointlist::Chunk;

constexpr std::string_view kNotConverted = "Not converted.";

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A colour between two others, t of the way to the second.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

} // namespace

PointListModel::PointListModel(QObject* parent) : QAbstractTableModel(parent) {}

void PointListModel::show(pointlist::WholeList&& list, GisColumns&& gis) {
    beginResetModel();
    text_ = std::move(list.text);
    lineEnds_ = std::move(list.lineEnds);
    lineNumbers_ = std::move(list.lineNumbers);
    tooLong_ = std::move(list.tooLong);
    header_ = std::move(list.header);
    gisColumns_ = std::move(gis);
    layout_ = list.layout;
    headerByNames_ = layout_.headerLine != 0;
    inputColumns_ = static_cast<int>(list.columns);
    byteOrderMark_ = list.byteOrderMark;
    chunks_.clear();
    ran_ = running_ = false;
    converted_ = failed_ = noted_ = 0;
    sharedNotes_.clear();
    shown_.clear();
    cachedRow_ = -1;
    numeric_.assign(static_cast<std::size_t>(inputColumns_), false);
    endResetModel();
}

bool PointListModel::load(std::FILE* file) {
    std::optional<pointlist::WholeList> list = pointlist::ReadWholeList(file);
    show(list ? std::move(*list) : pointlist::WholeList());
    return list.has_value();
}

QString PointListModel::inputColumnName(int column) const {
    if (column < static_cast<int>(header_.size()))
        return fromUtf8(header_[static_cast<std::size_t>(column)]);
    return tr("Column %1").arg(column + 1);
}

bool PointListModel::takeFirstRowAsHeader(bool header) {
    if (headerByNames_ || empty() || (layout_.headerLine != 0) == header)
        return false;
    std::size_t line = 0;
    std::vector<std::string> fields;
    if (header) {
        const std::unique_ptr<Chunk> first = chunk(0);
        const auto k = pointlist::recordWithRow(*first);
        if (!k || !pointlist::splitFields(pointlist::lineAt(first->text, first->lineEnds, *k),
                                          layout_.delimiter, fields))
            return false;
        line = first->lineNumber(*k);
    }
    beginResetModel();
    layout_.headerLine = line;
    header_ = std::move(fields);
    endResetModel();
    setCommand(*command_);
    return true;
}

void PointListModel::setCommand(const commands::Command& command) {
    beginResetModel();
    command_ = &command;
    resultNames_ = pointlist::resultNamesOf(command);
    chunks_.clear();
    ran_ = false;
    converted_ = failed_ = noted_ = 0;
    sharedNotes_.clear();
    shown_.clear();
    cachedRow_ = -1;
    endResetModel();
}

void PointListModel::startRun(const commands::Command& command, const pointlist::Layout& layout,
                              std::vector<std::string_view> resultNames) {
    setCommand(command);
    beginResetModel();
    if (!resultNames.empty())
        resultNames_ = std::move(resultNames);
    layout_ = layout;
    numeric_.assign(static_cast<std::size_t>(inputColumns_), false);
    for (std::size_t i : layout.columns.index)
        if (i < numeric_.size())
            numeric_[i] = true;
    readsPoint_ = std::any_of(layout.columns.index.begin(), layout.columns.index.end(),
                              [&](std::size_t i) { return i < gisColumns_.pointColumns; });
    chunks_.assign(chunkCount(), nullptr);
    ran_ = running_ = true;
    endResetModel();
}

std::unique_ptr<Chunk> PointListModel::chunk(std::size_t k) const {
    auto chunk = std::make_unique<Chunk>();
    const std::size_t first = k * kChunkLines;
    const std::size_t last = std::min(lineCount(), first + kChunkLines);
    const std::size_t begin = first == 0 ? 0 : lineEnds_[first - 1];
    chunk->text.assign(text_, begin, lineEnds_[last - 1] - begin);
    chunk->lineEnds.reserve(last - first);
    for (std::size_t i = first; i < last; ++i)
        chunk->lineEnds.push_back(lineEnds_[i] - begin);
    chunk->firstLine = first + 1;
    if (!lineNumbers_.empty())
        chunk->lineNumbers.assign(lineNumbers_.begin() + static_cast<std::ptrdiff_t>(first),
                                  lineNumbers_.begin() + static_cast<std::ptrdiff_t>(last));
    for (auto at = std::lower_bound(tooLong_.begin(), tooLong_.end(), first);
         at != tooLong_.end() && *at < last; ++at)
        chunk->tooLong.push_back(static_cast<std::uint32_t>(*at - first));
    if (readsPoint_)
        gisColumns_.unread.mark(*chunk, first);
    return chunk;
}

void PointListModel::addChunk(std::shared_ptr<const Chunk> chunk) {
    const std::size_t k = (chunk->firstLine - 1) / kChunkLines;
    if (k >= chunks_.size() || chunks_[k])
        return;
    converted_ += chunk->rows - chunk->failures.size();
    failed_ += chunk->failures.size();
    noted_ += chunk->noted.size();
    for (const Chunk::Shared& shared : chunk->sharedNotes)
        if (std::find(sharedNotes_.begin(), sharedNotes_.end(), shared.note) == sharedNotes_.end())
            sharedNotes_.push_back(shared.note);
    const std::size_t first = k * kChunkLines, last = first + chunk->lines() - 1;
    chunks_[k] = std::move(chunk);
    cachedRow_ = -1;
    // The rows of the chunk's lines (the header line has none).
    const auto rowOf = [&](std::size_t line) {
        const std::size_t header = layout_.headerLine;
        return static_cast<int>(header != 0 && line >= header ? line - 1 : line);
    };
    changedFirst_ = changedFirst_ < 0 ? rowOf(first) : std::min(changedFirst_, rowOf(first));
    changedLast_ = std::max(changedLast_, rowOf(last));
}

void PointListModel::showChanges() {
    if (changedFirst_ < 0)
        return;
    if (failedOnly_) {
        // Rows that failed come and go as chunks arrive: the filtered rows anew.
        changedFirst_ = changedLast_ = -1;
        setFailedOnly(true);
        return;
    }
    emit dataChanged(index(changedFirst_, 0), index(changedLast_, columnCount() - 1));
    changedFirst_ = changedLast_ = -1;
}

void PointListModel::endRun() {
    running_ = false;
    cachedRow_ = -1;
    changedFirst_ = changedLast_ = -1;
    if (failedOnly_)
        setFailedOnly(true);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::size_t PointListModel::notConverted() const {
    std::size_t rows = 0;
    for (std::size_t i = 0; i < lineCount(); ++i)
        if (i + 1 != layout_.headerLine && carriesRow(i))
            ++rows;
    return rows - converted_ - failed_;
}

void PointListModel::forEachChunk(const std::function<void(const Chunk&)>& take) const {
    for (std::size_t k = 0; k < chunkCount(); ++k) {
        if (k < chunks_.size() && chunks_[k]) {
            take(*chunks_[k]);
            continue;
        }
        auto skipped = chunk(k);
        pointlist::skipChunk(*skipped, resultNames_, layout_, kNotConverted);
        take(*skipped);
    }
}

void PointListModel::write(pointlist::OutputFile& output) const {
    if (byteOrderMark_)
        output.write("\xef\xbb\xbf");
    forEachChunk([&](const Chunk& c) { output.write(c.out); });
}

void PointListModel::setFailedOnly(bool on) {
    beginResetModel();
    failedOnly_ = on;
    shown_.clear();
    if (on)
        shown_ = failedLines();
    cachedRow_ = -1;
    endResetModel();
}

std::vector<std::size_t> PointListModel::failedLines() const {
    std::vector<std::size_t> lines;
    for (std::size_t k = 0; k < chunks_.size(); ++k)
        if (chunks_[k])
            for (const std::uint32_t j : chunks_[k]->failures)
                lines.push_back(k * kChunkLines + j);
    return lines;
}

int PointListModel::rowOfLine(std::size_t line) const {
    if (failedOnly_) {
        const auto at = std::lower_bound(shown_.begin(), shown_.end(), line);
        return at != shown_.end() && *at == line ? static_cast<int>(at - shown_.begin()) : -1;
    }
    const std::size_t header = layout_.headerLine; // 1-based, 0 without
    if (header != 0 && line + 1 == header)
        return -1;
    return static_cast<int>(header != 0 && line + 1 > header ? line - 1 : line);
}

int PointListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    if (failedOnly_)
        return static_cast<int>(shown_.size());
    return static_cast<int>(lineCount() - (layout_.headerLine != 0 ? 1 : 0));
}

int PointListModel::resultColumns() const {
    return static_cast<int>(resultNames_.size()) + 2; // the results, "error" and "note"
}

int PointListModel::errorColumn() const {
    return columnCount() - 2;
}

int PointListModel::noteColumn() const {
    return columnCount() - 1;
}

int PointListModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || empty())
        return 0;
    return inputColumns_ + resultColumns();
}

std::size_t PointListModel::lineOf(int row) const {
    const auto r = static_cast<std::size_t>(row);
    if (failedOnly_)
        return shown_[r];
    return layout_.headerLine != 0 && r + 1 >= layout_.headerLine ? r + 1 : r;
}

std::string_view PointListModel::inputLine(std::size_t line) const {
    return pointlist::lineAt(text_, lineEnds_, line);
}

bool PointListModel::carriesRow(std::size_t line) const {
    return !pointlist::carriesNoRow(inputLine(line)) ||
           std::binary_search(tooLong_.begin(), tooLong_.end(), line);
}

std::size_t PointListModel::fileLine(std::size_t line) const {
    return lineNumbers_.empty() ? line + 1 : lineNumbers_[line];
}

const PointListModel::Cells& PointListModel::cells(int row) const {
    if (row == cachedRow_)
        return cached_;
    cachedRow_ = row;
    Cells& c = cached_;
    const std::size_t line = lineOf(row);
    const std::size_t k = line / kChunkLines;
    const Chunk* chunk = k < chunks_.size() ? chunks_[k].get() : nullptr;
    std::string_view text = inputLine(line);
    c.row = carriesRow(line);
    c.converted = chunk != nullptr;
    c.failed = false;
    c.noted = false;
    if (chunk) {
        const std::size_t j = line - k * kChunkLines;
        text = chunk->outLine(j);
        c.failed = std::binary_search(chunk->failures.begin(), chunk->failures.end(),
                                      static_cast<std::uint32_t>(j));
        c.noted = std::binary_search(chunk->noted.begin(), chunk->noted.end(),
                                     static_cast<std::uint32_t>(j));
    }
    c.fields.clear();
    c.split = c.row && pointlist::splitFields(text, layout_.delimiter, c.fields);
    if (!c.split) {
        // A comment or blank line, or a row whose quote is not closed: the line as it is.
        c.fields.assign(1, std::string(inputLine(line)));
    }
    return c;
}

QString PointListModel::cellText(const Cells& c, int column) const {
    const int results = resultColumns();
    const int firstResult = columnCount() - results;
    // A list with decimal commas is shown as written, so that a number written with the point
    // (which fails its row) is seen as it stands.
    const bool separator = decimalSeparator() != QLatin1String(".") && !layout_.decimals.comma();
    const auto localized = [&](const std::string& s) {
        QString t = fromUtf8(s);
        return separator ? t.replace(QLatin1Char('.'), decimalSeparator()) : t;
    };
    if (column < firstResult) {
        // Converted rows carry their results at the end; the input fields come first.
        const std::size_t inputs = c.converted && c.split
                                       ? c.fields.size() - static_cast<std::size_t>(results)
                                       : c.fields.size();
        const auto i = static_cast<std::size_t>(column);
        if (i >= inputs)
            return {};
        return numeric_[i] && c.row ? localized(c.fields[i]) : fromUtf8(c.fields[i]);
    }
    if (!c.row)
        return {};
    const bool error = column == errorColumn();
    if (!c.converted)
        return error && ran_ && !running_ ? fromUtf8(kNotConverted) : QString();
    if (!c.split)
        return error ? fromUtf8(pointlist::kUnclosedQuote) : QString();
    const std::string& field = c.fields[c.fields.size() - static_cast<std::size_t>(results) +
                                        static_cast<std::size_t>(column - firstResult)];
    return error || column == noteColumn() ? fromUtf8(field) : localized(field);
}

QStringList PointListModel::rowTexts(int row) const {
    QStringList texts;
    const Cells& c = cells(row);
    for (int column = 0; column < columnCount(); ++column)
        texts << cellText(c, column);
    return texts;
}

QVariant PointListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(cells(index.row()), index.column());
    case Qt::ToolTipRole: {
        const Cells& c = cells(index.row());
        if (c.failed || (c.converted && !c.split))
            return cellText(c, errorColumn());
        if (c.noted) {
            // The notes many rows carry alike, whole.
            QString note = cellText(c, noteColumn());
            for (const commands::SharedNote& shared : sharedNotes_)
                note.replace(fromUtf8(shared.brief), fromUtf8(shared.whole));
            return toolTipOf({note});
        }
        return {};
    }
    case Qt::BackgroundRole: {
        const Cells& c = cells(index.row());
        const QPalette palette = QApplication::palette();
        // A failed row in the selection colour faded into the background, so the text keeps its
        // contrast in light and dark themes alike; a row with a note in the warning colour.
        if (c.failed || (c.converted && !c.split && c.row))
            return mix(palette.color(QPalette::Base), palette.color(QPalette::Highlight), 0.35);
        if (c.noted)
            return warningColour(palette);
        return {};
    }
    case Qt::DecorationRole: {
        const Cells& c = cells(index.row());
        if (index.column() == errorColumn() && (c.failed || (c.converted && !c.split && c.row)))
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        if (index.column() == noteColumn() && c.noted)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        return {};
    }
    case Qt::ForegroundRole: {
        const Cells& c = cells(index.row());
        if (c.row && !c.converted && ran_ && !running_)
            return QApplication::palette().color(QPalette::PlaceholderText);
        return {};
    }
    case Qt::TextAlignmentRole:
        if (index.column() >= inputColumns_ && index.column() < errorColumn())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QString PointListModel::toolTipOf(const QStringList& paragraphs) {
    constexpr qsizetype kLongest = 160; // characters: a line a screen shows whole
    if (std::all_of(paragraphs.begin(), paragraphs.end(),
                    [](const QString& p) { return p.size() <= kLongest; }))
        return paragraphs.join(QLatin1Char('\n'));
    QString rich;
    for (const QString& p : paragraphs)
        rich += QStringLiteral("<p>%1</p>").arg(p.toHtmlEscaped());
    return rich;
}

QVariant PointListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return static_cast<qulonglong>(fileLine(lineOf(section))); // the file's line number
    if (section < inputColumns_)
        return inputColumnName(section);
    const auto r = static_cast<std::size_t>(section - inputColumns_);
    if (r < resultNames_.size())
        return fromUtf8(resultNames_[r]);
    return r == resultNames_.size() ? QStringLiteral("error") : QStringLiteral("note");
}

} // namespace terravue
