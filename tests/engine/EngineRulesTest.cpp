// The engine's rules that need no scanner: the hardware request, the turn of
// back sides, the final names and the move into the save folder.
#include "FolderListing.h"
#include "FreeSpace.h"
#include "HardwareRequest.h"
#include "ScanFileMove.h"
#include "ScanFileNames.h"
#include "ScanRequestBuilder.h"
#include "ScanRowPipeline.h"
#include "ScanStatusCodes.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetor::scan {
namespace {

using namespace lumetor::testing;

// Checks the engine's rules by calling them directly, with no scanner and no job running. Requests
// built here are converted into what the hardware is asked for, and back sides are checked against
// the table of turns. The file tests follow the path of a finished page: a name is chosen in the
// save folder, then the temporary file is moved to it, with a new number if the name has been
// taken in between. These use real files in scratch folders, and the clock is passed in where the
// stamp matters.
ImageScanInfo request(int source, uint64_t dpi, uint64_t width, uint64_t height) {
    return ScanRequestBuilder().paperSource(source).resolution(dpi).areaInPixels(width, height).build();
}

TEST(HardwareRequestTest, ResolutionsSizesAndAlignments) {
    // `width` and `height` are the area scaled to the hardware resolution. The sent sizes are the
    // same area after rounding up, so a conversion must keep both: the scaled size in `info`, the
    // rounded one in `parameters`.
    struct Case {
        ImageScanInfo in;
        uint64_t resolution, width, height, left;
        uint32_t sentWidth, sentHeight;
    };
    ImageScanInfo offset = request(1, 100, 850, 1100);
    offset.xPosition = 10;
    offset.yPosition = 20;
    // 75, 100 and 200 dpi are scanned at 300, while 300 and 600 stay. At 200 dpi, 1700 x 2200
    // becomes 2550 x 3300. The sent width is then rounded up to a multiple of 12 (2550 to 2556)
    // and the height to a multiple of 8 (3300 to 3304); 5100 x 7000 already fits and is unchanged.
    const Case cases[] = {
        {offset, 300, 2550, 3300, 30, 2556, 3304},
        {request(1, 600, 5100, 7000), 600, 5100, 7000, 0, 5100, 7000},
        {request(1, 200, 1700, 2200), 300, 2550, 3300, 0, 2556, 3304},
        {previewScanInfo(), 300, 2552, 3508, 0, 2556, 3512},
        {request(2, 300, 2400, 3000), 300, 2400, 3000, 75, 2400, 3000},
        // Wider than the feeder path: the area starts at its edge.
        {request(3, 300, 2600, 3000), 300, 2600, 3000, 0, 2604, 3000},
    };
    for (const auto& c : cases) {
        const HardwareRequest hw = convertImageScanInfo(c.in);
        EXPECT_EQ(hw.info.xResolution, c.resolution);
        EXPECT_EQ(hw.info.yResolution, c.resolution);
        EXPECT_EQ(hw.info.widthPixels, c.width);
        EXPECT_EQ(hw.info.heightPixels, c.height);
        EXPECT_EQ(hw.parameters.XPosition, c.left);
        EXPECT_EQ(hw.parameters.WidthPixels, c.sentWidth);
        EXPECT_EQ(hw.parameters.HeightPixels, c.sentHeight);
        EXPECT_EQ(hw.parameters.XResolution, c.resolution);
        // Holds for the preview row too, although the preview's own request has scanMode 0.
        EXPECT_EQ(hw.parameters.ScanMode, 1);
        EXPECT_EQ(hw.parameters.PaperSource, c.in.paperSource);
    }
    // The offset is scaled like the area: 10 and 20 at 100 dpi become 30 and 60 at 300.
    EXPECT_EQ(offset.xPosition * 3, convertImageScanInfo(offset).parameters.XPosition);
    EXPECT_EQ(offset.yPosition * 3, convertImageScanInfo(offset).parameters.YPosition);
}

TEST(HardwareRequestTest, BlackAndWhiteIsScannedAsGreyAndRawHeightIsNotRounded) {
    ImageScanInfo bw = request(1, 300, 101, 101);
    bw.colorMode = 0;
    bw.bitPerPixel = 1;
    // With format 0 the height goes out as asked, 101; rounding to a multiple of 8 would have made
    // it 104. The width is still rounded, from 101 to 108.
    bw.format = 0;
    const HardwareRequest hw = convertImageScanInfo(bw);
    EXPECT_EQ(hw.parameters.ColorMode, 1);
    EXPECT_EQ(hw.parameters.BitsPerPixel, 8);
    EXPECT_EQ(hw.parameters.WidthPixels, 108u);
    EXPECT_EQ(hw.parameters.HeightPixels, 101u);
    EXPECT_EQ(hw.parameters.DataFormat, 0);
}

// Other tests rest on these sizes: times four they are the 2552 x 3508 of the table above, and the
// raw preview file is 877 rows of 638 three-byte pixels. A change here has to be carried over to
// them.
TEST(HardwareRequestTest, PreviewRequestIsTheWholeBedAt75Dpi) {
    const ImageScanInfo p = previewScanInfo();
    EXPECT_EQ(p.paperSource, 1);
    EXPECT_EQ(p.scanMode, 0);
    EXPECT_EQ(p.colorMode, 2);
    EXPECT_EQ(p.xResolution, 75u);
    EXPECT_EQ(p.widthPixels, 638u);
    EXPECT_EQ(p.heightPixels, 877u);
    EXPECT_EQ(p.bitPerPixel, 24u);
    EXPECT_EQ(p.format, 1);
}

TEST(RotationRuleTest, BackSidesTurnByTheTable) {
    struct Case {
        int source;
        bool landscape;
        int option;
        bool turns;
    };
    // For source 3 in portrait, options 1 and 4 turn the back; landscape swaps this to 2 and 3.
    // Source 4 is the exact opposite in both orientations. The first sixteen rows cover every such
    // combination, and the last three are cases that do not turn at all.
    const Case cases[] = {
        {3, false, 1, true},  {3, false, 4, true},  {3, false, 2, false}, {3, false, 3, false}, {3, true, 2, true},
        {3, true, 3, true},   {3, true, 1, false},  {3, true, 4, false},  {4, false, 2, true},  {4, false, 3, true},
        {4, false, 1, false}, {4, false, 4, false}, {4, true, 1, true},   {4, true, 4, true},   {4, true, 2, false},
        {4, true, 3, false},  {2, false, 1, false}, {1, false, 1, false}, {3, false, 0, false},
    };
    for (const auto& c : cases) {
        // `pages` counts the pages before this one: 0 is a front, 1 the back of the same sheet.
        // Fronts must stay unturned even in rows that turn.
        for (uint64_t pages = 0; pages < 4; ++pages) {
            const bool backSide = pages % 2 == 1;
            EXPECT_EQ(ScanRowPipeline::isNeedRotate180(c.source, c.landscape, c.option, pages), c.turns && backSide)
                << c.source << " " << c.landscape << " " << c.option << " page " << pages + 1;
        }
    }
}

TEST(ScanFileNamesTest, StampsStayASecondApartAndTakenNamesGetNumbers) {
    ScratchFolder folder;
    using namespace std::chrono;
    auto now = system_clock::from_time_t(1'700'000'000);
    // The clock is captured by reference, so assigning to `now` moves the time this namer sees.
    ScanFileNamer namer([&] { return now; });
    const auto first = namer.makeName(folder.path(), "scan", 0);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.path, folder.path().string() + "/scan_" + ScanFileNamer::formatStamp(now) + ".jpg");
    const auto start = now;
    now = start + milliseconds(400);
    const auto second = namer.makeName(folder.path(), "scan", 1);
    // The clock stands 0.4 s after the first stamp, which is too close, so a second is added: 1.4
    // s after the start, written as one second later.
    EXPECT_EQ(second.path, folder.path().string() + "/scan_" + ScanFileNamer::formatStamp(now + seconds(1)) + ".pdf");
    // A clock that is behind the last stamp by less than a second counts the same.
    now = start + milliseconds(600);
    const auto third = namer.makeName(folder.path(), "scan", 2);
    EXPECT_EQ(third.name.base, "scan_" + ScanFileNamer::formatStamp(now + seconds(1)));
    EXPECT_EQ(third.name.extension, ".tiff");

    // Ten seconds on, the clock is well clear of the last stamp and is used unshifted.
    now += seconds(10);
    const auto taken = namer.makeName(folder.path(), "p", 0);
    std::ofstream(taken.path) << "x";
    std::ofstream(taken.name.pathWithNumber(1)) << "x";
    now += seconds(10);
    // A new namer remembers no earlier stamp, and its clock reads the moment at which `taken` was
    // named. It therefore arrives at the same base name and finds both the plain name and "_1" on
    // disk, which leaves 2.
    ScanFileNamer sameSecond([&] { return now - seconds(10); });
    const auto again = sameSecond.makeName(folder.path(), "p", 0);
    EXPECT_EQ(again.number, 2u);
    EXPECT_EQ(again.path, taken.name.folder + "/" + taken.name.base + "_2.jpg");
}

TEST(ScanFileNamesTest, PrefixNeverLeavesTheSaveFolder) {
    ScratchFolder folder;
    ScanFileNamer namer;
    // The length is given for the last entry because the literal would otherwise end at its zero
    // byte and become the harmless prefix "a".
    const std::string refused[] = {"../x", "a/b", "/etc/x", ".", "..", std::string("a\0b", 3)};
    for (const auto& bad : refused) {
        EXPECT_EQ(namer.makeName(folder.path(), bad, 0).status, scan_status::SaveFolderUnusable) << bad;
    }
    // A long prefix is cut at a character boundary, leaving room for the rest of the name.
    std::string longPrefix;
    for (int i = 0; i < 200; ++i) longPrefix += "\xC3\xA9";  // two bytes each
    const auto made = namer.makeName(folder.path(), longPrefix, 2);
    ASSERT_EQ(made.status, 0);
    const std::string name = made.path.substr(folder.path().string().size() + 1);
    // At least 11 bytes must stay free, so that a number added later still fits.
    EXPECT_LE(name.size() + 11, kMaxFileNameBytes);
    // A cut in the middle of a character would leave its first byte, C3, right before the
    // underscore of the stamp.
    EXPECT_EQ(name.find("\xC3_"), std::string::npos);
    std::ofstream(made.path) << "x";
    EXPECT_TRUE(std::ifstream(made.path).good());
}

TEST(ScanFileNamesTest, SaveFolderMustExistBeAFolderAndWritable) {
    ScratchFolder folder;
    const std::string file = folder.path().string() + "/plain";
    std::ofstream(file) << "x";
    const std::string readOnly = folder.path().string() + "/ro";
    // Mode 0500 lets the owner list and enter the folder but not create files in it.
    ASSERT_EQ(mkdir(readOnly.c_str(), 0500), 0);
    ScanFileNamer namer;
    EXPECT_EQ(namer.makeName("", "s", 0).status, scan_status::SaveFolderUnusable);
    EXPECT_EQ(namer.makeName(folder.path().string() + "/missing", "s", 0).status, scan_status::SaveFolderUnusable);
    EXPECT_EQ(namer.makeName(file, "s", 0).status, scan_status::SaveFolderUnusable);
    if (geteuid() != 0) {  // root writes anywhere
        EXPECT_EQ(namer.makeName(readOnly, "s", 0).status, scan_status::SaveFolderUnusable);
    }
    EXPECT_EQ(namer.makeName(folder.path(), "s", 0).status, 0);
}

// A file that cannot be opened gives an empty string, so comparing with real text also proves that
// the file exists.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ScanFileMoveTest, NeverReplacesAFileThatAppearedMeanwhile) {
    ScratchFolder temporary, save;
    const std::string source = temporary.path().string() + "/tempscan001.jpg";
    std::ofstream(source) << "page";
    const ScanFileName name{save.path(), "scan_20261227_153000", ".jpg"};
    std::ofstream(name.pathWithNumber(0)) << "older";  // came after the name was chosen
    const auto moved = moveScanFile(source, name, 0);
    ASSERT_TRUE(moved.moved);
    // The move goes on to the next number by itself. The caller has to use the returned path,
    // since the name it chose may belong to another file by now.
    EXPECT_EQ(moved.path, name.pathWithNumber(1));
    EXPECT_EQ(contents(name.pathWithNumber(0)), "older");
    EXPECT_EQ(contents(moved.path), "page");
    EXPECT_FALSE(std::ifstream(source).good());
}

