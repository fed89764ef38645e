/*
 * Keeps an untouched master image and derives the display images from it. drawImage starts an
 * image and its generation, appendImage adds rows to the master and to the current mode's display
 * image, and the two update methods derive display images again from the master, so tone changes
 * do not accumulate. The public methods take the mutex and the private helpers rely on it being
 * held. The mutex is not recursive, so a public method must not call another one while it holds
 * the lock.
 */
#include "PreviewBitmaps.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lumetor::scan {

namespace {
constexpr uint8_t kWhite = 255;
constexpr int kBytesPerPixel = 3;
}  // namespace

BitmapView PreviewBitmaps::Bitmap::view(int64_t width, int64_t height) {
    // Without bytes the view has a null pointer and zero size, which the Imager conversions skip.
    if (bytes.empty()) return {};
    return BitmapView{bytes.data(), width, height, size_t(width) * kBytesPerPixel};
}

// The tables must exist before the first row is filtered; no lock is needed, since no other thread
// can have the object yet.
PreviewBitmaps::PreviewBitmaps() { buildToneTables(); }

BitmapView PreviewBitmaps::viewOf(Bitmap& bitmap) const { return bitmap.view(width_, height_); }

PreviewBitmaps::Bitmap& PreviewBitmaps::bitmapOfMode(int32_t mode) {
    switch (mode) {
    case kPreviewBW: return bw_;
    case kPreviewGray: return gray_;
    // Unknown modes count as colour, as they do in rebuildDisplay and convertRowForMode.
    default: return colored_;
    }
}

PreviewBitmaps::Generation PreviewBitmaps::drawImage(int64_t width, int64_t height) {
    std::lock_guard lock(mutex_);
    ++generation_;
    width_ = std::max<int64_t>(width, 0);
    height_ = std::max<int64_t>(height, 0);
    // One missing side clears both, so the stored size agrees with the empty byte vectors.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    const size_t size = size_t(width_) * size_t(height_) * kBytesPerPixel;
    master_.bytes.assign(size, kWhite);
    // The display images start as the master does; the next rebuild or row fills them.
    colored_.bytes = gray_.bytes = bw_.bytes = master_.bytes;
    buildToneTables();
    rowPointer_ = 0;
    // Replaces the old range instead of extending it, because that range belonged to the previous
    // image.
    changed_ = {0, height_};
    return generation_;
}

void PreviewBitmaps::clearImage() {
    std::lock_guard lock(mutex_);
    ++generation_;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    for (Bitmap* bitmap : {&master_, &colored_, &gray_, &bw_}) std::vector<uint8_t>().swap(bitmap->bytes);
    width_ = height_ = 0;
    changed_ = {};
}

bool PreviewBitmaps::hasImage() const {
    std::lock_guard lock(mutex_);
    return !master_.bytes.empty();
}

PreviewBitmaps::Generation PreviewBitmaps::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

uint32_t PreviewBitmaps::appendImage(Generation generation, const uint8_t* rows, uint32_t bytesPerRow,
                                     uint32_t rowCount) {
    if (!rows) return 0;
    std::lock_guard lock(mutex_);
    // This test has to run under the lock, so that no other thread can replace the image between
    // the check and the copying.
    if (generation != generation_ || master_.bytes.empty()) return 0;
    const size_t stride = bytesPerRow;
    // Longer rows are cut and shorter ones leave the rest of the master row white. For a 100-pixel
    // image, rows of 304 bytes are read 304 apart but only 300 bytes are copied.
    const size_t length = std::min<size_t>(bytesPerRow, this->bytesPerRow());
    // With a height of 100 and 96 rows already in, 4 are free, so a block of 16 rows adds 4 and
    // the call returns 4.
    const uint32_t free = uint32_t(height_) - std::min<uint32_t>(rowPointer_, uint32_t(height_));
    const uint32_t count = std::min(rowCount, free);
    const auto pixels = uint32_t(length / kBytesPerPixel);
    // The display images have the master's size, so the same offset fits both. Only this mode's
    // image receives the rows; the others need a rebuild before they show them.
    uint8_t* display = bitmapOfMode(colorMode_).bytes.data();
    const int64_t first = rowPointer_;
    for (uint32_t i = 0; i < count; ++i, ++rowPointer_) {
        const size_t offset = size_t(rowPointer_) * this->bytesPerRow();
        std::memcpy(master_.bytes.data() + offset, rows + size_t(i) * stride, length);
        uint8_t* out = display + offset;
        std::memcpy(out, master_.bytes.data() + offset, length);
        filter(out, pixels);
        convertRowForMode(out, pixels);
    }
    if (count) markChanged(first, first + count);
    return count;
}

void PreviewBitmaps::filter(uint8_t* row, uint32_t pixels) const {
    for (uint32_t x = 0; x < pixels; ++x, row += kBytesPerPixel) {
        row[0] = uint8_t(lutR_[row[0]]);
        row[1] = uint8_t(lutG_[row[1]]);
        row[2] = uint8_t(lutB_[row[2]]);
    }
}

