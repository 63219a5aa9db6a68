#include "geodesy/ellipsoid.h"
#include "kit/commandrun.h"
#include "kit/ellipsoidselector.h"
#include "kit/separator.h"
#include "widgettest.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QTest>

using namespace terravue;
using terravue::test::boxesDuring;
using Mode = EllipsoidSelector::Mode;
using Rules = EllipsoidSelector::Rules;

Q_DECLARE_METATYPE(Rules)

namespace {

struct Host {
    explicit Host(Rules rules) : selector(&window, &window, rules) {}
    QWidget window;
    EllipsoidSelector selector;

    bool otherShown() const { return test::otherEllipsoidShown(&window); }
    QComboBox* combo() const { return test::child<QComboBox>(&window, "ComboBox1"); }
    QLineEdit* field(const char* name) const { return test::child(&window, name); }
    // Picks an entry from the list as a user does.
    void pick(const QString& name) { combo()->setCurrentIndex(combo()->findText(name)); }
    // The command's resolution, with the box it would show.
    QStringList command(EllipsoidSelector::Values* out = nullptr) {
        return boxesDuring([&] {
            runCommand(&window, [&] {
                const auto v = selector.resolve(Mode::Command, geodesy::NumberReading::Designed);
                if (out)
                    *out = v;
            });
        });
    }
};

const geodesy::Ellipsoid& entry(const char* name) {
    static std::vector<geodesy::Ellipsoid> found;
    found.push_back(*geodesy::FindEllipsoid(name));
    return found.back();
}

} // namespace

class SelectorTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from the designed defaults, not what an earlier one chose.
    void init() { test::forgetSettings(); }
    void startsOnWgs84WithTheFieldsHidden();
    void completesTypedTextInline();
    void otherEllipsoidWithDefaultsIsWgs84();
    void otherEllipsoidParsesWhenPicked();
    void fixedEntryHidesTheFieldsAgain_data();
    void fixedEntryHidesTheFieldsAgain();
    void keptValuesPerWindow();
    void azimuthPresetsKrasovsky();
    void zeroInverseFlatteningKeepsTheParsedValue();
    void unknownTextStopsACommandAndChangesNothing();
    void followsTheRegionalSeparator();
};

void SelectorTest::startsOnWgs84WithTheFieldsHidden() {
    Host host(EllipsoidSelector::kTransverseMercator);
    QComboBox* combo = host.combo();
    QCOMPARE(combo->objectName(), QStringLiteral("ComboBox1"));
    QCOMPARE(combo->currentText(), QStringLiteral("WGS 84"));
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(combo->isEditable());
    QVERIFY(combo->font().bold());
    QCOMPARE(combo->count(), 13);
    QCOMPARE(combo->itemText(7), QStringLiteral("Airy     1849"));
    QCOMPARE(combo->itemText(10), QStringLiteral("GRS 80"));
    QCOMPARE(combo->itemText(11), QStringLiteral("WGS 84 (298.257223563)"));
    QCOMPARE(combo->itemText(12), QStringLiteral("Other Ellipsoid"));
    QVERIFY(!host.otherShown());
    QCOMPARE(test::child<QLabel>(&host.window, "Label33")->text(), QStringLiteral("a  : "));
    QCOMPARE(test::child<QLabel>(&host.window, "Label34")->text(), QStringLiteral("flat  :"));
    QCOMPARE(host.field("Edit5")->text(), QStringLiteral("6378137"));
    QCOMPARE(host.field("Edit6")->text(), QStringLiteral("298.26"));
    QCOMPARE(host.selector.kept().f, 0.0);
}

