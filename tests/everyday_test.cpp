// How the calculator windows are used day to day: Enter converts the side being edited, results
// copy out, an error points at its field, whole angles and coordinates paste in and copy out,
// and the windows open beside the launcher.
#include "app/application.h"
#include "kit/dmstriple.h"
#include "kit/fieldmenu.h"
#include "kit/gridcoordinates.h"
#include "widgettest.h"
#include "windows/azimuthwindow.h"
#include "windows/lambertwindow.h"
#include "windows/tmwindow.h"
#include "windows/utmwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using namespace terravue;
using namespace terravue::test;

namespace {

// Builds a fresh window for a data row, owned by the caller. A name that matches none of the three
// tests gives the Azimuth window, so a misspelt row would run against the wrong window instead of
// stopping here.
std::unique_ptr<FixedWindow> make(const QString& name) {
    if (name == QLatin1String("UTM"))
        return std::make_unique<UtmWindow>();
    if (name == QLatin1String("TM"))
        return std::make_unique<TmWindow>();
    if (name == QLatin1String("Lambert"))
        return std::make_unique<LambertWindow>();
    return std::make_unique<AzimuthWindow>();
}

// The grid fields and the point's position fields of each window.
QStringList gridOf(const QString& window) {
    // Only Lambert has its own names; any other window name gets the Ed fields. The Azimuth
    // window's fields are called d1, d4 and so on, which is why errorFocusesTheFailingField names
    // d1 itself.
    return window == QLatin1String("Lambert") ? QStringList{"XL1", "YL1"}
                                              : QStringList{"Ed7", "Ed8"};
}
QStringList positionOf(const QString& window) {
    // The order matters to the callers: degrees, minutes and seconds of the latitude, then the
    // same for the longitude. The first two entries are therefore latitude degrees and minutes.
    return window == QLatin1String("Lambert")
               ? QStringList{"E1", "E2", "E3", "E4", "E5", "E6"}
               : QStringList{"Ed1", "Ed2", "Ed3", "Ed4", "Ed5", "Ed6"};
}

// Pastes the clipboard into a field as Ctrl+V does.
void pasteInto(QLineEdit* field) {
    // Calls the triple's paste directly, without a key event, so the field needs neither focus nor
    // a shown window.
    DmsTriple::of(field)->paste(field, QGuiApplication::clipboard()->text());
}

// The copies of a window's triples and grid coordinates, as their menus make them.
QString copyAngle(QLineEdit* field) {
    return DmsTriple::of(field)->copyAngle();
}
QString copyPosition(QLineEdit* field) {
    return DmsTriple::of(field)->copyPosition();
}
// Reaches the grid pair through Ed7, so it works only for windows that have a field of that name,
// not for Lambert with its XL1 and YL1.
QString copyGridCoordinates(const QWidget* window) {
    return GridCoordinates::of(child(window, "Ed7"))->copy();
}

// The texts come back in the order of the names, so that a test can compare a whole side of a
// window with one list.
QStringList textsOf(const QWidget* w, const QStringList& names) {
    QStringList out;
    for (const QString& name : names)
        out << child(w, qPrintable(name))->text();
    return out;
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row, with init() before every
// run. Clipboard, palette and default locale belong to the whole process, so a test that changes
// the palette or the locale sets it back at its end.
class EverydayTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from the designed defaults, not what an earlier one chose.
    void init() { test::forgetSettings(); }
    void enterConvertsTheSideBeingEdited_data();
    void enterConvertsTheSideBeingEdited();
    void resultFieldsAreReadOnlyAndStandApart();
    void resultsShowTheirStart();
    void errorFocusesTheFailingField_data();
    void errorFocusesTheFailingField();
    void pasteFillsTriples_data();
    void pasteFillsTriples();
    void copyFormsReadBack_data();
    void copyFormsReadBack();
    void contextMenusOfferTheCopies();
    void southernConeConvertsBack_data();
    void southernConeConvertsBack();
    void lambertSecondsTooltipShowsTheUnroundedSeconds();
    void lambertColumnMarksClearTheFrames();
    void windowsOpenBesideTheLauncher();
};

// Each field becomes a row of its own, named after window and field, such as "UTM Ed7". The flag
// says whether Enter there must run the inverse command, from grid to position, or the forward
// one.
void EverydayTest::enterConvertsTheSideBeingEdited_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("inverse");
    const struct {
        const char* window;
        QList<const char*> inverse, forward;
    } windows[] = {
        {"UTM", {"Ed7", "Ed8", "Edit4"}, {"Ed1", "Ed6", "Edit2"}},
        {"TM", {"Ed7", "Ed8"}, {"Ed3", "Edit13", "Edit12"}},
        {"Lambert", {"XL1", "YL1"}, {"E1", "E6", "E16"}},
    };
    for (const auto& w : windows) {
        for (const char* field : w.inverse)
            QTest::addRow("%s %s", w.window, field) << w.window << field << true;
        for (const char* field : w.forward)
            QTest::addRow("%s %s", w.window, field) << w.window << field << false;
    }
}

