// A keystroke in a system box (windows/systemfield.h), on whatever platform QT_QPA_PLATFORM names
// (offscreen, or a real display): a few queries typed letter by letter into a shown box once the
// index of PROJ's systems is read, each key timed from its press until the list of systems found
// is filled and shown (the search, the list's model and its popup), best of a few runs. Then a
// system picked in the Coordinate Transformation window: from Enter on it until its fields are
// shown (the transformation between the two systems made, as the first Transform needs it). Not
// a test.
#include "kit/systemfield.h"
#include "bench/typing.h"
#include "windows/datumwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* field = new terravue::SystemField(&window);
    field->setMinimumContentsLength(30);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QElapsedTimer clock;
    clock.start();
    while (!terravue::systemIndexLoaded())
        QTest::qWait(10);
    std::printf("index read on its own thread: %lld ms after the box was shown\n",
                static_cast<long long>(clock.elapsed()));

    constexpr int kRuns = 5;
    bench::PrintTypingTable([&](const char* query) {
        const QString typed = QString::fromLatin1(query);
        std::vector<double> best(static_cast<std::size_t>(typed.size()), 1e9);
        for (int run = 0; run < kRuns; ++run) {
            field->setFocus();
            field->lineEdit()->clear();
            for (qsizetype n = 0; n < typed.size(); ++n) {
                // Into the list while it is open, as the popup takes the keys then.
                QWidget* target = field->foundList()->isVisible()
                                      ? static_cast<QWidget*>(field->foundList())
                                      : field->lineEdit();
                clock.restart();
                QTest::keyClick(target, typed[n].toLatin1());
                QApplication::processEvents();
                const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                best[static_cast<std::size_t>(n)] = std::min(best[static_cast<std::size_t>(n)], ms);
            }
            if (field->lineEdit()->text() != typed)
                std::printf("? typed %s\n", qPrintable(field->lineEdit()->text()));
            QTest::keyClick(field->foundList(), Qt::Key_Escape);
        }
        return best;
    });

    // Each pair once (a pair is made once and kept).
    terravue::DatumWindow datum;
    datum.show();
    if (!QTest::qWaitForWindowExposed(&datum))
        return 1;
    auto* target = datum.findChild<terravue::SystemField*>(QStringLiteral("TargetCrs"));
    std::printf("\n%-24s %12s\n", "picked as the target", "ms");
    for (const char* query : {"27700", "2154", "wgs 84 egm96", "4978", "31983"}) {
        target->setFocus();
        target->lineEdit()->selectAll();
        QTest::keyClicks(target->lineEdit(), QString::fromLatin1(query));
        QTest::keyClick(target->foundList(), Qt::Key_Down);
        const QString picked = target->foundList()->currentIndex().data().toString();
        clock.restart();
        QTest::keyClick(target->foundList(), Qt::Key_Return);
        QApplication::processEvents();
        std::printf("%-40s %8.1f\n", qPrintable(picked),
                    static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
}