void SelectorTest::completesTypedTextInline() {
    Host host(EllipsoidSelector::kLambert);
    host.window.show();
    QApplication::setActiveWindow(&host.window);
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    QComboBox* combo = host.combo();
    combo->lineEdit()->clear();
    combo->setFocus();
    QTest::keyClicks(combo->lineEdit(), "Kr");
    QCOMPARE(combo->currentText(), QStringLiteral("Krasovsky"));
    QCOMPARE(host.selector.kept().a, 6378245.0); // the change handler ran

    // Typed letters stay as typed, so lower case completes to a text that names nothing.
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "h");
    QCOMPARE(combo->currentText(), QStringLiteral("hayford"));
    QCOMPARE(host.selector.kept().a, 6378245.0);

    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "WGS 7");
    QCOMPARE(combo->currentText(), QStringLiteral("WGS 72"));
    QCOMPARE(host.selector.kept().a, 6378135.0);

    // The first matching entry wins: "WGS" is still the catalogue's WGS 84, not the entry with
    // the defining 1/f further down; that one and GRS 80 are reached by typing more.
    const struct {
        const char* typed;
        const char* completed;
        double f;
    } cases[] = {{"WGS", "WGS 84", 0.003352779454167505},
                 {"WGS 84 (", "WGS 84 (298.257223563)", 0.003352810664747481},
                 {"GR", "GRS 80", 0.003352810681182319}};
    for (const auto& c : cases) {
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), c.typed);
        QCOMPARE(combo->currentText(), QString::fromLatin1(c.completed));
        QCOMPARE(host.selector.kept().f, c.f);
        QCOMPARE(host.selector.kept().a, 6378137.0);
    }
}

void SelectorTest::otherEllipsoidWithDefaultsIsWgs84() {
    Host host(EllipsoidSelector::kLambert);
    QStringList boxes = boxesDuring([&] { host.pick("Other Ellipsoid"); });
    QCOMPARE(boxes, QStringList());
    QVERIFY(host.otherShown());
    EllipsoidSelector::Values v{};
    QCOMPARE(host.command(&v), QStringList());
    QCOMPARE(v.a, entry("WGS 84").a);
    QCOMPARE(v.f, entry("WGS 84").f);
}

void SelectorTest::otherEllipsoidParsesWhenPicked() {
    Host host(EllipsoidSelector::kTransverseMercator);
    host.field("Edit5")->setText("abc");
    QCOMPARE(boxesDuring([&] { host.pick("Other Ellipsoid"); }),
             QStringList{"'abc' is not a valid floating point value."});
    QVERIFY(host.otherShown());
    // A command run later reads the fields as they are then.
    host.field("Edit5")->setText("6378388");
    host.field("Edit6")->setText(" 297 ");
    EllipsoidSelector::Values v{};
    QCOMPARE(host.command(&v), QStringList());
    QCOMPARE(v.a, 6378388.0);
    QCOMPARE(v.f, entry("Hayford").f);
    host.field("Edit6")->setText("");
    QCOMPARE(host.command(), QStringList{"'' is not a valid floating point value."});
}

void SelectorTest::fixedEntryHidesTheFieldsAgain_data() {
    QTest::addColumn<Rules>("rules");
    QTest::addColumn<bool>("hides");
    QTest::newRow("UTM and TM") << EllipsoidSelector::kTransverseMercator << true;
    QTest::newRow("Lambert") << EllipsoidSelector::kLambert << false;
    QTest::newRow("Azimuth") << EllipsoidSelector::kAzimuth << true;
}

void SelectorTest::fixedEntryHidesTheFieldsAgain() {
    QFETCH(Rules, rules);
    QFETCH(bool, hides);
    Host host(rules);
    host.pick("Other Ellipsoid");
    QVERIFY(host.otherShown());
    // A command on a fixed entry never hides them; only a change of the selector does.
    host.combo()->blockSignals(true);
    host.pick("Hayford");
    host.combo()->blockSignals(false);
    QCOMPARE(host.command(), QStringList());
    QVERIFY(host.otherShown());
    host.pick("Bessel 1841");
    QCOMPARE(host.otherShown(), !hides);
}

