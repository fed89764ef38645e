#pragma once
// Attaches an InputFormatter to a text field: a keystroke or paste that the
// formatter refuses is not applied, and a refused text is never accepted as
// the field's value. The formatter answers the same while typing and at the
// end of editing, so there is no intermediate state.

#include <QValidator>

#include "InputFormatter.h"

namespace lumetor::formatter {

class InputFormatterValidator final : public QValidator {
    Q_OBJECT
public:
    explicit InputFormatterValidator(int32_t inputType, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    int32_t inputType() const { return formatter_.inputType(); }

private:
    InputFormatter formatter_;
};

}  // namespace lumetor::formatter
