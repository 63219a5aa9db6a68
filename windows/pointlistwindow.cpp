#include "windows/pointlistwindow.h"

#include "geodesy/angletext.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"
#include "pointlist/chunks.h"
#include "pointlist/output.h"
#include "windows/ellipsoidselector.h"
#include "windows/pointlistmodel.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace terravue {
namespace {

using pointlist::Command;

struct CommandEntry {
    Command command;
    const char* text;
};
constexpr CommandEntry kCommands[] = {
    {Command::Utm, "utm:  ( Phi , Lan )  TO  UTM ( X , Y )"},
    {Command::UtmInverse, "utm-inverse:  UTM ( X , Y )  TO  ( Phi, Lan )"},
    {Command::Tm, "tm:  ( Phi , Lan )  TO  TM ( X , Y )"},
    {Command::TmInverse, "tm-inverse:  TM ( X , Y )  TO  ( Phi, Lan )"},
    {Command::Lambert, "lambert:  ( Phi , Lan )  TO  Lambert ( X , Y )"},
    {Command::LambertInverse, "lambert-inverse:  Lambert ( X , Y )  TO  ( Phi, Lan )"},
    {Command::Azimuth, "azimuth:  two points  TO  their azimuths"},
    {Command::Geodesic, "geodesic:  two points  TO  distance and azimuths"},
    {Command::GeodesicDirect, "geodesic-direct:  point, azimuth, distance  TO  point"},
};

// A field's text with the point as decimal separator, as the list's parameters take it.
std::string withPoint(const QLineEdit* field) {
    QString text = field->text();
    if (decimalSeparator() != QLatin1String("."))
        text.replace(decimalSeparator(), QStringLiteral("."));
    return text.toStdString();
}

// A number field as a parameter: read as the windows read it (the user's separator, the
// window's message when it is not a number), handed over with the point.
std::string numberParameter(const QLineEdit* field) {
    readNumber(field);
    return withPoint(field);
}

bool sameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// A degrees, minutes and seconds triple as a parameter: read as the windows read it, then
// written as one angle text that the list's reader reads to the very same bits. The three parts
// in one text ("51 30 0", the sign once in front) when that reads back alike, otherwise the
// unrounded degrees in decimal.
std::string angleParameter(const DmsFields& fields) {
    const long double degrees = readDegreesUnrounded(fields);
    const auto readsBack = [&](const std::string& text) {
        const auto parts = geodesy::SplitAngle(text, ".");
        return parts &&
               sameBits(geodesy::ReadDms(parts->texts[0], parts->texts[1], parts->texts[2], "."),
                        degrees);
    };
    std::string parts[3];
    for (int i = 0; i < 3; ++i)
        parts[i] = withPoint(fields[static_cast<std::size_t>(i)]);
    if (parts[0].starts_with('-'))
        for (int i = 1; i < 3; ++i)
            if (parts[i].starts_with('-'))
                parts[i].erase(0, 1);
    std::string text = parts[0] + ' ' + parts[1] + ' ' + parts[2];
    if (readsBack(text))
        return text;
    for (int digits = 18; digits <= 30; ++digits) {
        char decimal[64];
        std::snprintf(decimal, sizeof decimal, "%.*Lf", digits, degrees);
        if (readsBack(decimal))
            return decimal;
    }
    throw geodesy::CommandError(geodesy::NotAValidNumber(fields[0]->text().toStdString()));
}

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

PointListWindow::PointListWindow() {
    setObjectName(QStringLiteral("PointListWindow"));
    setWindowTitle(QStringLiteral("Point List"));
    setWindowFlag(Qt::Window);
    setAcceptDrops(true);
    model_ = new PointListModel(this);

    const auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    const auto field = [&](const char* name, const char* text, int width) {
        auto* e = new QLineEdit(localizedDefault(text), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(width);
        return e;
    };
    // A degrees, minutes and seconds triple named <name>Deg, <name>Min, <name>Sec.
    const auto dmsRow = [&](const QString& name, const QString& accessible, DmsFields& fields) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        const char* suffixes[] = {"Deg", "Min", "Sec"};
        const QString parts[] = {tr("degrees"), tr("minutes"), tr("seconds")};
        for (int i = 0; i < 3; ++i) {
            auto* e = new QLineEdit(row);
            e->setObjectName(name + QLatin1String(suffixes[i]));
            e->setAccessibleName(accessible + QLatin1Char(' ') + parts[i]);
            e->setFixedWidth(i == 2 ? 90 : 41);
            layout->addWidget(e);
            fields[static_cast<std::size_t>(i)] = e;
        }
        layout->addStretch();
        return row;
    };

    // The list and the conversion.
    open_ = button("OpenButton", tr("Open…"));
    source_ = new QLabel(tr("Open a CSV or text file of points, drop one here, or paste rows "
                            "copied from a spreadsheet."),
                         this);
    source_->setObjectName(QStringLiteral("SourceLine"));

    auto* conversionBox = new QGroupBox(tr("Conversion"), this);
    conversionBox->setObjectName(QStringLiteral("ConversionGroup"));
    auto* conversionForm = new QFormLayout(conversionBox);
    conversion_ = new QComboBox(conversionBox);
    conversion_->setObjectName(QStringLiteral("ConversionBox"));
    for (const CommandEntry& entry : kCommands)
        conversion_->addItem(QString::fromLatin1(entry.text),
                             fromUtf8(pointlist::commandName(entry.command)));
    conversionForm->addRow(tr("Conversion :"), conversion_);
    auto* ellipsoidPanel = new QWidget(conversionBox);
    ellipsoidPanel->setObjectName(QStringLiteral("EllipsoidPanel"));
    ellipsoidPanel->setFixedSize(190, 76);
    selector_ = new EllipsoidSelector(this, ellipsoidPanel, EllipsoidSelector::kTransverseMercator);
    selector_->place(QRect(0, 0, 190, 22), QRect(0, 29, 48, 18), QRect(52, 27, 138, 21),
                     QRect(0, 55, 48, 18), QRect(52, 53, 138, 21));
    conversionForm->addRow(tr("Ellipsoid :"), ellipsoidPanel);
    dms_ = new QCheckBox(tr("Angles out as degrees, minutes, seconds"), conversionBox);
    dms_->setObjectName(QStringLiteral("DmsBox"));
    conversionForm->addRow(dms_);

    auto* parametersBox = new QGroupBox(tr("Parameters"), this);
    parametersBox->setObjectName(QStringLiteral("ParametersGroup"));
    auto* form = new QFormLayout(parametersBox);
    const auto row = [&](const QString& caption, QWidget* fields) {
        form->addRow(caption, fields);
        return fields;
    };
    zone_ = field("Zone", "", 100);
    zone_->setPlaceholderText(tr("each point's"));
    zoneRow_ = row(tr("Zone :"), zone_);
    k0_ = field("K0", "0.9996000000000", 120);
    k0Row_ = row(tr("K.0 (scale) :"), k0_);
    lat0Row_ = row(tr("Phi 0 :"), dmsRow(QStringLiteral("Lat0"), tr("Phi 0"), lat0_));
    lon0Row_ = row(tr("Lan 0 :"), dmsRow(QStringLiteral("Lon0"), tr("Lan 0"), lon0_));
    lat1Row_ = row(tr("Phi 1 :"), dmsRow(QStringLiteral("Lat1"), tr("Phi 1"), lat1_));
    lat2Row_ = row(tr("Phi 2 :"), dmsRow(QStringLiteral("Lat2"), tr("Phi 2"), lat2_));
    falseRow_ = new QWidget(this);
    auto* falseLayout = new QHBoxLayout(falseRow_);
    falseLayout->setContentsMargins(0, 0, 0, 0);
    falseEasting_ = field("FalseEasting", "0", 90);
    falseNorthing_ = field("FalseNorthing", "0", 90);
    falseEasting_->setAccessibleName(tr("False easting"));
    falseNorthing_->setAccessibleName(tr("False northing"));
    falseLayout->addWidget(falseEasting_);
    falseLayout->addWidget(new QLabel(tr("N :"), falseRow_));
    falseLayout->addWidget(falseNorthing_);
    falseLayout->addStretch();
    row(tr("False E :"), falseRow_);
    zone_->setAccessibleName(tr("Zone"));
    k0_->setAccessibleName(tr("K.0 (scale)"));

    columnsBox_ = new QGroupBox(tr("Columns"), this);
    columnsBox_->setObjectName(QStringLiteral("ColumnsGroup"));
    columnsLayout_ = new QHBoxLayout(columnsBox_);

    auto* settings = new QHBoxLayout;
    settings->addWidget(conversionBox);
    settings->addWidget(parametersBox);
    settings->addWidget(columnsBox_, 1);

    convert_ = button("ConvertButton", tr("Convert"));
    convert_->setDefault(true);
    cancel_ = button("CancelButton", tr("Cancel"));
    save_ = button("SaveButton", tr("Save…"));
    progressTimer_ = new QTimer(this);
    progressTimer_->setSingleShot(true);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &PointListWindow::showProgress);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setValue(0);
    auto* run = new QHBoxLayout;
    run->addWidget(convert_);
    run->addWidget(cancel_);
    run->addWidget(progress_, 1);
    run->addWidget(save_);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("PointTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->horizontalHeader()->setResizeContentsPrecision(200);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLine"));

    auto* top = new QHBoxLayout;
    top->addWidget(open_);
    top->addWidget(source_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(settings);
    layout->addLayout(run);
    layout->addWidget(table_, 1);
    layout->addWidget(status_);

    // Copying rows for a spreadsheet, and pasting rows from one, in the table and its menu.
    auto* copy = new QAction(tr("&Copy rows"), this);
    copy->setObjectName(QStringLiteral("CopyRows"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* paste = new QAction(tr("&Paste rows"), this);
    paste->setObjectName(QStringLiteral("PasteRows"));
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(copy);
    table_->addAction(paste);
    connect(copy, &QAction::triggered, this, &PointListWindow::copyRows);
    connect(paste, &QAction::triggered, this, &PointListWindow::pasteRows);

    connect(open_, &QPushButton::clicked, this, &PointListWindow::chooseFile);
    connect(convert_, &QPushButton::clicked, this, &PointListWindow::convert);
    connect(cancel_, &QPushButton::clicked, this, &PointListWindow::cancel);
    connect(save_, &QPushButton::clicked, this, &PointListWindow::chooseSaveFile);
    connect(conversion_, &QComboBox::currentIndexChanged, this, &PointListWindow::commandChanged);
    connect(zone_, &QLineEdit::textChanged, this, [this] {
        if (command() == Command::UtmInverse &&
            zone_->text().isEmpty() != (columnChoosers_.size() == 3))
            rebuildColumnChoosers();
    });

    commandChanged();
    resize(900, 640);
}

PointListWindow::~PointListWindow() {
    cancelled_ = true;
    if (runner_.joinable())
        runner_.join();
}

Command PointListWindow::command() const {
    return kCommands[std::max(0, conversion_->currentIndex())].command;
}

void PointListWindow::commandChanged() {
    const Command c = command();
    const bool utm = c == Command::Utm || c == Command::UtmInverse;
    const bool tm = c == Command::Tm || c == Command::TmInverse;
    const bool lambert = c == Command::Lambert || c == Command::LambertInverse;
    auto* form = static_cast<QFormLayout*>(zoneRow_->parentWidget()->layout());
    form->setRowVisible(zoneRow_, utm);
    form->setRowVisible(k0Row_, tm);
    form->setRowVisible(lat0Row_, tm || lambert);
    form->setRowVisible(lon0Row_, tm || lambert);
    form->setRowVisible(lat1Row_, lambert);
    form->setRowVisible(lat2Row_, lambert);
    form->setRowVisible(falseRow_, tm || lambert);
    zone_->setPlaceholderText(c == Command::Utm ? tr("each point's") : tr("a column"));
    dms_->setEnabled(c != Command::Utm && c != Command::Tm && c != Command::Lambert);

    // The origin as in the TM or the Lambert window, unless the user has typed one.
    const auto preset = [](const DmsFields& fields, std::array<const char*, 3> texts) {
        for (std::size_t i = 0; i < 3; ++i)
            if (!fields[i]->isModified())
                fields[i]->setText(localizedDefault(texts[i]));
    };
    if (tm) {
        preset(lat0_, {"00", "00", "00"});
        preset(lon0_, {"51", "00", "00"});
    } else if (lambert) {
        preset(lat0_, {"24", "00", "00"});
        preset(lon0_, {"54", "00", "00"});
        preset(lat1_, {"30", "00", "00"});
        preset(lat2_, {"36", "00", "00"});
    }
    model_->setCommand(c);
    rebuildColumnChoosers();
    updateStatus();
    updateButtons();
}

void PointListWindow::rebuildColumnChoosers() {
    while (QLayoutItem* item = columnsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    columnChoosers_.clear();

    // The roles of the command, and the columns terravue-convert would take for them.
    pointlist::Parameters p;
    p.command = command();
    if (p.command != Command::Utm && p.command != Command::UtmInverse) {
        p.lat0 = "24";
        p.lon0 = "54";
        p.lat1 = "30";
        p.lat2 = "36";
    }
    if (p.command == Command::UtmInverse && !zone_->text().isEmpty())
        p.zone = "39";
    const pointlist::RowConverter roles(p);
    auto names = pointlist::inputRoles(p.command);
    if (roles.needsZoneColumn())
        names.push_back("zone");
    std::vector<std::size_t> found;
    try {
        const auto& header = model_->header();
        found = pointlist::findColumns(roles, header.empty() ? nullptr : &header, {}).index;
    } catch (const std::invalid_argument&) {
        for (std::size_t i = 0; i < names.size(); ++i)
            found.push_back(i);
    }
    for (std::size_t r = 0; r < names.size(); ++r) {
        QString role = fromUtf8(names[r]);
        auto* label = new QLabel(role + QLatin1String(" :"), columnsBox_);
        auto* chooser = new QComboBox(columnsBox_);
        role[0] = role[0].toUpper();
        chooser->setObjectName(QStringLiteral("Column") + role);
        chooser->setAccessibleName(label->text());
        for (int c = 0; c < model_->inputColumns(); ++c)
            chooser->addItem(model_->inputColumnName(c));
        if (found[r] < static_cast<std::size_t>(chooser->count()))
            chooser->setCurrentIndex(static_cast<int>(found[r]));
        columnsLayout_->addWidget(label);
        columnsLayout_->addWidget(chooser);
        columnChoosers_.push_back(chooser);
    }
    columnsLayout_->addStretch();
    columnsBox_->setEnabled(!model_->empty());
}

void PointListWindow::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open a list of points"), QString(),
        tr("Lists of points (*.csv *.txt *.tsv *.dat *.xyz);;All files (*)"));
    if (!path.isEmpty())
        openFile(path);
}

bool PointListWindow::openFile(const QString& path) {
    if (running())
        return false;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (file == nullptr) {
        showError(
            this,
            tr("Cannot read '%1': %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    const bool ok = model_->load(file);
    std::fclose(file);
    if (!ok)
        showError(this, tr("Cannot read '%1'").arg(path));
    listOpened(ok, QFileInfo(path).fileName());
    return ok;
}

void PointListWindow::openText(const QByteArray& text) {
    if (running() || text.isEmpty())
        return;
    QByteArray copy = text;
    std::FILE* file = ::fmemopen(copy.data(), static_cast<std::size_t>(copy.size()), "rb");
    if (file == nullptr)
        return;
    const bool ok = model_->load(file);
    std::fclose(file);
    listOpened(ok, tr("Pasted rows"));
}

void PointListWindow::listOpened(bool ok, const QString& source) {
    if (ok) {
        static const char* const kDelimiters[] = {"comma", "semicolon", "tab", "blank"};
        const auto& layout = model_->layout();
        source_->setText(tr("%1: %2 lines, %3-separated, %4")
                             .arg(source)
                             .arg(model_->lineCount())
                             .arg(QLatin1String(kDelimiters[static_cast<int>(layout.delimiter)]))
                             .arg(layout.headerLine != 0 ? tr("with a header") : tr("no header")));
    }
    setWindowFilePath(ok ? source : QString());
    model_->setCommand(command());
    table_->resizeColumnsToContents();
    rebuildColumnChoosers();
    progress_->setValue(0);
    updateStatus();
    updateButtons();
}

pointlist::Parameters PointListWindow::readParameters() const {
    pointlist::Parameters p;
    p.command = command();
    p.dms = dms_->isEnabled() && dms_->isChecked();
    // The ellipsoid first, as every window reads it first; a catalogue entry by its name, any
    // other by its a and 1/f.
    selector_->resolve(EllipsoidSelector::Mode::Command);
    const std::string name =
        qobject_cast<QComboBox*>(selector_->selectorField())->currentText().toStdString();
    if (geodesy::FindEllipsoid(name)) {
        p.ellipsoid = name;
    } else {
        p.a = numberParameter(qobject_cast<QLineEdit*>(selector_->semiMajorAxisField()));
        p.inverseFlattening =
            numberParameter(qobject_cast<QLineEdit*>(selector_->inverseFlatteningField()));
    }
    const Command c = p.command;
    if (c == Command::Utm || c == Command::UtmInverse) {
        if (!zone_->text().isEmpty())
            p.zone = numberParameter(zone_);
        return p;
    }
    if (c == Command::Azimuth || c == Command::Geodesic || c == Command::GeodesicDirect)
        return p;
    // The TM and Lambert windows' order: K.0 (TM), the origin, the parallels (Lambert).
    const bool tm = c == Command::Tm || c == Command::TmInverse;
    if (tm)
        p.k0 = numberParameter(k0_);
    p.lat0 = angleParameter(lat0_);
    p.lon0 = angleParameter(lon0_);
    if (!tm) {
        p.lat1 = angleParameter(lat1_);
        p.lat2 = angleParameter(lat2_);
    }
    p.falseEasting = numberParameter(falseEasting_);
    p.falseNorthing = numberParameter(falseNorthing_);
    return p;
}

void PointListWindow::convert() {
    if (running() || model_->empty())
        return;
    std::optional<pointlist::Parameters> parameters;
    runCommand(this, [&] { parameters = readParameters(); });
    if (!parameters)
        return;
    pointlist::Layout layout = model_->layout();
    try {
        converter_ = std::make_shared<pointlist::RowConverter>(*parameters);
        std::string given;
        for (QComboBox* chooser : columnChoosers_)
            given += (given.empty() ? "" : ",") + std::to_string(chooser->currentIndex() + 1);
        const auto& header = model_->header();
        layout.columns =
            pointlist::findColumns(*converter_, header.empty() ? nullptr : &header, given);
    } catch (const std::invalid_argument& e) {
        QString message = QString::fromUtf8(e.what());
        if (message.endsWith(QLatin1Char('.')))
            message.chop(1);
        showError(this, message);
        return;
    }

    model_->startRun(parameters->command, layout);
    progress_->setRange(0, static_cast<int>(model_->chunkCount()));
    progress_->setValue(0);
    chunksConverted_ = 0;
    cancelled_ = false;
    runner_ = std::thread([this, converter = converter_, layout, model = model_,
                           chunks = model_->chunkCount()] {
        pointlist::ChunkWorkers workers(*converter, layout);
        const pointlist::ChunkWorkers::Take take = [this](std::unique_ptr<pointlist::Chunk> chunk) {
            std::shared_ptr<const pointlist::Chunk> converted(std::move(chunk));
            QMetaObject::invokeMethod(
                this, [this, converted] { chunkConverted(converted); }, Qt::QueuedConnection);
            return !cancelled_;
        };
        bool ok = true;
        for (std::size_t k = 0; ok && k < chunks && !cancelled_; ++k)
            ok = workers.submit(model->chunk(k), take);
        if (ok && !cancelled_)
            workers.finish(take);
        QMetaObject::invokeMethod(
            this, [this] { finishRun(); }, Qt::QueuedConnection);
    });
    updateStatus();
    updateButtons();
}

void PointListWindow::cancel() {
    cancelled_ = true;
}

void PointListWindow::chunkConverted(std::shared_ptr<const pointlist::Chunk> chunk) {
    model_->addChunk(std::move(chunk));
    ++chunksConverted_;
    // Chunks arrive far faster than anyone reads: the window shows them a few times a second,
    // leaving the cores to the conversion.
    if (!progressTimer_->isActive())
        progressTimer_->start();
}

void PointListWindow::showProgress() {
    model_->showChanges();
    progress_->setValue(chunksConverted_);
    updateStatus();
}

void PointListWindow::finishRun() {
    if (runner_.joinable())
        runner_.join();
    progressTimer_->stop();
    progress_->setValue(chunksConverted_);
    model_->endRun();
    table_->resizeColumnsToContents();
    updateStatus();
    updateButtons();
    emit runEnded();
}

void PointListWindow::updateStatus() {
    if (!model_->hasResults()) {
        status_->setText(model_->empty() ? QString() : tr("Ready to convert."));
        return;
    }
    QString text = tr("%1 converted, %2 failed").arg(model_->converted()).arg(model_->failed());
    if (!running()) {
        if (const std::size_t rest = model_->notConverted())
            text += tr(", %1 not converted").arg(rest);
    }
    status_->setText(text);
}

void PointListWindow::updateButtons() {
    const bool busy = running();
    open_->setEnabled(!busy);
    conversion_->setEnabled(!busy);
    convert_->setEnabled(!busy && !model_->empty());
    cancel_->setEnabled(busy);
    save_->setEnabled(!busy && model_->hasResults());
    columnsBox_->setEnabled(!busy && !model_->empty());
}

void PointListWindow::chooseSaveFile() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save the converted list"), QString(),
        tr("Lists of points (*.csv *.txt *.tsv *.dat *.xyz);;All files (*)"));
    if (!path.isEmpty())
        saveFile(path);
}

bool PointListWindow::saveFile(const QString& path) {
    if (running() || !model_->hasResults())
        return false;
    try {
        pointlist::OutputFile output(QFile::encodeName(path).toStdString());
        std::vector<char> buffer(1 << 20);
        std::setvbuf(output.file(), buffer.data(), _IOFBF, buffer.size());
        model_->write(output);
        output.commit();
    } catch (const std::runtime_error& e) {
        showError(this, QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

void PointListWindow::copyRows() {
    QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    std::string text;
    for (const QModelIndex& index : rows) {
        bool first = true;
        for (const QString& cell : model_->rowTexts(index.row())) {
            pointlist::appendField(text, cell.toStdString(), pointlist::Delimiter::Tab, first);
            first = false;
        }
        text += '\n';
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void PointListWindow::pasteRows() {
    openText(QGuiApplication::clipboard()->text().toUtf8());
}

void PointListWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (!running() && mime->hasUrls() && !mime->urls().isEmpty() &&
        mime->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void PointListWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        event->acceptProposedAction();
        openFile(urls.first().toLocalFile());
    }
}

} // namespace terravue
