#pragma once
// The last preview image kept between openings of the scan window: the master
// image's rows behind a small header that carries its size, so that it is read back
// at the size it was written. It lives in the user's cache folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace lumetor::scan {

// The file name inside the cache folder.
constexpr char kPreviewImageFileName[] = "preview_img";
// A file claiming a larger side is refused (the preview is 638 x 877).
constexpr uint32_t kMaxSavedPreviewSide = 4096;

struct SavedPreview {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rows;  // width x 3 bytes a row, top row first
};

// $XDG_CACHE_HOME/Lumetor/preview_img, or ~/.cache/Lumetor/preview_img; empty when
// neither variable gives an absolute folder.
std::filesystem::path defaultPreviewImagePath();

// Writes through a temporary file in the same folder (created when missing), so that
// a reader never sees half a file. Answers whether the file was written.
bool savePreviewImage(const std::filesystem::path& path, const SavedPreview& image);
// nullopt for a missing file, a wrong header, a size over the limit or a length
// that does not match the size.
std::optional<SavedPreview> loadPreviewImage(const std::filesystem::path& path);
// Removes the file when it exists and is not a folder.
void deletePreviewImage(const std::filesystem::path& path);

}  // namespace lumetor::scan
