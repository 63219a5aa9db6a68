#include "windows/ellipsoidselector.h"

#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"
#include "windows/fields.h"
#include "windows/fixedwindow.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>

namespace terravue {

EllipsoidSelector::EllipsoidSelector(QWidget* window, QWidget* parent, Rules rules)
    : QObject(window), window_(window), rules_(rules) {
    ComboBox1 = new QComboBox(parent);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setFont(FixedWindow::boldFont());
    ComboBox1->setMaxVisibleItems(11);
    for (std::string_view name : geodesy::EllipsoidCatalogue)
        ComboBox1->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QStringLiteral("WGS 84"));

    // Typing completes inline to the first entry that begins with the typed letters, compared
    // without regard to case; the typed letters stay as typed.
    auto* completer = new QCompleter(ComboBox1->model(), ComboBox1);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setModelSorting(QCompleter::UnsortedModel);
    ComboBox1->setCompleter(completer);

    Label33 = new QLabel(QStringLiteral("a  : "), parent);
    Label33->setObjectName(QStringLiteral("Label33"));
    Label33->setFont(FixedWindow::boldFont(13));
    Edit5 = new QLineEdit(localizedDefault("6378137"), parent);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Label34 = new QLabel(QStringLiteral("flat  :"), parent);
    Label34->setObjectName(QStringLiteral("Label34"));
    Label34->setFont(FixedWindow::boldFont(13));
    Edit6 = new QLineEdit(localizedDefault("298.26"), parent);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    setOtherVisible(false);

    connect(ComboBox1, &QComboBox::editTextChanged, this, &EllipsoidSelector::ComboBox1Change);
}

void EllipsoidSelector::setOtherVisible(bool visible) {
    Label33->setVisible(visible);
    Edit5->setVisible(visible);
    Label34->setVisible(visible);
    Edit6->setVisible(visible);
}

void EllipsoidSelector::ComboBox1Change() {
    runCommand(window_, [this] { ResolveEllipsoid(Mode::SelectorChange); });
}

EllipsoidSelector::Values EllipsoidSelector::ResolveEllipsoid(Mode mode) {
    using geodesy::fp::Store;
    const bool command = mode == Mode::Command;
    const QString text = ComboBox1->currentText();
    const std::string name = text.toStdString();

    if (const auto fixed = geodesy::FindEllipsoid(name)) {
        kept_.f = fixed->f;
        if (rules_.keepA)
            kept_.a = fixed->a;
        if (!command && rules_.hideOnFixedChange)
            setOtherVisible(false);
        return {fixed->a, fixed->f};
    }

    if (name != geodesy::kOtherEllipsoid) {
        // A text that names no ellipsoid changes nothing; a command refuses to go on with it.
        if (command)
            throw geodesy::CommandError(geodesy::NotAKnownEllipsoid(name));
        return kept_;
    }

    if (command && rules_.krasovskyPresetInCommand) {
        const geodesy::Ellipsoid krasovsky = *geodesy::FindEllipsoid("Krasovsky");
        kept_ = {krasovsky.a, krasovsky.f};
    }
    setOtherVisible(true);
    const double a = Store(readNumber(Edit5));
    if (rules_.keepA)
        kept_.a = a;
    const double v = Store(readNumber(Edit6));
    kept_.f = v;
    const double f = Store(1.0L / v);
    kept_.f = f;
    return {a, f};
}

} // namespace terravue
