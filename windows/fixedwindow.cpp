#include "windows/fixedwindow.h"

#include "windows/picture.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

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

void FixedWindow::disableResultField(QLineEdit* field) {
    QPalette palette = field->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    field->setPalette(palette);
    field->setEnabled(false);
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

QPushButton* FixedWindow::retryButton(QWidget* parent, const char* name, int x, int y, int w,
                                      int h) {
    auto* b = new QPushButton(picture(QStringLiteral(":/pictures/retry.png")),
                              QStringLiteral("&Retry"), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    return b;
}

} // namespace terravue
