#include "QZAppInfo.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QStandardPaths>
#include <QtDebug>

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

// Why the file at `path` must not be read, or nothing: a missing file is
// made on the first save. A link is followed to what it names.
QString whyNotRead(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    if (!S_ISREG(info.st_mode)) return QStringLiteral("not a regular file");
    if (info.st_size > QZAppInfo::kMaxFileBytes)
        return QStringLiteral("larger than %1 bytes").arg(QZAppInfo::kMaxFileBytes);
    return {};
}

}  // namespace

QString QZAppInfo::standardSettingsPath() {
    // Where QSettings keeps a user-scope INI file, found without opening it:
    // a QSettings object reads its file as it is made.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("%1/%2.ini").arg(kOrganization, kApplication));
}

QZAppInfo::QZAppInfo(QVariantMap registeredDefaults, const QString& settingsPath)
    : defaults_(std::move(registeredDefaults)) {
    const QString refused = whyNotRead(settingsPath);
    if (refused.isEmpty()) {
        settings_ = std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
    } else {
        qWarning().noquote() << QStringLiteral(
                                    "Settings file %1 is not read (%2); settings are kept until the program ends")
                                    .arg(settingsPath, refused);
    }
}

QVariant QZAppInfo::stored(const QString& key) const {
    return settings_ ? settings_->value(key) : keptForThisRun_.value(key);
}

void QZAppInfo::store(const QString& key, const QVariant& value) {
    if (settings_)
        settings_->setValue(key, value);
    else
        keptForThisRun_.insert(key, value);
}

QVariant QZAppInfo::valueForKey(const QString& key) const {
    if (key.isEmpty()) return {};
    const QVariant value = stored(key);
    if (value.isValid()) return value;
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
    if (value.isNull() || key.isEmpty()) return;
    store(key, value);
}

void QZAppInfo::setIntValue(int value, const QString& key) {
    if (key.isEmpty()) return;
    store(key, value);
}

void QZAppInfo::setBoolValue(bool value, const QString& key) {
    if (key.isEmpty()) return;
    // Kept as a number, as the readers expect "1" or "0".
    store(key, value ? 1 : 0);
}

void QZAppInfo::saveToDisk() {
    if (settings_) settings_->sync();
}

void QZAppInfo::removePersistentDomain() {
    keptForThisRun_.clear();
    if (!settings_) return;
    settings_->clear();
    settings_->sync();
}

}  // namespace lumetor::prefs