// Spoils the side that is to be computed, presses Enter on the other side, and reads both. The
// buttons' default state is checked before the key goes out, since focus alone has to choose the
// command.
void EverydayTest::enterConvertsTheSideBeingEdited() {
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(bool, inverse);
    const auto w = make(window);
    showActive(w.get());
    const QStringList grid = gridOf(window);
    const QStringList position = positionOf(window);
    const auto* forwardButton =
        child<QPushButton>(w.get(), window == "Lambert" ? "BitBtn1" : "BitBtn4");
    const auto* inverseButton =
        child<QPushButton>(w.get(), window == "Lambert" ? "BitBtn2" : "BitBtn5");

    // The side not being converted holds marks; the typed side its own values.
    const QStringList typedGrid = textsOf(w.get(), grid);
    // A lone minus is not a number. A conversion in the wrong direction would have to read it, and
    // one that did not run would leave it standing, so both show up in the comparisons below.
    if (inverse) {
        for (const QString& name : position)
            child(w.get(), qPrintable(name))->setText("-");
    } else {
        for (const QString& name : grid)
            child(w.get(), qPrintable(name))->setText("-");
    }
    QLineEdit* edited = child(w.get(), qPrintable(field));
    edited->setFocus();
    QCOMPARE(inverseButton->isDefault(), inverse);
    QCOMPARE(forwardButton->isDefault(), !inverse);
    QCOMPARE(boxesDuring([&] { QTest::keyClick(edited, Qt::Key_Return); }), QStringList());
    if (inverse) {
        QCOMPARE(textsOf(w.get(), grid), typedGrid); // the typed input survives
        // Only degrees and minutes are compared, because the computed seconds can carry a long
        // fraction.
        QCOMPARE(textsOf(w.get(), position).mid(0, 2), (QStringList{"35", "40"}));
    } else {
        // The text match holds because the window starts with a grid point that belongs to its
        // starting position.
        QCOMPARE(textsOf(w.get(), grid), typedGrid); // computed back from the default position
    }
    // Leaving for a position field makes the forward command the default again.
    child(w.get(), qPrintable(position[0]))->setFocus();
    QVERIFY(forwardButton->isDefault());
    QVERIFY(!inverseButton->isDefault());
}

