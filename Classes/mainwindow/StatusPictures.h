#pragma once
// The bundle's status pictures by file name, read once each.

#include <QHash>
#include <QImage>
#include <QString>

#include <string>

namespace lumetor::platform {
class Bundle;
}

namespace lumetor::mainwindow {

class StatusPictures {
public:
    explicit StatusPictures(const platform::Bundle* bundle) : bundle_(bundle) {}
    // A null image when the bundle has no such picture.
    QImage image(const std::string& name) const;
    const platform::Bundle* bundle() const { return bundle_; }

private:
    const platform::Bundle* bundle_;
    mutable QHash<QString, QImage> cache_;
};

}  // namespace lumetor::mainwindow
