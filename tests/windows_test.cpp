// What every window shares as the user sees it: its size, its icon, and names a screen reader
// can tell apart.
#include "app/application.h"
#include "app/windowtable.h"
#include "kit/warning.h"
#include "widgettest.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace terravue;

class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from the designed defaults, not what an earlier one chose.
    void init() { test::forgetSettings(); }
    void showsItsInitialLayout_data();
    void showsItsInitialLayout();
    void readsAndWritesTheRegionalSeparator();
    void laterWindowsStartOnTheStandardEllipsoid_data();
    void laterWindowsStartOnTheStandardEllipsoid();
};

void WindowsTest::showsItsInitialLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::newRow("UTM") << "Form2"
                         << "Universal Transverse Mercator  Projection  ( Utm )" << QSize(476, 240);
    QTest::newRow("Lambert") << "Form3"
                             << "Lambert  Projection" << QSize(474, 310);
    QTest::newRow("TM") << "Form4"
                        << "Transverse Mercator  Projection  ( TM )" << QSize(491, 303);
    QTest::newRow("About") << "AboutBox"
                           << "About" << QSize(324, 268);
    QTest::newRow("Azimuth") << "Form6"
                             << "Azimuth" << QSize(473, 237);
    QTest::newRow("Geodesic Line") << "GeodesicWindow"
                                   << "Geodesic Line" << QSize(570, 266);
}

void WindowsTest::showsItsInitialLayout() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    Application application;
    if (windowRow(name)->built == WindowRow::Built::WhenFirstOpened) {
        application.launcher()->showWindow(name);
        application.launcher()->window(name)->hide();
    }
    QWidget* window = test::window(qPrintable(name));
    QVERIFY(window->isHidden()); // only the launcher is shown at start
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->size(), client);
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->windowIcon().pixmap(32, 32).isNull());

    QSet<QString> names;
    for (QWidget* field : window->findChildren<QWidget*>()) {
        const bool isField = qobject_cast<QComboBox*>(field) != nullptr ||
                             (qobject_cast<QLineEdit*>(field) != nullptr &&
                              qobject_cast<QComboBox*>(field->parentWidget()) == nullptr);
        if (!isField)
            continue;
        // Result fields are read-only: as readable as the others, on the window's colour, or
        // the warning colour where a result is marked (the designed azimuths depart from the
        // exact ones by more than a second).
        if (auto* edit = qobject_cast<QLineEdit*>(field); edit != nullptr && edit->isReadOnly()) {
            QVERIFY(edit->isEnabled());
            QCOMPARE(edit->palette().color(QPalette::Text),
                     window->palette().color(QPalette::Text));
            const QColor warning = warningColour(window->palette());
            if (edit->styleSheet().contains(warning.name()))
                QCOMPARE(edit->palette().color(QPalette::Base).rgb(), warning.rgb());
            else
                QCOMPARE(edit->palette().color(QPalette::Base),
                         window->palette().color(QPalette::Window));
        }
        const QString accessible = field->accessibleName();
        QVERIFY2(!accessible.isEmpty(), qPrintable(field->objectName()));
        QVERIFY2(!names.contains(accessible), qPrintable(field->objectName() + ": " + accessible));
        names << accessible;
    }
}

void WindowsTest::readsAndWritesTheRegionalSeparator() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    {
        Application application;
        QWidget* utm = test::window("Form2");
        using terravue::test::child;
        QCOMPARE(child(utm, "Ed8")->text(), QStringLiteral("3948184,64318727"));
        child(utm, "Ed7")->clear();
        QCOMPARE(test::boxesDuring([&] { child<QPushButton>(utm, "BitBtn4")->click(); }),
                 QStringList());
        QCOMPARE(test::texts(utm, {"Ed7", "Ed8", "Edit1"}),
                 (QStringList{"534412,851982185", "3948184,64318727", "0,999614592693803"}));
        child(utm, "Ed3")->setText(QStringLiteral("37.5"));
        QCOMPARE(test::boxesDuring([&] { child<QPushButton>(utm, "BitBtn4")->click(); }),
                 QStringList{"'37.5' is not a valid floating point value."});
    }
    QLocale::setDefault(QLocale::c());
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

void WindowsTest::laterWindowsStartOnTheStandardEllipsoid_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::newRow("UTM") << "Form2"
                         << "WGS 84";
    QTest::newRow("Lambert") << "Form3"
                             << "WGS 84";
    QTest::newRow("TM") << "Form4"
                        << "WGS 84";
    QTest::newRow("Azimuth") << "Form6"
                             << "WGS 84";
    QTest::newRow("Geodesic Line") << "GeodesicWindow"
                                   << "WGS 84 (298.257223563)";
    QTest::newRow("Point List") << "PointListWindow"
                                << "WGS 84 (298.257223563)";
    QTest::newRow("UTM / UPS / MGRS") << "GridReferenceWindow"
                                      << "WGS 84 (298.257223563)";
    QTest::newRow("Area") << "AreaWindow"
                          << "WGS 84 (298.257223563)";
}

// The designed windows start on the catalogue's "WGS 84" (1/f 298.26), as designed; every
// window added since on WGS 84 with its defining 1/f, the ellipsoid of GPS receivers, GIS and
// GeodSolve, its box showing the whole name (and the a and 1/f fields of "Other Ellipsoid",
// when shown, beside it in the window). A choice of an earlier run comes back instead.
void WindowsTest::laterWindowsStartOnTheStandardEllipsoid() {
    QFETCH(QString, name);
    QFETCH(QString, first);
    using terravue::test::child;
    {
        const std::unique_ptr<QWidget> window(windowRow(name)->make());
        test::showActive(window.get());
        auto* box = child<QComboBox>(window.get(), "ComboBox1");
        QCOMPARE(box->currentText(), first);
        // The line edit of the box holds its text whole, with the 2 pixels a line edit keeps
        // at either side of its text.
        const QLineEdit* edit = box->lineEdit();
        const int needed = QFontMetrics(edit->font()).horizontalAdvance(edit->text()) + 4;
        QVERIFY2(edit->width() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(edit->width()).arg(needed)));
        QVERIFY(box->parentWidget()->rect().contains(box->geometry()));
        // "Other Ellipsoid"'s fields stand clear of the box, inside the window.
        box->setCurrentIndex(box->findText(QStringLiteral("Other Ellipsoid")));
        for (const char* field : {"Label33", "Edit5", "Label34", "Edit6"}) {
            const QWidget* w = child<QWidget>(window.get(), field);
            QVERIFY2(w->isVisible(), field);
            QVERIFY2(!w->geometry().intersects(box->geometry()) ||
                         w->parentWidget() != box->parentWidget(),
                     field);
            QVERIFY2(
                window->rect().contains(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size())),
                field);
        }
        box->setCurrentIndex(box->findText(QStringLiteral("Hayford")));
    }
    const std::unique_ptr<QWidget> again(windowRow(name)->make());
    QCOMPARE(child<QComboBox>(again.get(), "ComboBox1")->currentText(), QStringLiteral("Hayford"));
}

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
