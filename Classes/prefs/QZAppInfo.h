#pragma once
// The program's preferences: values the user stored (an INI file in the XDG
// config folder) layered over the registered defaults read from the bundle's
// "AppInfo.plist". Erasing removes the stored values only; the defaults stay.
// A settings file that is no regular file (a FIFO would block the start for
// good) or larger than any the program writes is neither read nor replaced:
// the values are then kept for this run only.

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "QZAppInfoKeys.h"

namespace lumetor::prefs {

class QZAppInfo {
public:
    // The largest settings file read: ours holds a few short values.
    static constexpr qint64 kMaxFileBytes = 1 << 20;

    // The user's own file: $XDG_CONFIG_HOME/Lumetor/Lumetor.ini.
    static QString standardSettingsPath();

    // `registeredDefaults` answers every key the user has not stored.
    explicit QZAppInfo(QVariantMap registeredDefaults, const QString& settingsPath = standardSettingsPath());

    // The stored text, or a stored number as its decimal text (a boolean as
    // "1" or "0"); "" when neither the user nor the defaults give the key.
    QString stringForKey(const QString& key) const;
    // Null arguments do nothing.
    void setString(const QString& value, const QString& key);
    void setIntValue(int value, const QString& key);
    void setBoolValue(bool value, const QString& key);
    // The stored or registered value; an invalid QVariant when there is none.
    QVariant valueForKey(const QString& key) const;
    // The stored or registered list; an invalid QVariant when the value is none or not a list.
    QVariant listForKey(const QString& key) const;
    // Whether the user or the defaults give the key any value.
    bool hasValueForKey(const QString& key) const;
    void saveToDisk();
    // Removes everything the user stored; the registered defaults stay.
    void removePersistentDomain();

    const QVariantMap& registeredDefaults() const { return defaults_; }

private:
    QVariant stored(const QString& key) const;
    void store(const QString& key, const QVariant& value);

    QVariantMap defaults_;
    std::unique_ptr<QSettings> settings_;  // null when the file is refused
    QVariantMap keptForThisRun_;           // the stored values while the file is refused
};

}  // namespace lumetor::prefs
