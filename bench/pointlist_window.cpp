// The Point List window on a large list, on whatever platform QT_QPA_PLATFORM names (offscreen
// for bench/pointlist_window.sh): the list opened, converted and saved through the window as a
// user would, timed step by step, with the longest gap between two turns of the event loop
// during the conversion and the peak memory of the process. Not a test.
//   pointlist_window COMMAND INPUT OUTPUT [PARAMETER=TEXT ...]
#include "windows/pointlistmodel.h"
#include "windows/pointlistwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: pointlist_window COMMAND INPUT OUTPUT [FIELD=TEXT ...]\n");
        return 2;
    }
    terravue::PointListWindow window;
    window.show();
    auto* table = window.findChild<QTableView*>(QStringLiteral("PointTable"));
    auto* conversion = window.findChild<QComboBox*>(QStringLiteral("ConversionBox"));
    conversion->setCurrentIndex(conversion->findData(QString::fromLocal8Bit(argv[1])));
    for (int i = 4; i < argc; ++i) {
        const QStringList pair = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('='));
        window.findChild<QLineEdit*>(pair[0])->setText(pair.value(1));
    }

    QElapsedTimer clock;
    clock.start();
    if (!window.openFile(QString::fromLocal8Bit(argv[2])) || !window.waitForRead())
        return 1;
    const double opened = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    // A precise 1 ms timer: the longest time between two of its firings is the longest the
    // event loop went without a turn.
    QElapsedTimer turns;
    qint64 longestGap = 0, last = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = turns.nsecsElapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
    });
    // The view follows the rows as they come, as a user scrolling would: once a frame of a
    // 60 Hz display.
    QTimer scroll;
    scroll.setInterval(16);
    QObject::connect(&scroll, &QTimer::timeout, [&] {
        table->scrollTo(table->model()->index(
            static_cast<int>(window.model()->converted() % std::max(1, table->model()->rowCount())),
            0));
    });
    bool ended = false;
    QObject::connect(&window, &terravue::PointListWindow::runEnded, [&] { ended = true; });
    clock.restart();
    turns.start();
    probe.start();
    scroll.start();
    window.findChild<QPushButton*>(QStringLiteral("ConvertButton"))->click();
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    probe.stop();
    scroll.stop();
    const double converted = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    clock.restart();
    if (!window.saveFile(QString::fromLocal8Bit(argv[3])))
        return 1;
    const double saved = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rows %d\nopen_s %.2f\nconvert_s %.2f\nsave_s %.2f\ntotal_s %.2f\n"
                "longest_gap_ms %.1f\npeak_mb %.1f\nstatus %s\n",
                window.model()->rowCount(), opened, converted, saved, opened + converted + saved,
                static_cast<double>(longestGap) / 1e6, static_cast<double>(usage.ru_maxrss) / 1024,
                qPrintable(window.findChild<QLabel*>(QStringLiteral("StatusLine"))->text()));
    return 0;
}