// Checks the look of the result fields under a light and a dark palette, then their behaviour
// under keys. Both windows are built before the palette changes, so the colours must follow a
// change at run time and not just be right at construction.
void EverydayTest::resultFieldsAreReadOnlyAndStandApart() {
    UtmWindow utm;
    AzimuthWindow azimuth;
    // A line along a meridian, whose azimuths are exact: no warning mark on them.
    for (const auto& [to, from] : {std::pair{"d10", "d4"}, {"d11", "d5"}, {"d12", "d6"}})
        child(&azimuth, to)->setText(child(&azimuth, from)->text());
    child<QPushButton>(&azimuth, "BitBtn1")->click();
    const QPalette light = QApplication::palette();
    // Window and Base are given different greys, 0x30 and 0x20, because the checks tell results
    // from inputs by just these two roles.
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    for (const QPalette& palette : {light, dark}) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents(); // the change reaches the windows as posted events
        for (const auto& [window, results] :
             {std::pair<FixedWindow*, QList<const char*>>{&utm, {"Edit1", "Edit3"}},
              {&azimuth, {"d13", "d15", "Edit7", "Edit9"}}}) {
            const QLineEdit* input = child(window, window == &utm ? "Ed1" : "d1");
            for (const char* name : results) {
                QLineEdit* result = child(window, name);
                QVERIFY2(result->isEnabled() && result->isReadOnly(), name);
                QVERIFY2(!(result->focusPolicy() & Qt::TabFocus), name); // Tab passes it by
                // A result takes the window's colour as its background while an input keeps Base;
                // the text colour stays that of ordinary text, so results do not look disabled.
                QCOMPARE(result->palette().color(QPalette::Base), palette.color(QPalette::Window));
                QVERIFY(result->palette().color(QPalette::Base) !=
                        input->palette().color(QPalette::Base));
                QCOMPARE(result->palette().color(QPalette::Text), palette.color(QPalette::Text));
            }
        }
    }
    // The palette is application-wide and would otherwise stay dark for the tests that follow.
    QApplication::setPalette(light);

    // The text of a result can be selected and copied, but not typed over.
    showActive(&utm);
    QLineEdit* k = child(&utm, "Edit1");
    k->setFocus();
    // With the whole text selected, any typing or pasting that got through would replace it, so
    // the unchanged text proves that both were refused.
    k->selectAll();
    QTest::keyClick(k, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0.999614592693803"));
    QTest::keyClicks(k, "12");
    QCOMPARE(k->text(), QStringLiteral("0.999614592693803"));
    // The clipboard still holds the field's own text from the copy. Without a different text here,
    // a paste that worked would replace the value with itself and go unnoticed.
    QGuiApplication::clipboard()->setText(QStringLiteral("35 40 37"));
    QTest::keyClick(k, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(k->text(), QStringLiteral("0.999614592693803"));
}

// QLineEdit::setText leaves the cursor at the end, which scrolls a long number so that its leading
// digits are hidden. Cursor position 0 after the conversion means that the start is visible.
void EverydayTest::resultsShowTheirStart() {
    UtmWindow utm;
    showActive(&utm);
    QCOMPARE(boxesDuring([&] { click(&utm, "BitBtn5"); }), QStringList());
    for (const char* name : {"Ed3", "Ed6", "Edit3", "Edit2"})
        QVERIFY2(child(&utm, name)->cursorPosition() == 0, name);
    // Keeps the check above from passing on texts too short to scroll.
    QVERIFY(child(&utm, "Ed3")->text().size() > 10); // seconds long enough to scroll
}

// Each row puts one unreadable text into one field and names the button that has to read it. The
// texts look close to numbers: a letter O for a zero, a blank or an x among digits, nothing at
// all, a lone comma. 1E400 is well formed but beyond the largest double, about 1.8E308.
void EverydayTest::errorFocusesTheFailingField_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::newRow("UTM latitude seconds") << "UTM"
                                          << "Ed3"
                                          << "4O"
                                          << "BitBtn4";
    QTest::newRow("UTM longitude minutes") << "UTM"
                                           << "Ed5"
                                           << "2 2"
                                           << "BitBtn4";
    QTest::newRow("UTM Y") << "UTM"
                           << "Ed8"
                           << "39481x4"
                           << "BitBtn5";
    QTest::newRow("UTM zone") << "UTM"
                              << "Edit4"
                              << ""
                              << "BitBtn5";
    QTest::newRow("TM K.0") << "TM"
                            << "Edit13"
                            << "O.9996"
                            << "BitBtn4";
    QTest::newRow("TM seconds beyond the doubles") << "TM"
                                                   << "Ed6"
                                                   << "1E400"
                                                   << "BitBtn4";
    QTest::newRow("Lambert parallel") << "Lambert"
                                      << "E17"
                                      << "3O"
                                      << "BitBtn1";
    QTest::newRow("Lambert X") << "Lambert"
                               << "XL1"
                               << ","
                               << "BitBtn2";
    QTest::newRow("Azimuth j longitude") << "Azimuth"
                                         << "d11"
                                         << "5O"
                                         << "BitBtn1";
}

