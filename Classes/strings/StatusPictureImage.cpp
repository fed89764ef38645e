/*
 * Loads the icon and overlays of a StatusPicture from the bundle and paints them into one image.
 */
#include "StatusPictureImage.h"

#include <QPainter>

namespace lumetor::strings {

QImage bundleImage(const platform::Bundle& bundle, const std::string& name) {
    const auto path = bundle.pathForResource(name);
    if (!path) return {};
    return QImage(QString::fromStdString(path->string()));
}

QImage drawStatusPicture(const StatusPicture& picture, const platform::Bundle& bundle) {
    const QImage icon = bundleImage(bundle, picture.icon);
    if (icon.isNull()) return {};
    QImage result(icon.size(), QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels, which would show through wherever
    // the icon is transparent.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    const QRect whole = result.rect();
    painter.drawImage(whole, icon);
    for (const auto& name : picture.overlays) {
        const QImage overlay = bundleImage(bundle, name);
        if (!overlay.isNull()) painter.drawImage(whole, overlay);
    }
    // Painting must finish before the image is handed back, since the painter still refers to it.
    painter.end();
    return result;
}

}  // namespace lumetor::strings
