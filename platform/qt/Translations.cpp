/*
 * Loads one compiled translation into a QTranslator owned by the application, after which lookups
 * by key go through qtTrId. Installation has to come before the lookups, as qtTrId returns the key
 * itself until a translator supplies a text.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace lumetor::platform {
namespace {

constexpr const char* kTranslationBaseName = "lumetor";
constexpr const char* kFallbackLanguage = "en";

bool loadInto(QTranslator& translator, const Bundle& bundle, const QString& language) {
    const auto file = QStringLiteral("%1_%2.qm").arg(QLatin1String(kTranslationBaseName), language);
    const auto path = bundle.pathForResource(file.toStdString());
    return path && translator.load(QString::fromStdString(path->string()));
}

}  // namespace

bool installTranslations(const Bundle& bundle, const QLocale& locale) {
    // One translator for the whole run, owned by the application object.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // A locale name such as de_AT is cut at the underscore, so the file asked for is
    // lumetor_de.qm.
    const QString language = locale.name().section(QLatin1Char('_'), 0, 0);
    if (!loadInto(*translator, bundle, language) && !loadInto(*translator, bundle, QLatin1String(kFallbackLanguage))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString localizedString(const QString& key) { return localizedString(key.toUtf8().constData()); }

QString localizedString(const char* key) {
    // A null or empty key gives a null QString before qtTrId sees it.
    if (!key || !*key) return QString();
    return qtTrId(key);
}

Localizer qtLocalizer() {
    return [](const std::string& key) { return localizedString(key.c_str()).toStdString(); };
}

}  // namespace lumetor::platform
