// What every window shares as the user sees it: its size, its icon, and names a screen reader
// can tell apart.
#include "app/application.h"
#include "app/windowtable.h"
#include "kit/warning.h"
#include "widgettest.h"

#include <QApplication>
#include <QComboBox>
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

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
