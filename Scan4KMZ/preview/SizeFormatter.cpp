/*
 * Adapts the plain size rules in scan:: to Qt's validator and variant types, for showing a number,
 * reading a text back and judging each edit.
 */
#include "SizeFormatter.h"

#include "SizeFormatterRules.h"
#include "Translations.h"

namespace lumetor::scanwindow {

namespace {
constexpr char kConversionFailureKey[] = "Couldn\u2019t convert  to float";
}

SizeFormatter::SizeFormatter(bool singlePrecision, QObject* parent)
    : QValidator(parent), singlePrecision_(singlePrecision) {}

QString SizeFormatter::stringForObjectValue(const QVariant& value) const {
    const auto type = value.metaType().id();
    const bool isNumber = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
                          type == QMetaType::UInt || type == QMetaType::LongLong || type == QMetaType::ULongLong;
    // The stored type decides, not whether it could convert: a QVariant holding the text "8.5"
    // gives an empty string too.
    if (!isNumber) return {};
    return QString::fromStdString(scan::sizeStringForValue(value.toDouble(), format_.toStdString()));
}

bool SizeFormatter::getObjectValue(QVariant* value, const QString* text, QString* error) const {
    const std::string bytes = text ? text->toStdString() : std::string();
    // A missing text is passed on as null, which keeps it distinct from an empty one.
    const auto number = scan::leadingDecimalValue(text ? &bytes : nullptr);
    if (!number) {
        if (value) *value = QVariant();
        if (error) *error = platform::localizedString(kConversionFailureKey);
        return false;
    }
    // Single precision rounds here: 8.27 is kept as about 8.2700005.
    if (value) *value = singlePrecision_ ? QVariant(float(*number)) : QVariant(*number);
    return true;
}

QValidator::State SizeFormatter::validate(QString& input, int& /*pos*/) const {
    // Intermediate is never returned, so a half-typed text must already pass as Acceptable.
    if (!scan::isPartialSizeStringValid(input.toStdString(), hasDecimalPoint_)) return Invalid;
    hasValueChanged_ = true;
    return Acceptable;
}

}  // namespace lumetor::scanwindow
