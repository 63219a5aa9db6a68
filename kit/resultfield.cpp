#include "kit/resultfield.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>

namespace terravue {
namespace {

// Only the base is set, so every other colour keeps following the window's palette.
void style(QLineEdit* field) {
    QPalette palette = field->palette();
    const QPalette window = field->window()->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, window.color(group, QPalette::Window));
    if (palette != field->palette())
        field->setPalette(palette);
}

// Styles the result field again whenever its window's palette changes.
class PaletteFollower : public QObject {
public:
    explicit PaletteFollower(QLineEdit* field) : QObject(field), field_(field) {
        field->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_->window() && event->type() == QEvent::PaletteChange)
            style(field_);
        return false;
    }

private:
    QLineEdit* field_;
};

} // namespace

void makeResultField(QLineEdit* field) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    style(field);
    new PaletteFollower(field);
}

} // namespace terravue
