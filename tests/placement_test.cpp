// Where the windows open: wholly on their screen at any scale factor, the Point List with at least
// fifteen rows of its table in view at first; a remembered position used only for the desktop it
// was left on and only where the whole window fits; and a window put back exactly where it was
// left, its frame around it, not a title bar higher at each start. CTest runs this test offscreen
// and on a real X server with a window manager (tests/on-xvfb.sh, openbox), at scale factors 1
// and 2, where frames exist and a 1920 x 1080 screen is 960 x 540 at twice the size.
#include "app/application.h"
#include "app/placement.h"
#include "app/windowtable.h"
#include "kit/settings.h"
#include "widgettest.h"
#include "windows/datumwindow.h"
#include "windows/pointlistwindow.h"
#include "windows/utmwindow.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMargins>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <limits>
#include <memory>

using namespace terravue;
using namespace terravue::test;

namespace {

QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// Waits until a shown window's frame is known (a window manager adds it a little later); false
// when none came (a slow start, on a loaded machine).
bool settle(QWidget* window) {
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return true;
    // A frame around the window: not an empty one a window manager may report first.
    const bool framed = QTest::qWaitFor(
        [window] {
            const QRect frame = window->frameGeometry();
            return frame != window->geometry() && frame.contains(window->geometry());
        },
        10000);
    QTest::qWait(300);
    return framed;
}

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { forgetSettings(); }
    void everyWindowOpensWhollyOnItsScreen();
    void pointListShowsFifteenRowsAtFirst();
    void rememberedOnlyWhereTheWholeWindowFits_data();
    void rememberedOnlyWhereTheWholeWindowFits();
    void eachDesktopKeepsItsOwnPositions();
    void farOrDamagedPositionsAreNotPutBack_data();
    void farOrDamagedPositionsAreNotPutBack();
    void putBackWithoutDrift();
};

// With a window manager, once it frames windows: it may take a while to start.
void PlacementTest::initTestCase() {
    if (qEnvironmentVariableIsEmpty("TERRAVUE_WINDOW_MANAGER"))
        return;
    QWidget probe;
    probe.resize(200, 100);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    QTRY_VERIFY_WITH_TIMEOUT(probe.frameGeometry() != probe.geometry(), 20000);
}

// Every window the launcher opens, from its menu, lies within the screen's available area, frame
// and all, however large the scale factor makes it.
void PlacementTest::everyWindowOpensWhollyOnItsScreen() {
    Application application;
    Launcher* launcher = application.launcher();
    showActive(launcher);
    // Its frame, or without one known in time a title bar of the style's and a thin border.
    QMargins frameOfLauncher(4, launcher->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4, 4,
                             4);
    if (settle(launcher))
        frameOfLauncher =
            QMargins(launcher->geometry().left() - launcher->frameGeometry().left(),
                     launcher->geometry().top() - launcher->frameGeometry().top(),
                     launcher->frameGeometry().right() - launcher->geometry().right(),
                     launcher->frameGeometry().bottom() - launcher->geometry().bottom());
    for (const WindowRow& row : windowTable()) {
        const char* name = row.name;
        launcher->findChild<QAction*>(QString::fromLatin1(row.menuItem))->trigger();
        QWidget* shown = window(name);
        // Without its frame known in time, the launcher's stands in for it.
        const QRect frameOf = settle(shown) ? shown->frameGeometry()
                                            : shown->geometry().marginsAdded(frameOfLauncher);
        // A screen smaller than the window's least size (the offscreen platform's) has no room.
        const QSize frame = frameOf.size() - shown->size();
        if (shown->minimumSizeHint().width() + frame.width() > available().width() ||
            shown->minimumSizeHint().height() + frame.height() > available().height())
            continue;
        QVERIFY2(
            available().contains(frameOf),
            qPrintable(QStringLiteral("%1 at %2 on %3")
                           .arg(QLatin1String(name), describe(frameOf), describe(available()))));
    }
}

// The Point List's first size shows fifteen rows of a long list, where the screen has the room.
void PlacementTest::pointListShowsFifteenRowsAtFirst() {
    QByteArray list("lat,lon\n");
    for (int i = 0; i < 40; ++i)
        list += QByteArray::number(30 + i * 0.1) + ",51\n";
    PointListWindow form;
    form.openText(list);
    showActive(&form);
    settle(&form);
    auto* table = child<QTableView>(&form, "PointTable");
    const int shown = table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
    // The room a 1920 x 1080 screen gives at twice the size is less than fifteen rows need with
    // everything above them: there, as many as fit.
    if (form.height() < 460)
        QSKIP("the screen is too small for the first size");
    QVERIFY2(shown >= 15, qPrintable(QStringLiteral("%1 rows in view").arg(shown)));
}