TEST(ScanFileMoveTest, AcrossFileSystemsCopiesThenRenames) {
    // /dev/shm is a file system of its own on most systems.
    struct stat shm {
    }, tmp{};
    ScratchFolder save;
    // A rename cannot cross file systems, so the copying path runs only if the two device numbers
    // differ.
    if (stat("/dev/shm", &shm) != 0 || stat(save.path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    char pattern[] = "/dev/shm/engine-move-XXXXXX";
    // mkstemp writes the real name over the X's, so `pattern` has to be a writable array and is
    // the path of the file from here on.
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "across", 6), 6);
    close(fd);
    const ScanFileName name{save.path(), "scan_x", ".pdf"};
    const auto moved = moveScanFile(pattern, name, 0);
    ASSERT_TRUE(moved.moved) << moved.error;
    EXPECT_EQ(contents(moved.path), "across");
    EXPECT_FALSE(std::ifstream(pattern).good());
    EXPECT_EQ(sortedFileNames(save.path()), std::vector<std::string>{"scan_x.pdf"});  // no hidden copy left
}

TEST(ScanFileMoveTest, AFailedMoveKeepsTheTemporaryFile) {
    ScratchFolder temporary;
    const std::string source = temporary.path().string() + "/tempscan001.jpg";
    std::ofstream(source) << "page";
    // The target folder does not exist, so the move fails with ENOENT. The temporary file is then
    // the sole copy of the page and must not be deleted.
    const auto moved = moveScanFile(source, ScanFileName{temporary.path().string() + "/gone", "s", ".jpg"}, 0);
    EXPECT_FALSE(moved.moved);
    EXPECT_EQ(moved.error, ENOENT);
    EXPECT_EQ(contents(source), "page");
}

TEST(FreeSpaceTest, CountsWhatAUserCanWrite) {
    EXPECT_GT(freeSpaceStorageInMegas("/"), 0.0);
    // A path that cannot be measured counts as 0 MB, the same as a full disk, so a check for
    // enough room fails instead of letting the job go on.
    EXPECT_EQ(freeSpaceStorageInMegas("/no/such/folder"), 0.0);
    EXPECT_EQ(freeSpaceStorageInMegas(""), 0.0);
}

}  // namespace
}  // namespace lumetor::scan
