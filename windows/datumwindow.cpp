#include "windows/datumwindow.h"

#include "commands/catalogue.h"
#include "geodesy/datum.h"
#include "kit/board.h"
#include "kit/commandrun.h"
#include "kit/dmstriple.h"
#include "kit/fieldio.h"
#include "kit/fieldtext.h"
#include "kit/picture.h"
#include "kit/resultfield.h"
#include "kit/separator.h"
#include "kit/settings.h"
#include "kit/warning.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace terravue {
namespace {

// The point the window opens with: EPSG Guidance Note 7-2's North Sea point, observed in
// WGS 84 (its ellipsoidal height there is 73 m; the window starts from 0).
constexpr std::array<const char*, 3> kLatitude{"53", "48", "33.82"};
constexpr std::array<const char*, 3> kLongitude{"2", "07", "46.38"};
constexpr const char* kInitialHeight = "0";

QString initialText(const commands::Value& value) {
    return QString::fromLatin1(commands::kDatum.parameter(value)->initial[0]);
}

// An editable box listing the common geographic systems, taking any other text PROJ reads. A
// typed text is matched against the list anywhere in its entries ("4230" finds ED50).
QComboBox* systemBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(16);
    for (const geodesy::GeographicSystem& system : geodesy::kCommonGeographicSystems)
        box->addItem(QString::fromStdString(geodesy::DisplayText(system)));
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumContentsLength(30);
    box->setToolTip(QStringLiteral(
        "A geographic coordinate system: one of the list, an EPSG code (\"EPSG:4230\", or "
        "\"4230\"), a name PROJ knows (\"ED50\") or a PROJ definition"));
    box->setEditText(text);
    return box;
}

} // namespace