// Expects one message box, after which the focus sits in the failing field with its text selected,
// ready to be typed over.
void EverydayTest::errorFocusesTheFailingField() {
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, button);
    const auto w = make(window);
    showActive(w.get());
    QLineEdit* bad = child(w.get(), qPrintable(field));
    bad->setText(text);
    // Puts the focus in another field first; otherwise the last checks could pass just because the
    // focus had never left the bad field.
    child(w.get(), window == "Azimuth" ? "d1" : qPrintable(positionOf(window)[0]))->setFocus();
    const QStringList boxes = boxesDuring([&] { click(w.get(), qPrintable(button)); });
    QCOMPARE(boxes.size(), 1);
    // For 1E400 the wording is left open and only the number of boxes is fixed.
    if (text != QLatin1String("1E400"))
        QCOMPARE(boxes.first(),
                 QStringLiteral("'%1' is not a valid floating point value.").arg(text));
    QCOMPARE(w->focusWidget(), bad); // the focus once the window is active again
    // For the empty zone this compares two empty texts, so in that row the focus check alone
    // carries the proof.
    QCOMPARE(bad->selectedText(), text);
}

// A row gives the clipboard text, the field and the way of pasting, and all six position fields
// afterwards. Listing all six also shows that a triple which should not be touched keeps its text.
void EverydayTest::pasteFillsTriples_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("into");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("position"); // Ed1..Ed6 afterwards
    // These are the values the UTM window starts with, so they stand for a triple that the paste
    // left alone.
    const QStringList lon{"51", "22", "49"};
    const QStringList lat{"35", "40", "37"};
    const auto row = [](const char* name, const char* pasted, const char* into, const char* how,
                        const QStringList& position) {
        // The texts hold degree signs and primes, which are several bytes each in UTF-8, hence the
        // explicit decoding.
        QTest::newRow(name) << QString::fromUtf8(pasted) << into << how << position;
    };
    // One angle fills its triple, each part as written.
    row("marks and hemisphere", "35°40'37.5\"N", "Ed2", "ctrl+v",
        QStringList{"35", "40", "37.5"} + lon);
    row("primes", "35°40′37.5″N", "Ed3", "shift+insert", QStringList{"35", "40", "37.5"} + lon);
    row("blanks", " 35 40 37.5 ", "Ed1", "menu", QStringList{"35", "40", "37.5"} + lon);
    row("colons", "35:40:37.5", "Ed1", "ctrl+v", QStringList{"35", "40", "37.5"} + lon);
    row("letters", "35d40m37.5s", "Ed1", "ctrl+v", QStringList{"35", "40", "37.5"} + lon);
    // One number in the degrees field counts as a whole angle: it stays in degrees as written, and
    // minutes and seconds become 0 so that old values do not add to it.
    row("decimal degrees", "-35.677083", "Ed1", "ctrl+v",
        QStringList{"-35.677083", "0", "0"} + lon);
    row("decimal minutes", "35°40.625'", "Ed1", "ctrl+v", QStringList{"35", "40.625", "0"} + lon);
    // The letter S turns into a minus on every part, because the parts are summed with their own
    // signs: -35 - 40/60 - 37.5/3600. A minus on the degrees alone would give an angle nearer the
    // equator.
    row("south", "S 35°40'37.5\"", "Ed1", "ctrl+v", QStringList{"-35", "-40", "-37.5"} + lon);
    row("west", "2°17'40\"W", "Ed4", "ctrl+v", lat + QStringList{"-2", "-17", "-40"});
    // A single angle goes to the triple it is pasted into, even when its letter names the other
    // axis.
    row("a longitude into the latitude", "51°22'50\"E", "Ed1", "ctrl+v",
        lat + QStringList{"51", "22", "50"});
    // A latitude and a longitude fill both triples of the point.
    row("position", "35°40′37.5″N 51°22′49″E", "Ed5", "ctrl+v",
        QStringList{"35", "40", "37.5", "51", "22", "49"});
    row("decimal pair", "35.677083, 51.380278", "Ed1", "menu",
        QStringList{"35.677083", "0", "0", "51.380278", "0", "0"});
    // With letters present they decide which triple an angle belongs to, not the order in the
    // text.
    row("longitude first by its letter", "51°22'49\"E 35°40'37.5\"S", "Ed1", "ctrl+v",
        QStringList{"-35", "-40", "-37.5", "51", "22", "49"});
    // Anything else pastes as plain text into the field.
    row("a number into the minutes", "12", "Ed2", "ctrl+v", QStringList{"35", "12", "37"} + lon);
    // A lone number is an angle only in the degrees field. In minutes or seconds it replaces that
    // one part and leaves its neighbours.
    row("a number into the seconds", "37.25", "Ed3", "menu",
        QStringList{"35", "40", "37.25"} + lon);
    row("words", "here", "Ed1", "ctrl+v", QStringList{"here", "40", "37"} + lon);
    // This one does fill both triples. A fraction on 35.5 rules out 30 as its minutes, so the two
    // numbers are read as latitude and longitude.
    row("decimal pair without a comma", "35.5 30", "Ed1", "ctrl+v",
        QStringList{"35.5", "0", "0", "30", "0", "0"});
    // Here the marks say that 30 is minutes, which contradicts the fraction on the degrees, so the
    // text is not split.
    row("a fraction before the last part", "35.5°30'", "Ed1", "ctrl+v",
        QStringList{"35.5°30'", "40", "37"} + lon);
    row("two latitudes", "35N 36N", "Ed1", "ctrl+v", QStringList{"35N 36N", "40", "37"} + lon);
}

