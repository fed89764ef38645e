#pragma once
// Reads what the shell needs from the bundle: "AppInfo.plist" as the
// registered defaults and the Info.plist tables.

#include "AppResources.h"
#include "Bundle.h"

namespace lumetor::app {

AppResources readAppResources(const platform::Bundle& bundle);

// A property-list value as the preferences keep it (numbers, booleans, texts,
// arrays and dictionaries).
QVariant variantFromPropertyList(const platform::PropertyList& value);

}  // namespace lumetor::app