void SelectorTest::keptValuesPerWindow() {
    // UTM and TM keep f only; the command's a is its own.
    Host tm(EllipsoidSelector::kTransverseMercator);
    tm.pick("Other Ellipsoid");
    QCOMPARE(tm.selector.kept().a, 0.0);
    QCOMPARE(tm.selector.kept().f, entry("WGS 84").f);
    tm.pick("Hayford");
    QCOMPARE(tm.selector.kept().a, 0.0);
    QCOMPARE(tm.selector.kept().f, entry("Hayford").f);

    // Lambert keeps a as soon as it is read, even when 1/f then fails.
    Host lambert(EllipsoidSelector::kLambert);
    lambert.field("Edit5")->setText("7000000");
    lambert.field("Edit6")->setText("x");
    QCOMPARE(boxesDuring([&] { lambert.pick("Other Ellipsoid"); }),
             QStringList{"'x' is not a valid floating point value."});
    QCOMPARE(lambert.selector.kept().a, 7000000.0);
    QCOMPARE(lambert.selector.kept().f, 0.0);

    // An a beyond the double range passes the parse and overflows when stored.
    lambert.field("Edit5")->setText("1E400");
    QCOMPARE(lambert.command(), QStringList{"Floating point overflow."});
    QCOMPARE(lambert.selector.kept().a, 7000000.0);
}

void SelectorTest::azimuthPresetsKrasovsky() {
    Host host(EllipsoidSelector::kAzimuth);
    host.pick("Hayford");
    host.field("Edit5")->setText("abc");
    host.combo()->blockSignals(true);
    host.pick("Other Ellipsoid");
    host.combo()->blockSignals(false);
    QCOMPARE(host.command(), QStringList{"'abc' is not a valid floating point value."});
    QCOMPARE(host.selector.kept().a, entry("Krasovsky").a);
    QCOMPARE(host.selector.kept().f, entry("Krasovsky").f);

    host.field("Edit5")->setText("6400000");
    host.field("Edit6")->setText("abc");
    QCOMPARE(host.command(), QStringList{"'abc' is not a valid floating point value."});
    QCOMPARE(host.selector.kept().a, 6400000.0);
    QCOMPARE(host.selector.kept().f, entry("Krasovsky").f);
}

void SelectorTest::zeroInverseFlatteningKeepsTheParsedValue() {
    Host host(EllipsoidSelector::kLambert);
    host.field("Edit6")->setText("0");
    QCOMPARE(boxesDuring([&] { host.pick("Other Ellipsoid"); }),
             QStringList{"Floating point division by zero."});
    QCOMPARE(host.selector.kept().f, 0.0);
    QCOMPARE(host.selector.kept().a, 6378137.0);
}

void SelectorTest::unknownTextStopsACommandAndChangesNothing() {
    Host host(EllipsoidSelector::kAzimuth);
    host.pick("Other Ellipsoid");
    const auto before = host.selector.kept();
    for (const char* text : {"wgs 84", "WGS 84 ", "Airy 1849", ""}) {
        QCOMPARE(boxesDuring([&] { host.combo()->setEditText(text); }), QStringList());
        QCOMPARE(host.command(),
                 QStringList{QStringLiteral("'%1' is not a known ellipsoid.").arg(text)});
        QVERIFY(host.otherShown());
        QCOMPARE(host.selector.kept().a, before.a);
        QCOMPARE(host.selector.kept().f, before.f);
    }
}

void SelectorTest::followsTheRegionalSeparator() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(decimalSeparator(), QStringLiteral(","));
    {
        Host host(EllipsoidSelector::kLambert);
        QCOMPARE(host.field("Edit6")->text(), QStringLiteral("298,26"));
        host.pick("Other Ellipsoid");
        EllipsoidSelector::Values v{};
        QCOMPARE(host.command(&v), QStringList());
        QCOMPARE(v.f, entry("WGS 84").f);
        host.field("Edit6")->setText("298.26");
        QCOMPARE(host.command(), QStringList{"'298.26' is not a valid floating point value."});
    }
    QLocale::setDefault(QLocale::c());
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(decimalSeparator(), QStringLiteral("."));
}

QTEST_MAIN(SelectorTest)
#include "selector_test.moc"
