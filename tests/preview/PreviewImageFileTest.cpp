/*
 * Saves patterned images with savePreviewImage, reads them back with loadPreviewImage, removes
 * them with deletePreviewImage, and checks where defaultPreviewImagePath places the file. The
 * fixture gives each test its own scratch folder and a raw byte writer, so a test can save a good
 * file, alter its bytes and see the load refuse it. The path test runs without the fixture: it
 * changes process-wide environment variables and has to put them back before it ends.
 */
#include "PreviewImageFile.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace lumetor::scan;
namespace fs = std::filesystem;

class PreviewFileFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }

    static SavedPreview image(uint32_t w, uint32_t h) {
        SavedPreview p{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
        // Steps of 7 pass through all 256 byte values before repeating, and a 638-pixel row is
        // 1914 bytes, not a multiple of 256, so swapped or shifted neighbouring rows would not
        // compare equal.
        for (size_t i = 0; i < p.rows.size(); ++i) p.rows[i] = uint8_t(i * 7);
        return p;
    }
    void writeRaw(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    lumetor::testing::ScratchFolder scratch;
    // Initialised from scratch, so it has to stay declared after it.
    const fs::path folder = scratch.path();
};

TEST_F(PreviewFileFixture, ImageComesBackAtTheSizeItWasSaved) {
    // Neither cache nor Lumetor exists yet, so the save has to create both folders.
    const fs::path path = folder / "cache" / "Lumetor" / kPreviewImageFileName;
    const SavedPreview saved = image(638, 877);
    ASSERT_TRUE(savePreviewImage(path, saved));
    const auto loaded = loadPreviewImage(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, 638u);
    EXPECT_EQ(loaded->height, 877u);
    EXPECT_EQ(loaded->rows, saved.rows);
    // A second save replaces the first; no temporary file is left behind.
    ASSERT_TRUE(savePreviewImage(path, image(2, 3)));
    EXPECT_EQ(loadPreviewImage(path)->height, 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(PreviewFileFixture, DamagedOrForeignFilesAreRefused) {
    const fs::path path = folder / kPreviewImageFileName;
    ASSERT_TRUE(savePreviewImage(path, image(4, 4)));
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The good file is 60 bytes: 4 of magic, two 4-byte little-endian sizes and 4 * 4 * 3 of rows.
    // The explicit length 12 keeps the zero bytes, the first of which would otherwise end the
    // string.
    const Case cases[] = {
        {"truncated rows", good.substr(0, good.size() - 1)},
        {"extra bytes", good + "x"},
        {"no header", good.substr(12)},
        {"wrong magic", "XXXX" + good.substr(4)},
        {"huge size", std::string("LMPV\xff\xff\xff\x7f\xff\xff\xff\x7f", 12) + good.substr(12)},
        {"zero width", std::string("LMPV\0\0\0\0\4\0\0\0", 12) + good.substr(12)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        writeRaw(path, c.bytes);
        EXPECT_FALSE(loadPreviewImage(path).has_value()) << c.name;
    }
    EXPECT_FALSE(loadPreviewImage(folder / "missing").has_value());
    EXPECT_FALSE(loadPreviewImage(folder).has_value());
    // Nothing is written for an image whose rows do not match its size.
    SavedPreview wrong = image(4, 4);
    wrong.rows.pop_back();
    EXPECT_FALSE(savePreviewImage(folder / "wrong", wrong));
    EXPECT_FALSE(fs::exists(folder / "wrong"));
}

TEST_F(PreviewFileFixture, DeleteRemovesFilesButNeverFolders) {
    const fs::path file = folder / kPreviewImageFileName;
    ASSERT_TRUE(savePreviewImage(file, image(1, 1)));
    deletePreviewImage(file);
    EXPECT_FALSE(fs::exists(file));
    // An empty folder is the telling case, because std::filesystem::remove would delete it just
    // like a file.
    fs::create_directory(folder / "sub");
    deletePreviewImage(folder / "sub");
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    deletePreviewImage(folder / "missing");
}

TEST(PreviewImagePath, LivesInTheUsersCacheFolder) {
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    // setenv and unsetenv can invalidate what getenv returned, so the values are copied here;
    // later the old pointers serve only to tell a set variable from an unset one.
    const std::string keptCache = oldCache ? oldCache : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    struct Case {
        const char* cache;
        const char* home;
        const char* path;
    };
    // A null entry means the variable is unset. A relative XDG_CACHE_HOME is passed over in favour
    // of HOME, and with neither usable the path is empty.
    const Case cases[] = {
        {"/var/cache/u", "/home/u", "/var/cache/u/Lumetor/preview_img"},
        {nullptr, "/home/u", "/home/u/.cache/Lumetor/preview_img"},
        {"relative", "/home/u", "/home/u/.cache/Lumetor/preview_img"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        c.cache ? ::setenv("XDG_CACHE_HOME", c.cache, 1) : ::unsetenv("XDG_CACHE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(defaultPreviewImagePath().string(), c.path);
    }
    oldCache ? ::setenv("XDG_CACHE_HOME", keptCache.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    oldHome ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
