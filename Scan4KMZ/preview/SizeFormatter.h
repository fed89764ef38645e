#pragma once
// The formatters of the scan window's width and height fields: a validator that
// accepts only short decimal texts while edits are allowed, remembers that an
// edit was made, shows a size in the field's format and reads a text back. The
// width keeps double precision, the height single precision.

#include <QString>
#include <QValidator>
#include <QVariant>

namespace lumetor::scanwindow {

class SizeFormatter : public QValidator {
public:
    void setHasDecimalPoint(bool has) { hasDecimalPoint_ = has; }
    bool hasDecimalPoint() const { return hasDecimalPoint_; }
    // "%.0f" for pixels, "%.2f" for inches and centimetres.
    void setFormat(const QString& format) { format_ = format; }
    const QString& format() const { return format_; }
    void setHasValueChanged(bool changed) { hasValueChanged_ = changed; }
    bool hasValueChanged() const { return hasValueChanged_; }

    // A number in the field's format; no text for anything else.
    QString stringForObjectValue(const QVariant& value) const;
    // With a text: its leading decimal value as a number, and YES. Without one: no
    // object, the conversion failure's text, and NO.
    bool getObjectValue(QVariant* value, const QString* text, QString* error) const;

    State validate(QString& input, int& pos) const override;

protected:
    SizeFormatter(bool singlePrecision, QObject* parent);

private:
    bool singlePrecision_;
    bool hasDecimalPoint_ = true;
    QString format_ = QStringLiteral("%.2f");
    // The field's validator is asked from const code; an accepted edit still counts.
    mutable bool hasValueChanged_ = false;
};

class VLWidthFormatter : public SizeFormatter {
public:
    explicit VLWidthFormatter(QObject* parent = nullptr) : SizeFormatter(false, parent) {}
};

class VLHeightFormatter : public SizeFormatter {
public:
    explicit VLHeightFormatter(QObject* parent = nullptr) : SizeFormatter(true, parent) {}
};

}  // namespace lumetor::scanwindow
