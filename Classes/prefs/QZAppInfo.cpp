/*
 * Looks each key up in the user's INI settings first and in the registered defaults second. The
 * text, list and presence queries all go through valueForKey, so they agree on which layer wins.
 * Setters and erasing touch the stored layer only, and saveToDisk pushes pending changes out.
 */
#include "QZAppInfo.h"

#include <QMetaType>

namespace lumetor::prefs {
namespace {

constexpr char kOrganization[] = "Lumetor";
constexpr char kApplication[] = "Lumetor";

// Booleans are spelled out because QVariant would give "true" or "false". Types not listed, lists
// among them, become a null string.
QString textOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return value.toString();
    default: return {};
    }
}

}  // namespace

QString QZAppInfo::standardSettingsPath() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication).fileName();
}

QZAppInfo::QZAppInfo(QVariantMap registeredDefaults, const QString& settingsPath)
    : defaults_(std::move(registeredDefaults)),
      settings_(std::make_unique<QSettings>(settingsPath, QSettings::IniFormat)) {}

QVariant QZAppInfo::valueForKey(const QString& key) const {
    if (key.isEmpty()) return {};
    const QVariant stored = settings_->value(key);
    // A stored empty string is still valid, so it hides the default.
    if (stored.isValid()) return stored;
    return defaults_.value(key);
}

QString QZAppInfo::stringForKey(const QString& key) const { return textOf(valueForKey(key)); }

QVariant QZAppInfo::listForKey(const QString& key) const {
    const QVariant value = valueForKey(key);
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) return value;
    return {};
}

bool QZAppInfo::hasValueForKey(const QString& key) const { return valueForKey(key).isValid(); }

void QZAppInfo::setString(const QString& value, const QString& key) {
    // Only a null string is refused; an empty one that is not null gets stored.
    if (value.isNull() || key.isEmpty()) return;
    settings_->setValue(key, value);
}

// A stored 5 may come back as text once the INI file is read again; stringForKey gives "5" either
// way.
void QZAppInfo::setIntValue(int value, const QString& key) {
    if (key.isEmpty()) return;
    settings_->setValue(key, value);
}

void QZAppInfo::setBoolValue(bool value, const QString& key) {
    if (key.isEmpty()) return;
    // Kept as a number, as the readers expect "1" or "0".
    settings_->setValue(key, value ? 1 : 0);
}

void QZAppInfo::saveToDisk() { settings_->sync(); }

void QZAppInfo::removePersistentDomain() {
    settings_->clear();
    settings_->sync();
}

}  // namespace lumetor::prefs
