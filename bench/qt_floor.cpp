// The toolkit's floor for start-up: six windows of 40 edit fields each, built the way the
// program builds its windows, the first one shown, and the event loop entered once.
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int w = 0; w < 6; ++w) {
        auto window = std::make_unique<QWidget>();
        auto* grid = new QGridLayout(window.get());
        for (int k = 0; k < 40; ++k)
            grid->addWidget(new QLineEdit(window.get()), k / 4, k % 4);
        windows.push_back(std::move(window));
    }
    windows.front()->show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
