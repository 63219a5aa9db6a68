#include "windows/fixedwindow.h"

#include "windows/picture.h"

#include "geodesy/angletext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>

namespace terravue {

FixedWindow::FixedWindow(const char* objectName, const QString& caption, int clientWidth,
                         int clientHeight)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setWindowIcon(picture(QStringLiteral(":/pictures/flag.png")));
    setFont(baseFont());
    setFixedSize(clientWidth, clientHeight);
    setModal(false);
    setSizeGripEnabled(false);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

FixedWindow::~FixedWindow() {
    // The focus leaves the window's fields while its widgets are destroyed, after this part.
    disconnect(focusWatch_);
}

QFont FixedWindow::baseFont() {
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return font;
}

QFont FixedWindow::boldFont(int pixelSize) {
    QFont font = baseFont();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

void FixedWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept(); // no Cancel button: Esc does nothing
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixedWindow::makeResultField(QLineEdit* field) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    resultFields_ << field;
    styleResultField(field);
}

void FixedWindow::styleResultField(QLineEdit* field) {
    // Only the base is set, so every other colour keeps following the window's palette.
    QPalette palette = field->palette();
    const QPalette window = this->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, window.color(group, QPalette::Window));
    if (palette != field->palette())
        field->setPalette(palette);
}

void FixedWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        for (QLineEdit* field : std::as_const(resultFields_))
            styleResultField(field);
    QDialog::changeEvent(event);
}

void FixedWindow::setDefaultButton(QPushButton* button) {
    defaultButton_ = button;
    button->setDefault(true);
}

void FixedWindow::enterPresses(QPushButton* button, const QList<QWidget*>& fields) {
    for (const QWidget* field : fields)
        enterButtons_.insert(field, button);
}

void FixedWindow::onFocusChanged(QWidget* now) {
    // A push button taking the focus is the default while it has it; the toolkit sees to that.
    if (defaultButton_ == nullptr || now == nullptr || now->window() != this ||
        qobject_cast<QPushButton*>(now) != nullptr)
        return;
    QPushButton* button = enterButtons_.value(now, defaultButton_);
    if (!button->isDefault())
        button->setDefault(true);
}

void FixedWindow::showEvent(QShowEvent* event) {
    if (!named_)
        nameFieldsAfterLabels();
    QDialog::showEvent(event);
}

void FixedWindow::nameFieldsAfterLabels() {
    named_ = true;
    const auto plain = [](QString text) {
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        while (text.endsWith(QLatin1Char(':')))
            text = text.chopped(1).trimmed();
        return text;
    };
    QList<QWidget*> fields;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (qobject_cast<QComboBox*>(e->parentWidget()) == nullptr)
            fields << e;
    for (QComboBox* c : findChildren<QComboBox*>())
        fields << c;

    for (QWidget* field : fields) {
        if (!field->accessibleName().isEmpty())
            continue;
        const QRect box = field->geometry();
        const QLabel* rowLabel = nullptr;
        const QLabel* columnMark = nullptr;
        for (QLabel* l : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = l->geometry();
            const bool sameRow =
                g.center().y() >= box.top() - 2 && g.center().y() <= box.bottom() + 2;
            if (sameRow && g.right() <= box.left() + 2 && !plain(l->text()).isEmpty() &&
                (rowLabel == nullptr || g.right() > rowLabel->geometry().right()))
                rowLabel = l;
            const bool above = g.bottom() <= box.top() + 2 && g.left() <= box.right() &&
                               g.right() >= box.left() && box.top() - g.bottom() < 60;
            if (above && QStringList{"o", "'", "\""}.contains(l->text()) &&
                (columnMark == nullptr || g.bottom() > columnMark->geometry().bottom()))
                columnMark = l;
        }
        QString name = rowLabel ? plain(rowLabel->text()) : field->objectName();
        if (columnMark)
            name += columnMark->text() == QLatin1String("o")   ? QStringLiteral(" degrees")
                    : columnMark->text() == QLatin1String("'") ? QStringLiteral(" minutes")
                                                               : QStringLiteral(" seconds");
        field->setAccessibleName(name);
    }
}

QLabel* FixedWindow::label(QWidget* parent, const char* name, const QString& text, int x, int y,
                           bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (bold)
        l->setFont(boldFont());
    l->adjustSize();
    l->move(x, y);
    return l;
}

