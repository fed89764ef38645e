#pragma once
// Texts by key from the bundle's compiled translations ("lumetor_<lang>.qm",
// made by lrelease from the .ts files). A key without a text shows the key.

#include "Bundle.h"
#include "Localizer.h"

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace lumetor::platform {

// Loads the translation for `locale` (falling back to English) from the
// bundle and installs it in the application; answers whether one was found.
// Needs the application object.
bool installTranslations(const Bundle& bundle, const QLocale& locale = QLocale());

// The same translation, loaded but not installed (null when none was found):
// installed by the caller, it leaves the application when it is destroyed.
std::unique_ptr<QTranslator> loadTranslations(const Bundle& bundle, const QLocale& locale = QLocale());

// The localized text of `key` (qtTrId).
QString localizedString(const QString& key);
QString localizedString(const char* key);

// The localizer handed to model code.
Localizer qtLocalizer();

}  // namespace lumetor::platform
