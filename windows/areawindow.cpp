#include "windows/areawindow.h"

#include "commands/catalogue.h"
#include "kit/board.h"
#include "kit/commandrun.h"
#include "kit/ellipsoidselector.h"
#include "kit/enterkey.h"
#include "kit/fieldio.h"
#include "kit/picture.h"
#include "kit/resultfield.h"
#include "kit/warning.h"
#include "pointlist/columns.h"
#include "pointlist/table.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace terravue {
namespace {

// A parcel in Tehran, about 840 m round, that the window opens with.
constexpr const char* kStartParcel[][2] = {{"35 41 21.12", "51 23 20.4"},
                                           {"35 41 24.36", "51 23 25.08"},
                                           {"35 41 20.04", "51 23 31.56"},
                                           {"35 41 14.64", "51 23 23.64"}};

// The latitude and longitude of a pasted line: its first two fields, or for a line of blanks
// between degrees, minutes and seconds ("35 41 22.2 51 23 20") each half of its fields.
std::optional<std::pair<QString, QString>> pastedVertex(const std::string& line) {
    using namespace pointlist;
    const Delimiter delimiter = detectDelimiter(line);
    const auto fields = splitFields(line, delimiter);
    if (!fields || fields->size() < 2 || looksLikeHeader(*fields))
        return std::nullopt;
    std::size_t half = 1;
    if (delimiter == Delimiter::Blanks && fields->size() % 2 == 0)
        half = fields->size() / 2;
    const auto join = [&](std::size_t from) {
        QStringList parts;
        for (std::size_t k = from; k < from + half; ++k)
            parts << QString::fromStdString((*fields)[k]).trimmed();
        return parts.join(QLatin1Char(' '));
    };
    return std::make_pair(join(0), join(half));
}

} // namespace

AreaWindow::AreaWindow()
    : CalculatorWindow("AreaWindow", QStringLiteral("Area"), QStringLiteral(":/pictures/grid.png"),
                       Qt::WindowMinMaxButtonsHint) {
    using namespace commands;
    setSizeGripEnabled(true);

    // The vertices, one row each.
    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName(QStringLiteral("Vertices"));
    table_->setAccessibleName(QStringLiteral("vertices"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Latitude"), QStringLiteral("Longitude")});
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setToolTip(QStringLiteral(
        "The parcel's vertices in order, a latitude and a longitude each: degrees, minutes and "
        "seconds in one cell (\"35 41 22.2\", \"35°41'22.2\\\"N\") or decimal degrees; south and "
        "west negative. Ctrl+V pastes rows copied from a spreadsheet in place of the rows "
        "selected, or of them all"));
    for (const auto& vertex : kStartParcel) {
        const int row = table_->rowCount();
        table_->insertRow(row);
        table_->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(vertex[0])));
        table_->setItem(row, 1, new QTableWidgetItem(QString::fromLatin1(vertex[1])));
    }
    auto* verticesLabel = new QLabel(QStringLiteral("&Vertices :"), this);
    verticesLabel->setBuddy(table_);

    auto* paste = new QAction(QStringLiteral("&Paste rows"), this);
    paste->setObjectName(QStringLiteral("PasteRows"));
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(paste);
    connect(paste, &QAction::triggered, this, &AreaWindow::pasteRows);

    auto* addButton = new QPushButton(QStringLiteral("&Add row"), this);
    addButton->setObjectName(QStringLiteral("AddRow"));
    addButton->setAutoDefault(false);
    connect(addButton, &QPushButton::clicked, this, &AreaWindow::addRow);
    auto* removeButton = new QPushButton(QStringLiteral("&Remove rows"), this);
    removeButton->setObjectName(QStringLiteral("RemoveRows"));
    removeButton->setAutoDefault(false);
    removeButton->setToolTip(QStringLiteral("Removes the selected rows"));
    connect(removeButton, &QPushButton::clicked, this, &AreaWindow::removeRows);
    auto* rowButtons = new QVBoxLayout;
    rowButtons->addWidget(addButton);
    rowButtons->addWidget(removeButton);
    rowButtons->addStretch();
    auto* vertices = new QHBoxLayout;
    vertices->addWidget(table_, 1);
    vertices->addLayout(rowButtons);

    // The ellipsoid, and below it the a and 1/f of "Other Ellipsoid".
    const EllipsoidRows ellipsoid = ellipsoidRows(this, kPolygonArea.ellipsoid);
    selector_ = ellipsoid.selector;

    // The results.
    auto* results = new QGroupBox(QStringLiteral("Parcel"), this);
    results->setObjectName(QStringLiteral("ResultGroup"));
    auto* grid = new QGridLayout(results);
    const auto result = [&](int row, const char* name, const QString& caption,
                            const QString& accessible, const QString& toolTip) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setAccessibleName(accessible);
        field->setMinimumWidth(180);
        makeResultField(field);
        setOwnToolTip(field, toolTip);
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        return field;
    };
    area_ =
        result(0, "Area", QStringLiteral("Area (m²) :"), QStringLiteral("area in square metres"),
               QStringLiteral("The area of the parcel on the ellipsoid, its edges geodesics, "
                              "positive whichever way round the vertices run"));
    hectares_ =
        result(1, "AreaHectares", QStringLiteral("Area (ha) :"), QStringLiteral("area in hectares"),
               QStringLiteral("The same area in hectares (10 000 m²)"));
    perimeter_ = result(2, "Perimeter", QStringLiteral("Perimeter (m) :"),
                        QStringLiteral("perimeter in metres"),
                        QStringLiteral("The length of the parcel's edges, geodesics, the closing "
                                       "edge back to the first vertex included"));
    grid->setColumnStretch(1, 1);

    computeButton_ = new QPushButton(picture(QStringLiteral(":/pictures/globe.png")),
                                     QStringLiteral("&Compute"), this);
    computeButton_->setObjectName(QStringLiteral("ComputeButton"));
    computeButton_->setFont(board::boldFont());
    computeButton_->setToolTip(
        QStringLiteral("The area and perimeter of the polygon the vertices make, in their order"));
    connect(computeButton_, &QPushButton::clicked, this, &AreaWindow::compute);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(computeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(verticesLabel);
    layout->addLayout(vertices, 1);
    layout->addLayout(ellipsoid.selectorRow);
    layout->addLayout(ellipsoid.otherRow);
    layout->addWidget(results);
    layout->addLayout(buttons);

    auto* enter = new EnterKey(this);
    enter->setDefault(computeButton_);

    board::tabOrder({table_, addButton, removeButton, selector_->selectorField(),
                     selector_->semiMajorAxisField(), selector_->inverseFlatteningField(),
                     computeButton_, area_, hectares_, perimeter_});
    resize(420, 440);

    // The start parcel's results; typing starts in the table.
    compute();
    table_->setCurrentCell(0, 0);
    table_->setFocus();
}