QLineEdit* FixedWindow::numberField(QWidget* parent, const char* name, const char* text, int x,
                                    int y, int w, int h) {
    auto* e = new QLineEdit(localizedDefault(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, h);
    e->setCursorPosition(0);
    return e;
}

DmsFields FixedWindow::dmsRow(QWidget* parent, const DmsRow& row) {
    DmsFields fields{};
    int x = row.x;
    for (std::size_t i = 0; i < 3; ++i) {
        fields[i] =
            numberField(parent, row.names[i], row.texts[i], x, row.y, row.widths[i], row.height);
        x += row.widths[i] + row.gap;
    }
    if (row.accessibleName != nullptr) {
        static const char* const parts[3] = {"degrees", "minutes", "seconds"};
        for (std::size_t i = 0; i < 3; ++i)
            fields[i]->setAccessibleName(QStringLiteral("%1 %2").arg(
                QLatin1String(row.accessibleName), QLatin1String(parts[i])));
    }
    const int index = static_cast<int>(triples_.size());
    triples_.push_back({fields, row.kind});
    const QString sense = row.kind == AngleKind::Latitude    ? QStringLiteral("southern")
                          : row.kind == AngleKind::Longitude ? QStringLiteral("western")
                                                             : QStringLiteral("negative");
    const QString whole = row.kind == AngleKind::Other
                              ? QString()
                              : QStringLiteral(", or a latitude and a longitude together to "
                                               "fill the point");
    const QString hint =
        QStringLiteral("Degrees, minutes and seconds each carry their own sign: a %1 angle has "
                       "it on every part (\"-2\", \"-17\", \"-40\"), while \"-2\", \"17\", "
                       "\"40\" is -1\u00B0 42' 20\".\nPaste a whole angle (35\u00B040'37.5\"N, "
                       "35 40 37.5, -35.677083) into any of the three%2.")
            .arg(sense, whole);
    for (QLineEdit* field : fields) {
        tripleIndex_.insert(field, index);
        field->installEventFilter(this);
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& at) { showFieldMenu(field, at); });
        field->setToolTip(hint);
    }
    static const QString marks[3] = {QStringLiteral("o"), QStringLiteral("'"),
                                     QStringLiteral("\"")};
    for (std::size_t i = 0; i < 3; ++i) {
        if (row.marks[i] == nullptr)
            continue;
        QLabel* mark = label(parent, row.marks[i], marks[i], 0, row.marksY);
        const QRect under = fields[i]->geometry();
        mark->move(under.x() + (under.width() - mark->width()) / 2, row.marksY);
    }
    return fields;
}

QPushButton* FixedWindow::pictureButton(QWidget* parent, const PictureButton& button) {
    auto* b = new QPushButton(
        picture(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(button.picture))),
        button.caption, parent);
    b->setObjectName(QString::fromLatin1(button.name));
    if (button.bold)
        b->setFont(boldFont());
    if (button.iconSize > 0)
        b->setIconSize(QSize(button.iconSize, button.iconSize));
    if (button.pictureRight)
        b->setLayoutDirection(Qt::RightToLeft);
    b->setGeometry(button.geometry);
    return b;
}

QGroupBox* FixedWindow::group(QWidget* parent, const char* name, const QString& title, int x, int y,
                              int w, int h) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(x, y, w, h);
    return g;
}

QFrame* FixedWindow::bevel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(w <= 2 ? QFrame::VLine : QFrame::HLine);
    f->setFrameShadow(QFrame::Raised);
    f->setGeometry(x, y, w, h);
    return f;
}

void FixedWindow::tabOrder(const QList<QWidget*>& controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QPushButton* FixedWindow::retryButton(QWidget* parent, const char* name, int x, int y, int w, int h,
                                      const QString& clears) {
    auto* b = new QPushButton(picture(QStringLiteral(":/pictures/retry.png")),
                              QStringLiteral("&Retry"), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setToolTip(clears);
    return b;
}

void FixedWindow::point(const DmsFields& latitude, const DmsFields& longitude) {
    const int lat = tripleIndex_.value(latitude[0], -1);
    const int lon = tripleIndex_.value(longitude[0], -1);
    Q_ASSERT(lat >= 0 && lon >= 0);
    triples_[static_cast<std::size_t>(lat)].partner = lon;
    triples_[static_cast<std::size_t>(lon)].partner = lat;
}

void FixedWindow::gridCoordinates(QLineEdit* easting, QLineEdit* northing) {
    copiedEasting_ = easting;
    copiedNorthing_ = northing;
    for (QLineEdit* field : {easting, northing}) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& at) { showFieldMenu(field, at); });
    }
}

const FixedWindow::Triple* FixedWindow::tripleOf(const QObject* field) const {
    const int index = tripleIndex_.value(field, -1);
    return index < 0 ? nullptr : &triples_[static_cast<std::size_t>(index)];
}

