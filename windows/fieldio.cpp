#include "windows/fieldio.h"

#include "geodesy/angletext.h"
#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"
#include "windows/commandrun.h"
#include "windows/dmstriple.h"
#include "windows/ellipsoidselector.h"
#include "windows/fieldtext.h"
#include "windows/mapregistry.h"
#include "windows/separator.h"

#include <QComboBox>
#include <QLineEdit>

namespace terravue {

FieldBinding::Entry& FieldBinding::entry(std::vector<Entry>& list, const commands::Value& value) {
    for (Entry& e : list)
        if (e.value == &value)
            return e;
    list.push_back(Entry{&value, nullptr, {}, {}, {}, nullptr});
    return list.back();
}

const FieldBinding::Entry* FieldBinding::find(const std::vector<Entry>& list,
                                              const commands::Value& value) {
    for (const Entry& e : list)
        if (e.value == &value)
            return &e;
    return nullptr;
}

FieldBinding& FieldBinding::read(const commands::Value& value, const DmsTriple* triple) {
    entry(reads_, value).triple = triple;
    return *this;
}

FieldBinding& FieldBinding::read(const commands::Value& value, QLineEdit* field) {
    entry(reads_, value).fields = {field};
    return *this;
}

FieldBinding& FieldBinding::write(const commands::Value& value, const DmsTriple* triple) {
    entry(writes_, value).triple = triple;
    return *this;
}

FieldBinding& FieldBinding::write(const commands::Value& value, const QList<QLineEdit*>& fields) {
    entry(writes_, value).fields = fields;
    return *this;
}

void FieldBinding::bind(std::vector<Entry>& list, Places places) {
    for (const auto& [value, place] : places) {
        Entry& e = entry(list, *value);
        e.triple = place.triple;
        e.fields = place.fields;
        e.list = place.list;
    }
}

FieldBinding& FieldBinding::reads(Places places) {
    bind(reads_, places);
    return *this;
}

FieldBinding& FieldBinding::writes(Places places) {
    bind(writes_, places);
    return *this;
}

FieldBinding& FieldBinding::onShown(const commands::Value& value,
                                    std::function<void(double)> shown) {
    entry(writes_, value).shown = std::move(shown);
    return *this;
}

FieldBinding& FieldBinding::onText(const commands::Value& value,
                                   std::function<void(const QString&)> shown) {
    entry(writes_, value).shownText = std::move(shown);
    return *this;
}

FieldBinding& FieldBinding::blames(std::string_view about, QLineEdit* field) {
    blamed_.emplace_back(about, field);
    return *this;
}

QLineEdit* FieldBinding::blamed(std::string_view about) const {
    for (const auto& [name, field] : blamed_)
        if (name == about)
            return field;
    return nullptr;
}

const DmsTriple* FieldBinding::tripleRead(const commands::Value& value) const {
    const Entry* e = find(reads_, value);
    return e != nullptr ? e->triple : nullptr;
}

QLineEdit* FieldBinding::fieldRead(const commands::Value& value) const {
    const Entry* e = find(reads_, value);
    return e != nullptr && !e->fields.isEmpty() ? e->fields.front() : nullptr;
}

QComboBox* FieldBinding::listRead(const commands::Value& value) const {
    const Entry* e = find(reads_, value);
    return e != nullptr ? e->list : nullptr;
}

const QWidget* FieldBinding::window() const {
    for (const auto* list : {&reads_, &writes_})
        for (const Entry& e : *list) {
            if (e.triple != nullptr)
                return (*e.triple)[0]->window();
            if (!e.fields.isEmpty())
                return e.fields.front()->window();
        }
    return nullptr;
}

QLineEdit* FieldBinding::fieldReadNamed(std::string_view name) const {
    for (const Entry& e : reads_)
        if (e.value->name == name) {
            if (e.triple != nullptr)
                return (*e.triple)[0];
            if (!e.fields.isEmpty())
                return e.fields.front();
        }
    return nullptr;
}

namespace {

// The text a value the window has no field for is read as: the catalogue's default for lists.
std::string_view fallback(const commands::Command& command, const commands::Value& value) {
    const commands::Parameter* p = command.parameter(value);
    return p != nullptr && p->listDefault != nullptr ? p->listDefault : "0";
}

} // namespace

geodesy::Ellipsoid FieldReader::ellipsoid() {
    const geodesy::Ellipsoid e = binding_.selector()->resolve(EllipsoidSelector::Mode::Command);
    if (record_ != nullptr)
        record_->ellipsoid = e;
    return e;
}

long double FieldReader::angle(const commands::Value& value) {
    const DmsTriple* triple = binding_.tripleRead(value);
    long double degrees = 0;
    if (triple != nullptr) {
        degrees = triple->readUnrounded();
    } else {
        const auto parts = geodesy::SplitAngle(fallback(command_, value), ".");
        degrees = geodesy::ReadDms(parts->texts[0], parts->texts[1], parts->texts[2], ".");
    }
    if (record_ != nullptr)
        record_->read.push_back({&value, static_cast<double>(degrees), triple});
    return degrees;
}

double FieldReader::degrees(const commands::Value& value) {
    const DmsTriple* triple = binding_.tripleRead(value);
    if (triple == nullptr)
        return commands::Reader::degrees(value);
    const double degrees = triple->read();
    if (record_ != nullptr)
        record_->read.push_back({&value, degrees, triple});
    return degrees;
}

double FieldReader::number(const commands::Value& value) {
    const double v = binding_.fieldRead(value) != nullptr
                         ? readNumber(binding_.fieldRead(value))
                         : geodesy::fp::Store(geodesy::ParseNumber(fallback(command_, value), "."));
    if (record_ != nullptr)
        record_->numbers.emplace_back(&value, v);
    return v;
}

std::string FieldReader::textOf(const commands::Value& value) {
    if (const DmsTriple* triple = binding_.tripleRead(value))
        return triple->textForMessage().toStdString();
    if (QLineEdit* field = binding_.fieldRead(value))
        return field->text().toStdString();
    if (QComboBox* list = binding_.listRead(value))
        return list->currentText().toStdString();
    return {};
}

// The command's writes into a window's fields: each value turned into its text at once, shown at
// the command's flushes.
class FieldWriter : public commands::Writer {
public:
    FieldWriter(const commands::Command& command, const FieldBinding& binding,
                CommandValues* record)
        : command_(command), binding_(binding), record_(record) {}