void AreaWindow::compute() {
    using namespace commands;
    QString note;
    const FieldBinding binding = std::move(
        FieldBinding(selector_)
            .recomputedBy(computeButton_)
            .readsRows(table_->model(), QStringLiteral("the vertices"))
            .writes({{&kArea, area_}, {&kAreaHectares, hectares_}, {&kPerimeter, perimeter_}})
            .onText(kNote, [&note](const QString& text) { note = text; }));
    const bool done = runCommand(this, [&] {
        try {
            runOnRows(kPolygonArea, binding);
        } catch (const RowFailure& failure) {
            table_->setCurrentCell(failure.row(), failure.column());
            table_->setFocus();
            throw;
        }
    });
    if (done)
        markFields({area_, hectares_}, note);
}

void AreaWindow::pasteRows() {
    std::vector<std::pair<QString, QString>> pasted;
    for (const QString& text : QGuiApplication::clipboard()->text().split(QLatin1Char('\n'))) {
        const std::string line = text.trimmed().toStdString();
        if (pointlist::carriesNoRow(line))
            continue;
        if (const auto vertex = pastedVertex(line))
            pasted.push_back(*vertex);
    }
    if (pasted.empty())
        return;
    // The rows selected, or the whole table for a selection within one row.
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    if (rows.size() < 2) {
        rows.clear();
        for (int row = 0; row < table_->rowCount(); ++row)
            rows << row;
    }
    const int at = rows.isEmpty() ? 0 : rows.front();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        table_->removeRow(*row);
    int row = at;
    for (const auto& [lat, lon] : pasted) {
        table_->insertRow(row);
        table_->setItem(row, 0, new QTableWidgetItem(lat));
        table_->setItem(row, 1, new QTableWidgetItem(lon));
        ++row;
    }
    table_->setCurrentCell(at, 0);
}

void AreaWindow::addRow() {
    const int row = table_->currentRow() < 0 ? table_->rowCount() : table_->currentRow() + 1;
    table_->insertRow(row);
    table_->setCurrentCell(row, 0);
    table_->setFocus();
}

void AreaWindow::removeRows() {
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    if (rows.isEmpty() && table_->currentRow() >= 0)
        rows << table_->currentRow();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        table_->removeRow(row);
}

} // namespace terravue