bool FixedWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && tripleOf(watched) != nullptr &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        pasteInto(static_cast<QLineEdit*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FixedWindow::pasteInto(QLineEdit* field) {
    if (field->isReadOnly())
        return;
    if (!fillTriples(field, QGuiApplication::clipboard()->text()))
        field->paste();
}

bool FixedWindow::fillTriples(QLineEdit* field, const QString& pasted) {
    const Triple* triple = tripleOf(field);
    if (triple == nullptr)
        return false;
    const QString text = pasted.trimmed();
    // A lone number is a whole angle in degrees only where the degrees go; in the minutes or
    // seconds field it is that field's number.
    static const QRegularExpression loneNumber(QStringLiteral("^[+\\-\u2212]?[0-9]*[.,]?[0-9]*$"));
    if (field != triple->fields[0] && loneNumber.match(text).hasMatch())
        return false;
    const std::string separator = decimalSeparator().toStdString();
    const std::string utf8 = text.toStdString();
    const auto write = [](const DmsFields& fields, const geodesy::AngleParts& parts) {
        writeDmsTexts(fields, parts.texts);
    };
    const Triple* partner =
        triple->partner < 0 ? nullptr : &triples_[static_cast<std::size_t>(triple->partner)];
    if (const auto angle = geodesy::SplitAngle(utf8, separator)) {
        // A hemisphere letter says which triple of the point the angle is for.
        const char h = angle->hemisphere;
        const bool latitude = h == 'N' || h == 'S';
        const bool longitude = h == 'E' || h == 'W';
        const auto takes = [&](const Triple* t) {
            return t != nullptr && !(latitude && t->kind == AngleKind::Longitude) &&
                   !(longitude && t->kind == AngleKind::Latitude);
        };
        const Triple* target = takes(triple) ? triple : takes(partner) ? partner : nullptr;
        if (target == nullptr)
            return false;
        write(target->fields, *angle);
        return true;
    }
    if (partner == nullptr)
        return false;
    const auto coordinate = geodesy::SplitCoordinate(utf8, separator);
    if (!coordinate)
        return false;
    const Triple* latitude = triple->kind == AngleKind::Latitude ? triple : partner;
    const Triple* longitude = latitude == triple ? partner : triple;
    write(latitude->fields, coordinate->lat);
    write(longitude->fields, coordinate->lon);
    return true;
}

void FixedWindow::toClipboard(const QString& text) {
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

QString FixedWindow::copyAngle(QLineEdit* field) {
    const Triple* triple = tripleOf(field);
    QString text;
    if (triple != nullptr)
        runCommand(this, [&] { text = angleForCopy(triple->fields, triple->kind); });
    toClipboard(text);
    return text;
}

QString FixedWindow::copyPosition(QLineEdit* field) {
    const Triple* triple = tripleOf(field);
    if (triple == nullptr || triple->partner < 0)
        return {};
    const Triple& other = triples_[static_cast<std::size_t>(triple->partner)];
    const Triple& latitude = triple->kind == AngleKind::Latitude ? *triple : other;
    const Triple& longitude = triple->kind == AngleKind::Latitude ? other : *triple;
    QString text;
    runCommand(this, [&] {
        const QString lat = angleForCopy(latitude.fields, latitude.kind);
        text = lat + QLatin1Char(' ') + angleForCopy(longitude.fields, longitude.kind);
    });
    toClipboard(text);
    return text;
}

QString FixedWindow::copyGridCoordinates() {
    if (copiedEasting_ == nullptr)
        return {};
    QString text;
    runCommand(this, [&] {
        const QString x = numberForCopy(copiedEasting_);
        text = x + QLatin1Char(' ') + numberForCopy(copiedNorthing_);
    });
    toClipboard(text);
    return text;
}

QMenu* FixedWindow::fieldMenu(QLineEdit* field) {
    QMenu* menu = field->createStandardContextMenu();
    const Triple* triple = tripleOf(field);
    if (triple != nullptr) {
        // The toolkit's Paste, through the angle reader first.
        for (QAction* paste : menu->actions())
            if (disconnect(paste, SIGNAL(triggered()), field, SLOT(paste()))) {
                paste->setObjectName(QStringLiteral("edit-paste"));
                connect(paste, &QAction::triggered, this, [this, field] { pasteInto(field); });
            }
        menu->addSeparator();
        QAction* angle = menu->addAction(QStringLiteral("Copy angle"), this,
                                         [this, field] { copyAngle(field); });
        angle->setObjectName(QStringLiteral("CopyAngle"));
        if (triple->partner >= 0) {
            QAction* position = menu->addAction(QStringLiteral("Copy position"), this,
                                                [this, field] { copyPosition(field); });
            position->setObjectName(QStringLiteral("CopyPosition"));
        }
    }
    if (copiedEasting_ != nullptr && (field == copiedEasting_ || field == copiedNorthing_)) {
        menu->addSeparator();
        QAction* grid = menu->addAction(QStringLiteral("Copy grid coordinates"), this,
                                        [this] { copyGridCoordinates(); });
        grid->setObjectName(QStringLiteral("CopyGridCoordinates"));
    }
    return menu;
}

void FixedWindow::showFieldMenu(QLineEdit* field, const QPoint& at) {
    QMenu* menu = fieldMenu(field);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(field->mapToGlobal(at));
}

} // namespace terravue
