/*
 * Translates the formatter's yes or no into Acceptable or Invalid for Qt, without changing the
 * text or the cursor position.
 */
#include "InputFormatterValidator.h"

namespace lumetor::formatter {

InputFormatterValidator::InputFormatterValidator(int32_t inputType, QObject* parent)
    : QValidator(parent), formatter_(inputType) {}

QValidator::State InputFormatterValidator::validate(QString& input, int&) const {
    // Kept in a named variable because the view below points into its bytes.
    const QByteArray utf8 = input.toUtf8();
    return formatter_.isValid(std::string_view(utf8.constData(), std::size_t(utf8.size()))) ? Acceptable : Invalid;
}

}  // namespace lumetor::formatter
