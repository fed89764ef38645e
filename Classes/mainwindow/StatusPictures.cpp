/*
 * Loads bundle pictures by name on first use and answers later requests from a cache.
 */
#include "StatusPictures.h"

#include "StatusPictureImage.h"

using lumetor::strings::bundleImage;

namespace lumetor::mainwindow {

QImage StatusPictures::image(const std::string& name) const {
    if (bundle_ == nullptr || name.empty()) return {};
    const QString key = QString::fromStdString(name);
    const auto found = cache_.constFind(key);
    if (found != cache_.constEnd()) return *found;
    const QImage loaded = bundleImage(*bundle_, name);
    // A null result is stored too, so a missing picture is not looked up again.
    cache_.insert(key, loaded);
    return loaded;
}

}  // namespace lumetor::mainwindow