// Sends the same clipboard text by one of two shortcuts or by the field's menu, as the row asks,
// so that each way in has to reach the triple's paste.
void EverydayTest::pasteFillsTriples() {
    QFETCH(QString, pasted);
    QFETCH(QString, into);
    QFETCH(QString, how);
    QFETCH(QStringList, position);
    UtmWindow utm;
    showActive(&utm);
    QLineEdit* field = child(&utm, qPrintable(into));
    field->setFocus();
    field->selectAll(); // a plain paste replaces the field's text
    QGuiApplication::clipboard()->setText(pasted);
    if (how == QLatin1String("ctrl+v")) {
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("shift+insert")) {
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        // The test owns the menu that fieldMenu returns. The paste action is found by its object
        // name, which does not depend on the wording of the menu.
        std::unique_ptr<QMenu> menu(fieldMenu(field));
        auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        QVERIFY(paste != nullptr);
        paste->trigger();
    }
    QCOMPARE(textsOf(&utm, positionOf("UTM")), position);
}

// Each row has a triple, the field it is copied from, the text expected on the clipboard, and the
// parts after pasting that text back. The parts may come back changed, but they must stand for the
// same angle.
void EverydayTest::copyFormsReadBack_data() {
    QTest::addColumn<QStringList>("triple");
    QTest::addColumn<QString>("field"); // Ed1 (latitude) or Ed4 (longitude)
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QStringList>("pastedBack");
    QTest::newRow("north") << QStringList{"35", "40", "37.5"} << "Ed1"
                           << "35°40'37.5\"N" << QStringList{"35", "40", "37.5"};
    // The minus signs become the letter S, and pasting puts them back on all three parts.
    QTest::newRow("south") << QStringList{"-35", "-40", "-37.5"} << "Ed2"
                           << "35°40'37.5\"S" << QStringList{"-35", "-40", "-37.5"};
    QTest::newRow("west") << QStringList{"-2", "-17", "-40"} << "Ed4"
                          << "2°17'40\"W" << QStringList{"-2", "-17", "-40"};
    QTest::newRow("decimal degrees east") << QStringList{"51.380278", "0", "0"} << "Ed6"
                                          << "51.380278°E" << QStringList{"51.380278", "0", "0"};
    // Parts of different signs: the angle they stand for, -2 + 17/60 + 40/3600 = -1°42'20".
    QTest::newRow("mixed signs") << QStringList{"-2", "17", "40"} << "Ed4"
                                 << "1°42'19.9999999999997\"W"
                                 << QStringList{"-1", "-42", "-19.9999999999997"};
    // 35.5 degrees and 30 minutes add up to 36, so the parts are worked out anew. Copying them as
    // typed would give a text that paste does not split.
    QTest::newRow("fraction before the last part") << QStringList{"35.5", "30", "0"} << "Ed1"
                                                   << "36°0'0\"N" << QStringList{"36", "0", "0"};
    // Trailing zero parts are dropped from the text, so the typed 00 comes back as a plain 0.
    QTest::newRow("zero seconds left out") << QStringList{"35", "40", "00"} << "Ed3"
                                           << "35°40'N" << QStringList{"35", "40", "0"};
}

