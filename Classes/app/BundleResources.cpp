/*
 * Gathers the start-up values of the shell from the bundle into one AppResources. The registered
 * defaults come from a plist resource of their own and pass through a recursive conversion to
 * QVariant; the other fields are Info.plist values read by small typed helpers. A value of another
 * type than expected leaves its field empty, so the read has no error result.
 */
#include "BundleResources.h"

#include <QVariantList>

namespace lumetor::app {
namespace {

// Items that are not strings are skipped, so later ones move up: "A", 3, "B" gives "A", "B".
std::vector<std::string> stringArray(const platform::PropertyList& value) {
    std::vector<std::string> out;
    if (const auto* array = value.array())
        for (const auto& item : *array)
            if (const auto* text = item.string()) out.push_back(*text);
    return out;
}

ControlTextTable controlTexts(const platform::PropertyList& value) {
    ControlTextTable table;
    if (const auto* rows = value.array()) {
        for (const auto& row : *rows) {
            const auto tag = row["TAG"].integer();
            const auto* key = row["STRING"].string();
            // A row lacking either part is dropped. Rows with the same tag all stay, in plist
            // order, which matters because keyForTag takes the first.
            if (tag && key) table.push_back({*tag, *key});
        }
    }
    return table;
}

QString text(const platform::PropertyList& value) {
    const auto* s = value.string();
    return s ? QString::fromStdString(*s) : QString();
}

}  // namespace

QVariant variantFromPropertyList(const platform::PropertyList& value) {
    if (value.isBool()) return *value.boolean();
    if (value.isInteger()) return QVariant::fromValue<qlonglong>(*value.integer());
    if (value.isString()) return QString::fromStdString(*value.string());
    // No default is a real number; a real reads as absent.
    if (const auto* array = value.array()) {
        QVariantList list;
        for (const auto& item : *array) list << variantFromPropertyList(item);
        return list;
    }
    if (const auto* dictionary = value.dictionary()) {
        QVariantMap map;
        for (const auto& [key, item] : *dictionary)
            map.insert(QString::fromStdString(key), variantFromPropertyList(item));
        return map;
    }
    return {};
}

AppResources readAppResources(const platform::Bundle& bundle) {
    AppResources resources;
    if (const auto path = bundle.pathForResource("AppInfo", "plist")) {
        // Without a readable file the defaults stay an empty map; toMap() gives the same for a
        // root that is no dictionary.
        if (const auto defaults = platform::PropertyList::fromFile(*path))
            resources.registeredDefaults = variantFromPropertyList(*defaults).toMap();
    }
    resources.supportedModels = stringArray(bundle.infoValue("SupportedModels"));
    resources.networkIds = stringArray(bundle.infoValue("NETWORK_ID"));
    resources.controlTexts = controlTexts(bundle.infoValue("UIStringTable"));
    resources.shortVersion = text(bundle.infoValue("CFBundleShortVersionString"));
    resources.displayName = text(bundle.infoValue("CFBundleDisplayName"));
    return resources;
}

}  // namespace lumetor::app
