/*
 * Stores one preview image as a 12-byte header (a four-byte tag, then width and height) followed
 * by raw three-byte pixels, and reads it back. Saving and loading apply the same side limits and
 * the same width x height x 3 length, so the two checks have to change together. The functions
 * share no state: the path is passed in each time. An empty path, which defaultPreviewImagePath
 * returns when it finds no folder, makes saving and loading fail and deleting do nothing.
 */
#include "PreviewImageFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace lumetor::scan {

namespace {

constexpr char kMagic[4] = {'L', 'M', 'P', 'V'};
constexpr size_t kHeaderSize = sizeof kMagic + 2 * sizeof(uint32_t);
constexpr char kCacheFolderName[] = "Lumetor";
// mkstemp needs the six X characters at the very end of the name and replaces them in place.
constexpr char kTemporarySuffix[] = ".XXXXXX";

// Shifts fix the byte order whatever the machine: 877 is stored as 6D 03 00 00.
void putLittleEndian(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(v >> (8 * i));
}

uint32_t getLittleEndian(const uint8_t* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(in[i]) << (8 * i);
    return v;
}

// write may take fewer bytes than asked, so the loop continues from where it stopped.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

std::filesystem::path defaultPreviewImagePath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path folder;
    // A relative or empty value is ignored and HOME is tried instead.
    if (cache && cache[0] == '/') {
        folder = cache;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        folder = std::filesystem::path(home) / ".cache";
    } else {
        return {};
    }
    return folder / kCacheFolderName / kPreviewImageFileName;
}

bool savePreviewImage(const std::filesystem::path& path, const SavedPreview& image) {
    if (path.empty() || image.width == 0 || image.height == 0 || image.width > kMaxSavedPreviewSide ||
        image.height > kMaxSavedPreviewSide || image.rows.size() != size_t(image.width) * image.height * 3)
        return false;
    std::error_code error;
    // A failure here is not examined: without the folder mkstemp fails and the answer is false.
    std::filesystem::create_directories(path.parent_path(), error);
    std::string temporary = path.string() + kTemporarySuffix;
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    uint8_t header[kHeaderSize];
    std::memcpy(header, kMagic, sizeof kMagic);
    putLittleEndian(header + sizeof kMagic, image.width);
    putLittleEndian(header + sizeof kMagic + 4, image.height);
    const bool written = writeAll(fd, header, sizeof header) && writeAll(fd, image.rows.data(), image.rows.size());
    const bool closed = ::close(fd) == 0;
    // The rename replaces an older image in one step, so it comes only after a complete write and
    // a successful close. On failure the older image stays as it was.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<SavedPreview> loadPreviewImage(const std::filesystem::path& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    uint8_t header[kHeaderSize];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return std::nullopt;
    SavedPreview image;
    image.width = getLittleEndian(header + sizeof kMagic);
    image.height = getLittleEndian(header + sizeof kMagic + 4);
    if (image.width == 0 || image.height == 0 || image.width > kMaxSavedPreviewSide ||
        image.height > kMaxSavedPreviewSide)
        return std::nullopt;
    const size_t expected = size_t(image.width) * image.height * 3;
    const auto size = std::filesystem::file_size(path, error);
    // The exact length is checked before the buffer is allocated: 638 x 877 needs 1678578 + 12
    // bytes.
    if (error || size != kHeaderSize + expected) return std::nullopt;
    image.rows.resize(expected);
    if (!in.read(reinterpret_cast<char*>(image.rows.data()), std::streamsize(expected))) return std::nullopt;
    return image;
}

void deletePreviewImage(const std::filesystem::path& path) {
    std::error_code error;
    if (!path.empty() && std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error))
        std::filesystem::remove(path, error);
}

}  // namespace lumetor::scan