DatumWindow::DatumWindow()
    : CalculatorWindow("DatumWindow", QStringLiteral("Datum Transformation"),
                       QStringLiteral(":/pictures/flag.png"), Qt::WindowMinimizeButtonHint) {
    using namespace commands;
    setFont(board::baseFont());

    source_ =
        systemBox(this, "SourceCrs",
                  remembered(windowKey(this, "source"), initialText(kSourceSystem)).toString());
    target_ =
        systemBox(this, "TargetCrs",
                  remembered(windowKey(this, "target"), initialText(kTargetSystem)).toString());
    source_->setAccessibleName(QStringLiteral("source system"));
    target_->setAccessibleName(QStringLiteral("target system"));
    // The choice is remembered as it is made: picked from the list, or typed and left.
    for (QComboBox* box : {source_, target_}) {
        connect(box, &QComboBox::activated, this, [this] { saveSystems(); });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] { saveSystems(); });
    }

    swapButton_ = new QPushButton(picture(QStringLiteral(":/pictures/arrow-down-left.png")),
                                  QStringLiteral("S&wap"), this);
    swapButton_->setObjectName(QStringLiteral("SwapButton"));
    swapButton_->setAutoDefault(false);
    swapButton_->setToolTip(QStringLiteral(
        "The source and target systems change places, and a result becomes the point"));
    connect(swapButton_, &QPushButton::clicked, this, &DatumWindow::swap);

    auto* systems = new QGridLayout;
    const auto systemRow = [&](int row, const QString& caption, QComboBox* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        systems->addWidget(label, row, 0);
        systems->addWidget(box, row, 1);
    };
    systemRow(0, QStringLiteral("&Source system :"), source_);
    systemRow(1, QStringLiteral("&Target system :"), target_);
    systems->addWidget(swapButton_, 0, 2, 2, 1);
    systems->setColumnStretch(1, 1);

    // The seconds fields are wide enough for the unrounded seconds written into them; degrees
    // and minutes for four digits and a sign. A field's frame and margins take about 10 pixels.
    const int secondsWidth =
        fontMetrics().horizontalAdvance(QStringLiteral("-00.000000000000000")) + 10;
    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 10;
    const auto triple = [&](QGridLayout* grid, int row, const QString& caption,
                            const QString& prefix, const std::array<const char*, 3>& texts,
                            AngleKind kind, const QString& accessible, bool result) {
        auto* label = new QLabel(caption, this);
        grid->addWidget(label, row, 0);
        static const char* const suffixes[] = {"Deg", "Min", "Sec"};
        static const char* const parts[] = {"degrees", "minutes", "seconds"};
        std::array<QLineEdit*, 3> fields{};
        for (std::size_t i = 0; i < 3; ++i) {
            auto* field = new QLineEdit(localizedDefault(texts[i]), this);
            field->setObjectName(prefix + QLatin1String(suffixes[i]));
            field->setAccessibleName(accessible + QLatin1Char(' ') + QLatin1String(parts[i]));
            field->setFixedWidth(i == 2 ? secondsWidth : shortWidth);
            grid->addWidget(field, row, static_cast<int>(i) + 1);
            if (result)
                makeResultField(field);
            fields[i] = field;
        }
        label->setBuddy(fields[0]);
        return new DmsTriple(this, fields, kind);
    };
    const auto heightRow = [&](QGridLayout* grid, int row, const char* name, const char* text,
                               const QString& accessible, bool result) {
        auto* label = new QLabel(
            result ? QStringLiteral("Height (m) :") : QStringLiteral("&Height (m) :"), this);
        auto* field = new QLineEdit(localizedDefault(text), this);
        field->setObjectName(QString::fromLatin1(name));
        field->setAccessibleName(accessible);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, 3);
        if (result)
            makeResultField(field);
        return field;
    };
    const auto pointBox = [&](const char* name, const QString& title) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(box);
        static const char* const marks[] = {"o", "'", "\""};
        for (int i = 0; i < 3; ++i)
            grid->addWidget(new QLabel(QString::fromLatin1(marks[i]), box), 0, i + 1,
                            Qt::AlignHCenter);
        grid->setColumnStretch(3, 1);
        return std::pair{box, grid};
    };

    const auto [pointGroup, pointGrid] =
        pointBox("PointGroup", QStringLiteral("Point (source system)"));
    latitude_ = triple(pointGrid, 1, QStringLiteral("&Latitude :"), QStringLiteral("Lat"),
                       kLatitude, AngleKind::Latitude, QStringLiteral("latitude"), false);
    longitude_ = triple(pointGrid, 2, QStringLiteral("L&ongitude :"), QStringLiteral("Lon"),
                        kLongitude, AngleKind::Longitude, QStringLiteral("longitude"), false);
    height_ = heightRow(pointGrid, 3, "Height", kInitialHeight,
                        QStringLiteral("ellipsoidal height in metres"), false);
    height_->setToolTip(QStringLiteral(
        "The ellipsoidal height in metres; a system without heights passes it through"));
    latitude_->pairWith(longitude_);

    constexpr std::array<const char*, 3> empty{"", "", ""};
    const auto [resultGroup, resultGrid] =
        pointBox("ResultGroup", QStringLiteral("Result (target system)"));
    resultLatitude_ =
        triple(resultGrid, 1, QStringLiteral("Latitude :"), QStringLiteral("ResultLat"), empty,
               AngleKind::Latitude, QStringLiteral("result latitude"), true);
    resultLongitude_ =
        triple(resultGrid, 2, QStringLiteral("Longitude :"), QStringLiteral("ResultLon"), empty,
               AngleKind::Longitude, QStringLiteral("result longitude"), true);
    resultHeight_ = heightRow(resultGrid, 3, "ResultHeight", "",
                              QStringLiteral("result ellipsoidal height in metres"), true);
    resultLatitude_->pairWith(resultLongitude_);

    auto* points = new QHBoxLayout;
    points->addWidget(pointGroup);
    points->addWidget(resultGroup);

    operation_ = new QLineEdit(this);
    operation_->setObjectName(QStringLiteral("Operation"));
    operation_->setAccessibleName(QStringLiteral("operation used"));
    makeResultField(operation_);
    // The whole text, however long, in the tooltip.
    connect(operation_, &QLineEdit::textChanged, operation_,
            [this](const QString& text) { setOwnToolTip(operation_, text); });
    auto* operationLabel = new QLabel(QStringLiteral("Operation :"), this);
    operationLabel->setBuddy(operation_);
    auto* operationRow = new QHBoxLayout;
    operationRow->addWidget(operationLabel);
    operationRow->addWidget(operation_, 1);

    transformButton_ = new QPushButton(picture(QStringLiteral(":/pictures/globe.png")),
                                       QStringLiteral("T&ransform"), this);
    transformButton_->setObjectName(QStringLiteral("TransformButton"));
    transformButton_->setFont(board::boldFont());
    transformButton_->setDefault(true);
    transformButton_->setToolTip(
        QStringLiteral("The point in the target system, by the operation PROJ ranks first for "
                       "it among those it can run here"));
    connect(transformButton_, &QPushButton::clicked, this, &DatumWindow::transform);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(transformButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(systems);
    layout->addLayout(points);
    layout->addLayout(operationRow);
    layout->addLayout(buttons);
    // The window is as large as its contents at any font and scale, and no larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QList<QWidget*> order{source_, target_};
    for (const DmsTriple* angle : {latitude_, longitude_})
        order << angle->fields()[0] << angle->fields()[1] << angle->fields()[2];
    order << height_ << transformButton_ << swapButton_;
    board::tabOrder(order);
}