void PlacementTest::rememberedOnlyWhereTheWholeWindowFits_data() {
    QTest::addColumn<QPoint>("offset"); // from the available area's top left
    QTest::addColumn<bool>("fits");     // else: from its bottom right, the window's size in
    QTest::addColumn<bool>("restored");
    QTest::newRow("well inside") << QPoint(100, 100) << true << true;
    QTest::newRow("title bar above the top") << QPoint(100, 2) << true << false;
    QTest::newRow("left edge off the screen") << QPoint(-30, 100) << true << false;
    QTest::newRow("the bottom right corner off") << QPoint(-20, -20) << false << false;
    QTest::newRow("just inside the bottom right") << QPoint(-20, -20) << true << true;
}

void PlacementTest::rememberedOnlyWhereTheWholeWindowFits() {
    QFETCH(QPoint, offset);
    QFETCH(bool, fits);
    QFETCH(bool, restored);
    UtmWindow w;
    QPoint at = available().topLeft() + offset;
    if (offset.x() < 0 && offset.y() < 0) {
        // From the bottom right: the client area ending 20 pixels inside it, or beyond it.
        at = available().bottomRight() - QPoint(w.width(), w.height()) + (fits ? offset : -offset);
    }
    remember(positionKey(&w), at);
    QCOMPARE(restorePosition(&w), restored);
    if (restored)
        QCOMPARE(w.geometry().topLeft(), at);
}

// A position left at another scale factor or resolution (another desktop size) is kept for it,
// and neither used nor replaced here.
void PlacementTest::eachDesktopKeepsItsOwnPositions() {
    UtmWindow w;
    const QString here = positionKey(&w);
    QVERIFY(here.startsWith(QStringLiteral("Form2/position-")));
    const QString other = QStringLiteral("Form2/position-123x45");
    QVERIFY(here != other);
    remember(other, QPoint(70, 80));
    QVERIFY(!restorePosition(&w));
    rememberPosition(&w);
    showActive(&w);
    settle(&w);
    w.move(w.pos() + QPoint(30, 40));
    QTRY_COMPARE(remembered(here).toPoint(), w.geometry().topLeft());
    QCOMPARE(remembered(other).toPoint(), QPoint(70, 80));
}

// A remembered position no screen can hold, at the ends of an int (whose frame's rectangle
// would overflow), or a setting that is no position at all, is not put back; the window opens
// where it would without one.
void PlacementTest::farOrDamagedPositionsAreNotPutBack_data() {
    QTest::addColumn<QVariant>("position");
    constexpr int kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
    QTest::newRow("least x") << QVariant(QPoint(kLeast, 100));
    QTest::newRow("least y") << QVariant(QPoint(100, kLeast));
    QTest::newRow("least both") << QVariant(QPoint(kLeast, kLeast));
    QTest::newRow("most x") << QVariant(QPoint(kMost, 100));
    QTest::newRow("most both") << QVariant(QPoint(kMost, kMost));
    QTest::newRow("past the largest window") << QVariant(QPoint(QWIDGETSIZE_MAX + 1, 0));
    QTest::newRow("a text") << QVariant(QStringLiteral("100,100"));
    QTest::newRow("a number") << QVariant(100);
}

void PlacementTest::farOrDamagedPositionsAreNotPutBack() {
    QFETCH(QVariant, position);
    UtmWindow w;
    const QPoint before = w.pos();
    remember(positionKey(&w), position);
    QVERIFY(!restorePosition(&w));
    QCOMPARE(w.pos(), before);
}

// Three starts in a row: the Coordinate Transformation window, built and placed when first shown,
// comes back where it was left each time.
void PlacementTest::putBackWithoutDrift() {
    QPoint left;
    for (int start = 0; start < 3; ++start) {
        DatumWindow w;
        rememberPosition(&w);
        const bool restored = restorePosition(&w);
        QCOMPARE(restored, start > 0);
        if (!restored)
            w.move(available().topLeft() + QPoint(20, 60));
        showActive(&w);
        settle(&w);
        if (start == 0) {
            w.move(w.pos() + QPoint(10, 10));
            QTRY_COMPARE(remembered(positionKey(&w)).toPoint(), w.geometry().topLeft());
            left = w.geometry().topLeft();
        } else {
            QCOMPARE(w.geometry().topLeft(), left);
        }
    }
}

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
