#include "kit/fixedwindow.h"

#include "kit/board.h"

namespace terravue {

FixedWindow::FixedWindow(const char* objectName, const QString& caption, int clientWidth,
                         int clientHeight)
    : CalculatorWindow(objectName, caption, QStringLiteral(":/pictures/flag.png"),
                       Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setFont(board::baseFont());
    setFixedSize(clientWidth, clientHeight);
    setSizeGripEnabled(false);
}

} // namespace terravue
