/*
 * Picks a translation file from the bundle by language and answers texts by key. Lookups hold no
 * translator of their own: they ask those installed in the application at that moment, so
 * installation has to come before the first text is fetched.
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

std::unique_ptr<QTranslator> loadTranslations(const Bundle& bundle, const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    // Only the language part counts: "de_AT" gives "de" and so lumetor_de.qm. A missing file and
    // one that fails to load both lead to English.
    const QString language = locale.name().section(QLatin1Char('_'), 0, 0);
    if (!loadInto(*translator, bundle, language) && !loadInto(*translator, bundle, QLatin1String(kFallbackLanguage)))
        return nullptr;
    return translator;
}

bool installTranslations(const Bundle& bundle, const QLocale& locale) {
    std::unique_ptr<QTranslator> translator = loadTranslations(bundle, locale);
    if (!translator) return false;
    // One translator for the whole run, owned by the application object.
    translator->setParent(QCoreApplication::instance());
    // The application object already owns the translator as its parent, so release() keeps the
    // unique_ptr from deleting it too.
    return QCoreApplication::installTranslator(translator.release());
}

// The temporary UTF-8 bytes live until the inner call has returned.
QString localizedString(const QString& key) { return localizedString(key.toUtf8().constData()); }

QString localizedString(const char* key) {
    if (!key || !*key) return QString();
    return qtTrId(key);
}

Localizer qtLocalizer() {
    return [](const std::string& key) { return localizedString(key.c_str()).toStdString(); };
}

}  // namespace lumetor::platform