DatumWindow::~DatumWindow() {
    // Taken down with the focus in a system's box, the box loses it when this window is no
    // longer one: nothing is to be remembered then.
    for (QComboBox* box : {source_, target_})
        disconnect(box->lineEdit(), nullptr, this, nullptr);
}

FieldBinding DatumWindow::binding() const {
    using namespace commands;
    FieldBinding binding;
    binding.recomputedBy(transformButton_)
        .writingPlainSeconds()
        .reads({{&kSourceSystem, source_->lineEdit()},
                {&kTargetSystem, target_->lineEdit()},
                {&kLat, latitude_},
                {&kLon, longitude_},
                {&kHeight, height_}})
        .writes({{&kTargetLat, resultLatitude_},
                 {&kTargetLon, resultLongitude_},
                 {&kTargetHeight, resultHeight_},
                 {&kOperation, operation_}})
        .blames(kSourceSystem.name, source_->lineEdit())
        .blames(kTargetSystem.name, target_->lineEdit())
        .blames(kLat.name, (*latitude_)[0]);
    return binding;
}

void DatumWindow::requireGeographic(QComboBox* box) {
    const QString text = box->currentText();
    auto refusal = refusals_.find(text);
    if (refusal == refusals_.end()) {
        QString message;
        try {
            geodesy::RequireGeographic(text.toStdString());
        } catch (const geodesy::CommandError& error) {
            message = QString::fromStdString(error.what());
        }
        refusal = refusals_.insert(text, message);
    }
    if (!refusal->isEmpty())
        throw FieldFailure(geodesy::CommandError(refusal->toStdString()), box->lineEdit());
}

void DatumWindow::transform() {
    const FieldBinding fields = binding();
    runCommand(this, [&] {
        requireGeographic(source_);
        requireGeographic(target_);
        runOnFields(commands::kDatum, fields);
    });
}

void DatumWindow::swap() {
    const QString source = source_->currentText();
    source_->setEditText(target_->currentText());
    target_->setEditText(source);
    saveSystems();
    if (resultLatitude_->fields()[0]->text().isEmpty())
        return;
    for (std::size_t i = 0; i < 3; ++i) {
        writeText(latitude_->fields()[i], resultLatitude_->fields()[i]->text());
        writeText(longitude_->fields()[i], resultLongitude_->fields()[i]->text());
    }
    writeText(height_, resultHeight_->text());
    transform();
}

void DatumWindow::saveSystems() const {
    remember(windowKey(this, "source"), source_->currentText());
    remember(windowKey(this, "target"), target_->currentText());
}

} // namespace terravue