void PreviewBitmaps::convertRowForMode(uint8_t* row, uint32_t pixels) const {
    if (colorMode_ == kPreviewBW) Imager::dataToBW(row, pixels);
    if (colorMode_ == kPreviewGray) Imager::dataToGray(row, pixels);
}

void PreviewBitmaps::rebuildDisplay(int32_t mode) {
    const BitmapView source = viewOf(master_);
    const BitmapView destination = viewOf(bitmapOfMode(mode));
    switch (mode) {
    case kPreviewBW: Imager::imageToBW(destination, source); break;
    case kPreviewGray: Imager::imageToGray(destination, source); break;
    default: Imager::imageToColored(destination, source); break;
    }
}

// Works in place, so it must follow a fresh rebuildDisplay of the current mode; a second run would
// apply the tables twice.
void PreviewBitmaps::filterDisplay() {
    const BitmapView display = viewOf(bitmapOfMode(colorMode_));
    for (int64_t y = 0; y < height_; ++y) filter(display.data + size_t(y) * display.bytesPerRow, uint32_t(width_));
    markChanged(0, height_);
}

void PreviewBitmaps::updateImageRepBuffer() {
    std::lock_guard lock(mutex_);
    if (master_.bytes.empty()) return;
    buildToneTables();
    rebuildDisplay(colorMode_);
    filterDisplay();
}

void PreviewBitmaps::updateImageRepBufferAndBufferAll() {
    std::lock_guard lock(mutex_);
    if (master_.bytes.empty()) return;
    buildToneTables();
    // The two images that are not current stay without tone mapping, so grayCopy returns plain
    // grey values after this call unless grey is the current mode.
    for (int32_t mode : {kPreviewBW, kPreviewGray, kPreviewColored}) rebuildDisplay(mode);
    filterDisplay();
}

// Stores the mode only. Rows that arrived under another mode appear in the new mode's image after
// an update call.
void PreviewBitmaps::setColorMode(int32_t mode) {
    std::lock_guard lock(mutex_);
    colorMode_ = mode;
}

int32_t PreviewBitmaps::colorMode() const {
    std::lock_guard lock(mutex_);
    return colorMode_;
}

// The tables keep their old contents until drawImage or an update method builds them, so rows
// appended before then still use the earlier settings.
void PreviewBitmaps::setToneSettings(const ToneSettings& settings) {
    std::lock_guard lock(mutex_);
    tone_ = ToneSettings{clampBrightness(settings.brightness), clampContrast(settings.contrast),
                         clampGamma(settings.gammaR), clampGamma(settings.gammaG), clampGamma(settings.gammaB)};
}

ToneSettings PreviewBitmaps::toneSettings() const {
    std::lock_guard lock(mutex_);
    return tone_;
}

void PreviewBitmaps::buildToneTables() {
    Imager::initGammaLUT(lutR_, tone_.gammaR, tone_.brightness, tone_.contrast);
    Imager::initGammaLUT(lutG_, tone_.gammaG, tone_.brightness, tone_.contrast);
    Imager::initGammaLUT(lutB_, tone_.gammaB, tone_.brightness, tone_.contrast);
}

int64_t PreviewBitmaps::width() const {
    std::lock_guard lock(mutex_);
    return width_;
}

int64_t PreviewBitmaps::height() const {
    std::lock_guard lock(mutex_);
    return height_;
}

uint32_t PreviewBitmaps::rowPointer() const {
    std::lock_guard lock(mutex_);
    return rowPointer_;
}

void PreviewBitmaps::markChanged(int64_t from, int64_t to) {
    // An empty range must be replaced, not merged: {0, 0} merged with {40, 50} would give {0, 50}.
    // Two separate ranges become one that covers both, so {10, 20} and {40, 50} give {10, 50}.
    if (changed_.empty()) {
        changed_ = {from, to};
    } else {
        changed_ = {std::min(changed_.from, from), std::max(changed_.to, to)};
    }
}

ChangedRows PreviewBitmaps::takeChangedRows() {
    std::lock_guard lock(mutex_);
    // Reading and resetting under one lock means that no row marked in between is lost.
    return std::exchange(changed_, ChangedRows{});
}

void PreviewBitmaps::readDisplay(const std::function<void(const BitmapView&)>& read) const {
    std::lock_guard lock(mutex_);
    auto& self = const_cast<PreviewBitmaps&>(*this);
    // The callback runs with the mutex held, so it must not call this object's locking methods,
    // and it must not keep the view, whose bytes may be replaced or freed after it returns.
    read(master_.bytes.empty() ? BitmapView{} : self.viewOf(self.bitmapOfMode(colorMode_)));
}

std::vector<uint8_t> PreviewBitmaps::grayCopy() const {
    std::lock_guard lock(mutex_);
    return gray_.bytes;
}

std::vector<uint8_t> PreviewBitmaps::masterCopy() const {
    std::lock_guard lock(mutex_);
    return master_.bytes;
}

}  // namespace lumetor::scan