// The field may be any of the three in its triple; the copy must cover the whole angle in each
// case.
void EverydayTest::copyFormsReadBack() {
    QFETCH(QStringList, triple);
    QFETCH(QString, field);
    QFETCH(QString, copied);
    QFETCH(QStringList, pastedBack);
    UtmWindow utm;
    const bool latitude = field == "Ed1" || field == "Ed2" || field == "Ed3";
    const QStringList names =
        latitude ? QStringList{"Ed1", "Ed2", "Ed3"} : QStringList{"Ed4", "Ed5", "Ed6"};
    for (int i = 0; i < 3; ++i)
        child(&utm, qPrintable(names[i]))->setText(triple[i]);
    QLineEdit* f = child(&utm, qPrintable(field));
    QCOMPARE(copyAngle(f), copied);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Marks in all three fields make sure that the parts compared below come from the paste and
    // not from the values typed above.
    for (const QString& name : names)
        child(&utm, qPrintable(name))->setText("-");
    pasteInto(f);
    QCOMPARE(textsOf(&utm, names), pastedBack);
}

// Which copies a menu offers depends on the field: position fields offer angle and point, grid
// fields the coordinate pair, a result field just the results. The second half runs the copies and
// the paste under a German locale, where fields use a comma and the clipboard text a point.
void EverydayTest::contextMenusOfferTheCopies() {
    UtmWindow utm;
    // Keeps just the actions whose object name starts with Copy, since the menu has others too,
    // such as paste.
    const auto actions = [&](const char* field) {
        std::unique_ptr<QMenu> menu(fieldMenu(child(&utm, field)));
        QStringList names;
        for (const QAction* a : menu->actions())
            if (a->objectName().startsWith(QLatin1String("Copy")))
                names << a->objectName();
        return names;
    };
    QCOMPARE(actions("Ed2"), (QStringList{"CopyAngle", "CopyPosition", "CopyResults"}));
    QCOMPARE(actions("Ed8"), (QStringList{"CopyGridCoordinates", "CopyResults"}));
    QCOMPARE(actions("Edit1"), QStringList{"CopyResults"});

    QCOMPARE(copyPosition(child(&utm, "Ed5")), QStringLiteral("35°40'37\"N 51°22'49\"E"));
    QCOMPARE(copyGridCoordinates(&utm), QStringLiteral("534412.851982185 3948184.64318727"));
    // Pasting the copied position back into the point gives the same texts.
    setTexts(&utm, {{"Ed1", "-"}, {"Ed6", "-"}});
    QGuiApplication::clipboard()->setText(QStringLiteral("35°40'37\"N 51°22'49\"E"));
    pasteInto(child(&utm, "Ed3"));
    QCOMPARE(textsOf(&utm, positionOf("UTM")), (QStringList{"35", "40", "37", "51", "22", "49"}));

    // The point as decimal separator whatever the regional one; a bad text shows its box.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // QLocale::setDefault sends no event of its own, so the test delivers the locale change to the
    // application by hand. sendEvent returns after the event is handled, so the next line can
    // already type commas.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    setTexts(&utm, {{"Ed3", "37,5"}, {"Ed7", "534412,851982185"}, {"Ed8", "3948184,5"}});
    QCOMPARE(copyAngle(child(&utm, "Ed1")), QStringLiteral("35°40'37.5\"N"));
    QCOMPARE(copyGridCoordinates(&utm), QStringLiteral("534412.851982185 3948184.5"));
    // The opposite direction: points on the clipboard have to arrive as the regional commas, 35.25
    // as 35,25.
    QGuiApplication::clipboard()->setText(QStringLiteral("35.25 51.5"));
    pasteInto(child(&utm, "Ed1"));
    QCOMPARE(textsOf(&utm, positionOf("UTM")), (QStringList{"35,25", "0", "0", "51,5", "0", "0"}));
    child(&utm, "Ed8")->setText("y");
    // A starting text that no copy would return, so that the empty result below must come from the
    // failed call.
    QString copied = "unchanged";
    QCOMPARE(boxesDuring([&] { copied = copyGridCoordinates(&utm); }),
             QStringList{"'y' is not a valid floating point value."});
    QVERIFY(copied.isEmpty());
    // Later rows type and compare numbers with a decimal point, so both the locale and the
    // application's knowledge of it go back.
    QLocale::setDefault(QLocale::c());
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

void EverydayTest::southernConeConvertsBack_data() {
    QTest::addColumn<QStringList>("cone"); // E7, E10, E13, E16: origin, meridian, parallels
    QTest::addColumn<QStringList>("point");
    QTest::addColumn<QStringList>("plane");
    // The northern default, and its mirror image south of the equator: X the same, Y negated
    // (the cone is symmetric about the equator).
    QTest::newRow("north") << QStringList{"24", "54", "30", "36"}
                           << QStringList{"35", "40", "37", "51", "22", "49"}
                           << QStringList{"-237072.200769969", "1299725.29346395"};
    QTest::newRow("south") << QStringList{"-24", "54", "-30", "-36"}
                           << QStringList{"-35", "-40", "-37", "51", "22", "49"}
                           << QStringList{"-237072.200769969", "-1299725.29346395"};
}

// Converts a point to the plane, clears the form, and converts the plane coordinates back. The
// southern row has to give the mirrored plane point and then the same negative parts that were
// typed.
void EverydayTest::southernConeConvertsBack() {
    QFETCH(QStringList, cone);
    QFETCH(QStringList, point);
    QFETCH(QStringList, plane);
    LambertWindow form;
    // In the order of the data column: origin, meridian, then the two parallels.
    const char* coneFields[] = {"E7", "E10", "E13", "E16"};
    for (int i = 0; i < 4; ++i)
        child(&form, coneFields[i])->setText(cone[i]);
    const QStringList pointFields = positionOf("Lambert");
    for (int i = 0; i < 6; ++i)
        child(&form, qPrintable(pointFields[i]))->setText(point[i]);
    QCOMPARE(boxesDuring([&] { click(&form, "BitBtn1"); }), QStringList());
    const QStringList xy = textsOf(&form, {"XL1", "YL1"});
    // Compared as numbers to within 1e-6, because the last digits shown may differ with the sign
    // of the input.
    for (int i = 0; i < 2; ++i)
        QVERIFY2(std::abs(xy[i].toDouble() - plane[i].toDouble()) < 1e-6, qPrintable(xy[i]));
    // Without clearing, the point fields would still hold the typed values and the last comparison
    // would pass even if nothing had been converted back.
    click(&form, "BitBtn3"); // the point to 00, X and Y to 0
    setTexts(&form, {{"XL1", qPrintable(xy[0])}, {"YL1", qPrintable(xy[1])}});
    QCOMPARE(boxesDuring([&] { click(&form, "BitBtn2"); }), QStringList());
    // An exact text match is possible because this window shows the seconds rounded to whole ones.
    QCOMPARE(textsOf(&form, pointFields), point);
}

void EverydayTest::lambertSecondsTooltipShowsTheUnroundedSeconds() {
    LambertWindow form;
    // Moves X off its starting value, so that the longitude seconds no longer fall on a whole
    // number and the rounding has something to hide.
    setTexts(&form, {{"XL1", "-237000"}});
    QCOMPARE(boxesDuring([&] { click(&form, "BitBtn2"); }), QStringList());
    const QString seconds = child(&form, "E6")->text();
    QVERIFY(!seconds.contains('.'));
    const QString tip = child(&form, "E6")->toolTip();
    // Takes what follows the marker in the tooltip and cuts off the one closing character after
    // the number.
    const QString unrounded = tip.section(QStringLiteral("unrounded: "), 1).chopped(1);
    QVERIFY2(unrounded.contains('.'), qPrintable(tip));
    // Rounding to the nearest whole second moves a value by half a second at most; a larger gap
    // would mean that field and tooltip belong to different results.
    QVERIFY2(std::abs(unrounded.toDouble() - seconds.toDouble()) <= 0.5, qPrintable(tip));
}

// A label's geometry is relative to its parent, so the group box has to be the direct parent for
// its contentsRect and the limit of 32 to be in the same coordinates.
void EverydayTest::lambertColumnMarksClearTheFrames() {
    LambertWindow form;
    showActive(&form);
    for (const char* name : {"Label3", "Label4", "Label5", "Label12", "Label13", "Label14",
                             "Label15", "Label16", "Label17"}) {
        const QLabel* mark = child<QLabel>(&form, name);
        const auto* box = qobject_cast<QGroupBox*>(mark->parentWidget());
        QVERIFY(box != nullptr);
        // Below the box's title and frame line, above the fields' frames.
        QVERIFY2(mark->geometry().top() >= box->contentsRect().top(), name);
        QVERIFY2(mark->geometry().bottom() <= 32, name);
    }
}

// Opens the four windows from the launcher and checks that each lies on the screen, clear of the
// launcher where there is room, and lower than the one before. A window that the user has moved
// must then keep its place.
void EverydayTest::windowsOpenBesideTheLauncher() {
    Application app;
    Launcher* launcher = app.launcher();
    showActive(launcher);
    const QRect available = launcher->screen()->availableGeometry();
    // Listed in the order of the launcher's buttons, since the loop below compares each window
    // with the one opened before it.
    const QList<QWidget*> opened{window("Form2"), window("Form3"), window("Form4"),
                                 window("Form6")};
    for (const char* button : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"})
        click(launcher, button);
    for (int i = 0; i < opened.size(); ++i) {
        const QRect frame = opened[i]->frameGeometry();
        QVERIFY2(available.contains(frame), qPrintable(opened[i]->objectName()));
        // An overlap is accepted only when the frame reaches the right edge of the screen.
        // QRect::right() is left + width - 1, so on an area from 0 to 799 a frame at 500 with
        // width 300 gives 800 > 799 and counts as pushed against the edge.
        QVERIFY(!frame.intersects(launcher->frameGeometry()) ||
                frame.left() + frame.width() > available.right()); // no room beside it
        if (i > 0)
            QVERIFY(frame.top() > opened[i - 1]->frameGeometry().top());
    }
    // Moved, closed and shown again: where the user left it.
    QWidget* utm = opened.first();
    utm->move(available.topLeft() + QPoint(40, 30));
    // The position is read back after the move, so the comparison uses where the window really
    // ended up.
    const QPoint left = utm->pos();
    utm->close();
    click(launcher, "BitBtn1");
    QCOMPARE(utm->pos(), left);
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in a source file, not in a header.
QTEST_MAIN(EverydayTest)
#include "everyday_test.moc"
