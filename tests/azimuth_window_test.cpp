/*
 * Drives the azimuth window through its named fields and button, and checks its layout, its
 * results, its error boxes and the tooltips that state the departure from the exact geodesic. The
 * helpers share one list of result fields: setResults plants a marker in them, press clicks the
 * button and returns the texts of the boxes that appeared, and results reads the fields back. A
 * marker that survives shows that a failed command wrote nothing, and one that is replaced shows
 * that the command did the writing. The first test takes the window from a running application,
 * while the others construct it directly. Settings are forgotten before each test, since the
 * expected figures depend on the designed points and ellipsoid.
 */
#include "app/application.h"
#include "kit/warning.h"
#include "widgettest.h"
#include "windows/azimuthwindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace terravue;
using terravue::test::boxesDuring;
using terravue::test::child;
using terravue::test::setTexts;
using terravue::test::texts;

namespace {

// Degrees, minutes and seconds of the first azimuth, then of the second. kDefaultResults follows
// the same order, and comparisons with it rely on that.
const std::initializer_list<const char*> kResults{"d13", "d14", "d15", "Edit7", "Edit8", "Edit9"};
const QStringList kDefaultResults{"222", "52", "49.2432290736178", "218", "49", "11.0328218714903"};

QStringList results(const AzimuthWindow& form) {
    return texts(&form, kResults);
}

// Puts one text into all six result fields, usually a "-" that no successful command would write.
void setResults(AzimuthWindow& form, const QString& text) {
    for (const char* name : kResults)
        child(&form, name)->setText(text);
}

// Returns an empty list when the command ran without a box. click() works on a window that is not
// shown, so most tests never show theirs.
QStringList press(AzimuthWindow& form) {
    return boxesDuring([&] { child<QPushButton>(&form, "BitBtn1")->click(); });
}

} // namespace

class AzimuthWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from the designed defaults, not what an earlier one chose.
    void init() { test::forgetSettings(); }
    void controlsAndDefaults();
    void defaultCommandGivesTheDefaultResults();
    void failingCommandLeavesTheResults_data();
    void failingCommandLeavesTheResults();
    void oneParallelIsAnOrdinaryLine();
    void otherEllipsoidWithABadA();
    void departuresLeadTheTooltips();
};