    bool wants(const commands::Value& value) const override {
        return FieldBinding::find(binding_.writes_, value) != nullptr;
    }

    void number(const commands::Value& value, double v) override {
        const FieldBinding::Entry* e = FieldBinding::find(binding_.writes_, value);
        if (e == nullptr)
            return;
        if (record_ != nullptr)
            record_->numbers.emplace_back(&value, v);
        const QString text =
            QString::fromStdString(command_.rounding == commands::Rounding::Correct
                                       ? geodesy::FormatDouble(v, decimalSeparatorUtf8())
                                       : geodesy::FormatNumber(v, decimalSeparatorUtf8()));
        for (QLineEdit* field : e->fields)
            pending_.push_back([field, text] { writeText(field, text); });
    }

    void angle(const commands::Value& value, double degrees) override {
        const FieldBinding::Entry* e = FieldBinding::find(binding_.writes_, value);
        if (e == nullptr || e->triple == nullptr)
            return;
        if (record_ != nullptr)
            record_->written.push_back({&value, degrees, e->triple});
        const auto texts = value.style == commands::AngleStyle::WholeSeconds
                               ? geodesy::WriteDmsWholeSeconds(degrees)
                               : geodesy::WriteDms(degrees, decimalSeparatorUtf8());
        const DmsTriple* triple = e->triple;
        pending_.push_back([triple, texts] { triple->write(texts); });
        if (e->shown)
            pending_.push_back([shown = e->shown, degrees] { shown(degrees); });
    }

    void text(const commands::Value& value, std::string_view text) override {
        const FieldBinding::Entry* e = FieldBinding::find(binding_.writes_, value);
        if (e == nullptr)
            return;
        const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        for (QLineEdit* field : e->fields)
            pending_.push_back([field, t] { writeText(field, t); });
        if (e->shownText)
            pending_.push_back([shown = e->shownText, t] { shown(t); });
        if (QComboBox* list = e->list)
            pending_.push_back([list, t] { list->setCurrentIndex(list->findText(t)); });
    }

    std::string separator() const override { return decimalSeparatorUtf8(); }

    void flush() override {
        for (const auto& write : pending_)
            write();
        pending_.clear();
    }

private:
    const commands::Command& command_;
    const FieldBinding& binding_;
    CommandValues* record_;
    std::vector<std::function<void()>> pending_;
};

void runOnFields(const commands::Command& command, const FieldBinding& binding) {
    try {
        CommandValues values;
        FieldReader reader(command, binding, &values);
        FieldWriter writer(command, binding, &values);
        command.run(reader, writer);
        // Only a command that completed shows its points on the map: a floating-point fault
        // fails it here as it would right after.
        geodesy::fp::Check();
        PublishCommand(binding.window(), command, values);
    } catch (const FieldFailure&) {
        throw;
    } catch (const commands::Failure& failure) {
        // A failure about a value the window reads from a field, or one the window blames on a
        // field: that field at fault.
        QLineEdit* field = binding.blamed(failure.about());
        if (field == nullptr && binding.focusesFailures())
            field = binding.fieldReadNamed(failure.about());
        if (field != nullptr)
            throw FieldFailure(failure, field);
        throw;
    }
}

bool runCommand(QWidget* window, const commands::Command& command, const FieldBinding& binding) {
    return runCommand(window, [&] { runOnFields(command, binding); });
}

} // namespace terravue
