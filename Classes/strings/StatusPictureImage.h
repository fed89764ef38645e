#pragma once
// Draws a status picture from the bundle's images. QImage and QPainter work
// off the interface thread, so the picture may be made on any thread.

#include "Bundle.h"
#include "StringHandler.h"

#include <QImage>
#include <QString>

namespace lumetor::strings {

// A bundle image by file name; a null image when it is missing or unreadable.
QImage bundleImage(const platform::Bundle& bundle, const std::string& name);

// A new image of the icon's size: the icon over the whole rectangle, then each
// overlay over the same rectangle, in the picture's order. Null when the icon
// is missing; a missing overlay is left out.
QImage drawStatusPicture(const StatusPicture& picture, const platform::Bundle& bundle);

}  // namespace lumetor::strings