void AzimuthWindowTest::controlsAndDefaults() {
    Application application;
    // The cast gives null if the window registered under this name is of another type, which the
    // next line catches.
    auto* form = qobject_cast<AzimuthWindow*>(test::window("Form6"));
    QVERIFY(form != nullptr);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->objectName(), QStringLiteral("Form6"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Azimuth"));
    QCOMPARE(form->size(), QSize(473, 237));
    // Equal minimum and maximum sizes are what fix the window's size.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));

    auto* gb3 = child<QGroupBox>(form, "GB3");
    QVERIFY(gb3->title().isEmpty());
    QVERIFY(gb3->font().bold());
    QCOMPARE(
        texts(form, {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10", "d11", "d12"}),
        (QStringList{"35", "35", "00", "51", "26", "00", "21", "24", "59.042525", "39", "50",
                     "01.347236"}));
    // The results are there before any button is pressed, so the window must start with them
    // filled in.
    QCOMPARE(results(*form), kDefaultResults);
    for (const char* name : kResults) {
        QVERIFY2(child(form, name)->isReadOnly() && child(form, name)->isEnabled(), name);
        QVERIFY2(!child(form, name)->hasFrame(), name);
    }
    // isHidden tells whether the field itself was hidden. isVisible would be false for every field
    // here, because the form is not shown.
    QVERIFY(child(form, "Edit5")->isHidden());
    QVERIFY(child(form, "Edit6")->isHidden());

    auto* button = child<QPushButton>(form, "BitBtn1");
    QCOMPARE(button->text(), QStringLiteral("Azimuth"));
    QCOMPARE(button->size(), QSize(116, 45));
    QVERIFY(button->isDefault());
    QVERIFY(button->font().bold());
    QVERIFY(!button->icon().availableSizes().isEmpty()); // the picture itself was found
    // Right-to-left layout places the button's picture to the right of its text.
    QCOMPARE(button->layoutDirection(), Qt::RightToLeft);

    const QStringList labels{
        "Label6=i  :",    "Label10=j  :",   "Label15=Phi  :", "Label16=Phi  :",
        "Label17=Lan :",  "Label24=Lan :",  "Label9=\"",      "Label11=\"",
        "Label32=\"",     "Label7=o",       "Label31='",      "Label18=Ellipsoid  :",
        "Label14=Aij  :", "Label36=Aij  :", "Label35=E"};
    // Each entry is a name and a text joined by the first equals sign. Comparing the joined form
    // makes a failure name the label as well as its text.
    for (const QString& expected : labels) {
        const QString name = expected.section('=', 0, 0);
        QCOMPARE(name + "=" + form->findChild<QLabel*>(name)->text(), expected);
    }

    // The tab order through the controls that take the focus.
    QStringList chain;
    const QStringList named{"ComboBox1", "d1",      "d2",    "d3",   "d4",  "d5",
                            "d6",        "d7",      "d8",    "d9",   "d10", "d11",
                            "d12",       "BitBtn1", "d13",   "d14",  "d15", "Edit5",
                            "Edit6",     "Edit7",   "Edit8", "Edit9"};
    QWidget* w = child<QComboBox>(form, "ComboBox1");
    // The focus chain is a ring that also holds widgets not listed here, which are skipped. The
    // limit of 200 steps ends the walk when a listed control is missing; otherwise it would circle
    // for ever. Hidden fields such as Edit5 still have their place in the chain.
    for (int k = 0; k < 200 && chain.size() < named.size(); ++k, w = w->nextInFocusChain())
        if (named.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
    QCOMPARE(chain, named);
}

void AzimuthWindowTest::defaultCommandGivesTheDefaultResults() {
    AzimuthWindow form;
    // The form starts with these very results, so without the marker a button that did nothing
    // would pass.
    setResults(form, "-");
    QCOMPARE(press(form), QStringList());
    QCOMPARE(results(form), kDefaultResults);
    // Enter presses the default button.
    setResults(form, "-");
    form.show();
    // Focus and the default button's reaction to Enter need a window that is really on screen,
    // unlike the click above.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    child(&form, "d1")->setFocus();
    QCOMPARE(boxesDuring([&] { QTest::keyClick(child(&form, "d1"), Qt::Key_Return); }),
             QStringList());
    QCOMPARE(results(form), kDefaultResults);
}

void AzimuthWindowTest::failingCommandLeavesTheResults_data() {
    QTest::addColumn<QStringList>("edits"); // field=text pairs
    QTest::addColumn<QString>("message");
    QTest::newRow("first field") << QStringList{"d1=x"}
                                 << "'x' is not a valid floating point value.";
    // Every point field is read before anything is written.
    QTest::newRow("last field") << QStringList{"d12="} << "'' is not a valid floating point value.";
    // Fields are read in order, so d5 is reported and the equally bad d9 gets no box of its own.
    QTest::newRow("the first bad field is reported")
        << QStringList{"d5=5,5", "d9=y"} << "'5,5' is not a valid floating point value.";
    // Makes j equal to the default i, 35 35 00 and 51 26 00. Each text is a valid number; it is
    // the computation that fails, as no direction exists between a point and itself.
    QTest::newRow("same point twice")
        << QStringList{"d7=35", "d8=35", "d9=0", "d10=51", "d11=26", "d12=0"}
        << "Invalid floating point operation.";
    // The text is a well-formed number, but a double ends near 1.8E308, so it is reported as an
    // overflow and not as bad text.
    QTest::newRow("degrees beyond the double range")
        << QStringList{"d4=1E400"} << "Floating point overflow.";
}

void AzimuthWindowTest::failingCommandLeavesTheResults() {
    QFETCH(QStringList, edits);
    QFETCH(QString, message);
    AzimuthWindow form;
    setResults(form, "-");
    // Splits at the first equals sign: the part before it is the field's name and the rest its new
    // text, so "d12=" empties the field.
    for (const QString& e : edits)
        child(&form, qPrintable(e.section('=', 0, 0)))->setText(e.section('=', 1));
    QCOMPARE(press(form), QStringList{message});
    // All six markers must survive, so no result may be written before the whole command has
    // succeeded.
    QCOMPARE(results(form), QStringList(6, "-"));
}

void AzimuthWindowTest::oneParallelIsAnOrdinaryLine() {
    AzimuthWindow form;
    // Point i keeps its default of 35 35 00 and 51 26 00, so j lies on the same parallel one
    // degree to the east (52) or to the west (50).
    for (const auto& [lan, degrees] : {std::pair{"52", "90"}, std::pair{"50", "270"}}) {
        child(&form, "d7")->setText("35");
        child(&form, "d8")->setText("35");
        child(&form, "d9")->setText("0");
        child(&form, "d10")->setText(lan);
        child(&form, "d11")->setText("26");
        child(&form, "d12")->setText("0");
        QCOMPARE(press(form), QStringList());
        // 90 or 270 plus a convergence of about 0.57 degrees, a third of it in the second row.
        QCOMPARE(texts(&form, {"d13", "d14", "Edit7", "Edit8"}),
                 (QStringList{degrees, "34", degrees, "9"}));
    }
}

void AzimuthWindowTest::otherEllipsoidWithABadA() {
    AzimuthWindow krasovsky;
    // The named ellipsoid provides the reference for the end of the test, where the same figure is
    // typed in by hand.
    child<QComboBox>(&krasovsky, "ComboBox1")->setEditText("Krasovsky");
    QCOMPARE(press(krasovsky), QStringList());
    const QStringList expected = results(krasovsky);
    // Shows that the ellipsoid affects the results at all; otherwise the last comparison would
    // prove little.
    QVERIFY(expected != kDefaultResults);

    AzimuthWindow form;
    auto* combo = child<QComboBox>(&form, "ComboBox1");
    QCOMPARE(boxesDuring([&] { combo->setCurrentIndex(combo->findText("Other Ellipsoid")); }),
             QStringList());
    // Choosing this entry reveals the field for a, which is hidden for the named ellipsoids.
    QVERIFY(!child(&form, "Edit5")->isHidden());
    child(&form, "Edit5")->setText("abc");
    setResults(form, "-");
    QCOMPARE(press(form), QStringList{"'abc' is not a valid floating point value."});
    QCOMPARE(results(form), QStringList(6, "-"));
    // Krasovsky is preset before the fields are read.
    const EllipsoidSelector* selector = form.findChild<EllipsoidSelector*>();
    // The failed command must leave a usable ellipsoid behind, not one half read from the fields:
    // a is 6378245 and f is 1/298.3 = 0.00335232987.
    QCOMPARE(selector->kept().a, 6378245.0);
    QCOMPARE(selector->kept().f, 0.003352329869259135);

    // The command reads the fields as they are now.
    child(&form, "Edit5")->setText("6378245");
    // This field takes the inverse flattening, 298.3, and not f itself.
    child(&form, "Edit6")->setText("298.3");
    QCOMPARE(press(form), QStringList());
    QCOMPARE(results(form), expected);
}

// Each azimuth's tooltip begins with how far it departs from the exact geodesic azimuth, and
// beyond one second it is marked. The designed line, 1934 km: GeodSolve -i with 1/f 298.26 gives
// 218:50:07.9115 at i, so the designed 222°52'49.24" departs 4°02'41.3" and 218°49'11.03" 56.9";
// the issue's 10.27 km line: 37:52:29.221, from which the window's first azimuth 37°47'26.44"
// departs 5'02.8", its second (37°45') 6'49.2".
void AzimuthWindowTest::departuresLeadTheTooltips() {
    // The mark is the warning colour's name within the style sheet. The colour is worked out from
    // the field's own palette, so the check holds under light and dark palettes alike.
    const auto marked = [](const QLineEdit* field) {
        return field->styleSheet().contains(warningColour(field->palette()).name());
    };
    // Includes the blank line that sets the departure apart from the field's ordinary tip, so the
    // callers can append how that tip begins.
    const auto sentence = [](const char* departure) {
        return QStringLiteral("The approximation departs %1 from the exact geodesic azimuth here "
                              "(GeographicLib).\n\n")
            .arg(QString::fromUtf8(departure));
    };
    AzimuthWindow form;
    QCOMPARE(results(form), kDefaultResults);
    // One departure belongs to the azimuth as a whole, so its degrees, minutes and seconds fields
    // all carry the same sentence and the same mark.
    for (const char* name : {"d13", "d14", "d15"}) {
        QVERIFY2(child(&form, name)
                     ->toolTip()
                     .startsWith(sentence("4\u00b002\u203241.3\u2033") + "The first azimuth"),
                 qPrintable(child(&form, name)->toolTip()));
        QVERIFY(marked(child(&form, name)));
    }
    for (const char* name : {"Edit7", "Edit8", "Edit9"}) {
        QVERIFY2(
            child(&form, name)->toolTip().startsWith(sentence("56.9\u2033") + "The second azimuth"),
            qPrintable(child(&form, name)->toolTip()));
        QVERIFY(marked(child(&form, name)));
    }

    setTexts(&form, {{"d1", "35"},
                     {"d2", "40"},
                     {"d3", "37"},
                     {"d4", "51"},
                     {"d5", "22"},
                     {"d6", "49"},
                     {"d7", "35"},
                     {"d8", "45"},
                     {"d9", "0"},
                     {"d10", "51"},
                     {"d11", "27"},
                     {"d12", "0"}});
    QCOMPARE(press(form), QStringList());
    QCOMPARE(texts(&form, {"d13", "d14"}), (QStringList{"37", "47"}));
    QVERIFY2(std::fabs(child(&form, "d15")->text().toDouble() - 26.44) < 0.005,
             qPrintable(child(&form, "d15")->text()));
    QVERIFY(child(&form, "d15")->toolTip().startsWith(sentence("5\u203202.8\u2033")));
    QVERIFY(marked(child(&form, "d15")));
    QVERIFY(child(&form, "Edit9")->toolTip().startsWith(sentence("6\u203249.2\u2033")));

    // Along a meridian both are exact: said, and not marked.
    setTexts(&form, {{"d10", "51"}, {"d11", "22"}, {"d12", "49"}});
    // Only j's longitude changed, to that of i, while its latitude stays at 35 45 0. The line
    // therefore runs due north, where the approximation has no convergence to add and agrees with
    // the geodesic.
    QCOMPARE(press(form), QStringList());
    for (const char* name : kResults) {
        QVERIFY2(child(&form, name)->toolTip().startsWith(sentence("0.0\u2033")), name);
        QVERIFY2(!marked(child(&form, name)), name);
    }
}

QTEST_MAIN(AzimuthWindowTest)
#include "azimuth_window_test.moc"
