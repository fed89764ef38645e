// The scan window's decisions without a window: the paper lists per source,
// the size kept in every unit, the limits and which message wins, the request
// built from the controls, and what each status code does.
#include "SaveTargetRules.h"
#include "ScanSize.h"
#include "ScanStatusCodes.h"
#include "ScanStatusReaction.h"
#include "ScanWindowTables.h"
#include "WindowScanRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumetor::scan {
namespace {

// Keeps the order of the items, so the comparisons below check the order in the menu as well as
// its contents.
std::vector<int64_t> tagsOf(const std::vector<ScanPopUpItem>& items) {
    std::vector<int64_t> tags;
    for (const auto& item : items) tags.push_back(item.tag);
    return tags;
}

TEST(ScanWindowTables, PaperListsPerSource) {
    // The flatbed list leaves out tag 10, whose 14 inches are longer than the bed. The feeder list
    // has it but lacks the small sizes 0, 1, 2 and 9 and the user-defined 12.
    const std::vector<int64_t> flatbed{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12};
    const std::vector<int64_t> feeder{3, 4, 5, 6, 7, 8, 10, 11};
    const struct {
        int source;
        // Sources 2, 3 and 4 share the feeder's list; other values tried, such as 0, 5 and -1,
        // fall back to the flatbed's.
        std::vector<int64_t> tags;
    } cases[] = {{1, flatbed}, {2, feeder}, {3, feeder}, {4, feeder}, {0, flatbed}, {5, flatbed}, {-1, flatbed}};
    for (const auto& c : cases) EXPECT_EQ(tagsOf(paperSizeItems(c.source)), c.tags) << c.source;
    EXPECT_STREQ(paperSizeItems(2).back().titleKey, "IDS_SCAN_16K");
    EXPECT_STREQ(paperSizeItems(1).back().titleKey, "IDS_SCAN_USERDEFINED");
}

TEST(ScanWindowTables, PaperSizesAndLandscape) {
    // Landscape is not simply "wider than high": 5 x 3 (tag 0) and 3.5 x 2 (tag 9) are wider yet
    // not marked, while 8.5 x 5.5 (tag 4) is. The user-defined tag 12 and the unknown tags 13 and
    // -1 have a zero size.
    const struct {
        int64_t tag;
        InchSize inches;
        bool landscape;
    } cases[] = {{0, {5, 3}, false},   {4, {8.5, 5.5}, true},  {5, {8.268, 11.693}, false}, {6, {8.268, 5.827}, true},
                 {9, {3.5, 2}, false}, {10, {8.5, 14}, false}, {11, {7.68, 10.51}, false},  {12, {0, 0}, false},
                 {13, {0, 0}, false},  {-1, {0, 0}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(paperSizeInInches(c.tag), c.inches) << c.tag;
        EXPECT_EQ(isLandscapePaperSize(c.tag), c.landscape) << c.tag;
    }
}

TEST(ScanWindowTables, PopUpListsAndScannerType) {
    EXPECT_EQ(tagsOf(paperSourceItems(false)), (std::vector<int64_t>{1}));
    EXPECT_EQ(tagsOf(paperSourceItems(true)), (std::vector<int64_t>{1, 2}));
    // The menu order differs from the tag order: PDF is tag 1 but comes last. Code that maps a
    // position to a type must go through the tag.
    EXPECT_EQ(tagsOf(fileTypeItems()), (std::vector<int64_t>{0, 2, 1}));
    EXPECT_EQ(tagsOf(resolutionItems()), (std::vector<int64_t>{100, 200, 300, 600}));
    EXPECT_EQ(tagsOf(duplexItems()), (std::vector<int64_t>{1, 2, 3, 4}));

    // The type is a set of bits: 0x01 flatbed, 0x02 adf, 0x04 ardf, 0x08 dadf and 0x80 flag. So
    // 0x8A = 0x80 + 0x08 + 0x02 gives adf, dadf and flag, without flatbed or ardf.
    const struct {
        int type;
        ScannerSupport support;
    } cases[] = {{0, {}},
                 {0x01, {true, false, false, false, false}},
                 {0x03, {true, true, false, false, false}},
                 {0x0F, {true, true, true, true, false}},
                 {0x8A, {false, true, false, true, true}}};
    for (const auto& c : cases) {
        const ScannerSupport s = scannerSupportFromType(c.type);
        EXPECT_EQ((std::vector<bool>{s.flatbed, s.adf, s.ardf, s.dadf, s.flag}),
                  (std::vector<bool>{c.support.flatbed, c.support.adf, c.support.ardf, c.support.dadf, c.support.flag}))
            << c.type;
    }
    EXPECT_EQ(rulerUnitName(0), "Inches");
    EXPECT_EQ(rulerUnitName(1), "Centimeters");
    EXPECT_EQ(rulerUnitName(2), "Points");
    // A unit outside the three known ones gives an empty name instead of falling back to inches.
    EXPECT_EQ(rulerUnitName(3), "");
}

TEST(ScanSize, CompareAtDecimals) {
    // The expected values are those of rounding both sides to the given decimals first, halves
    // away from zero, and then comparing. At 0 decimals 2.5 becomes 3 and equals 3; at 2 decimals
    // 0.29 stays below 0.30, but 0.295 reaches it. This lets A4's 3507.9 pixels count as the 3508
    // shown in the field.
    const struct {
        double a, b;
        int decimals;
        int expected;
    } cases[] = {{8.504, 8.5, 2, 0},    {8.51, 8.5, 2, 1}, {3507.9, 3508, 0, 0},    {0.29, 0.3, 2, -1},
                 {0.295, 0.3, 2, 0},    {2.5, 3, 0, 0},    {1.6e-18, 1e-18, 18, 1}, {1.2e-18, 1e-18, 18, 0},
                 {-0.125, -0.13, 2, 0}, {100, 99.4, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(compareAtDecimals(c.a, c.b, c.decimals), c.expected) << c.a << " " << c.b << " @" << c.decimals;
}

TEST(ScanSize, A4ShownInEveryUnit) {
    ScanSize size;
    // One stored size serves all units. 8.268 inches give 8.27 in, 21.00 cm, 2480 pixels at 300
    // dpi and 827 at 100 dpi; pixels are shown without decimals, the other units with two.
    size.setInches(paperSizeInInches(5));
    const struct {
        int unit, dpi;
        std::string width, height;
    } cases[] = {{kUnitInch, 300, "8.27", "11.69"},
                 {kUnitCentimetre, 300, "21.00", "29.70"},
                 {kUnitPixel, 300, "2480", "3508"},
                 {kUnitPixel, 100, "827", "1169"}};
    for (const auto& c : cases) {
        EXPECT_EQ(formatSize(size.lastWidth(c.unit, c.dpi), c.unit), c.width) << c.unit << " " << c.dpi;
        EXPECT_EQ(formatSize(size.lastHeight(c.unit, c.dpi), c.unit), c.height) << c.unit << " " << c.dpi;
    }
    // An unknown unit gives a zero size.
    EXPECT_EQ(size.inUnit(3, 300), (InchSize{}));
}

TEST(ScanSize, StoringFromEachUnit) {
    // The first three rows type back exactly what A4 displays. Keeping the stored inches matters
    // there: taking 8.27 at its word would turn 2480 pixels at 300 dpi into 2481. The last three
    // rows describe 4 x 5 inches in each unit.
    const struct {
        int unit, dpi;
        double width, height;
        InchSize inches, centimetres;
    } cases[] = {
        // Equal at the unit's decimals: the accepted A4 stays as it was.
        {kUnitInch, 300, 8.27, 11.69, {8.268, 11.693}, {8.268 * 2.54 + 0.0001, 11.693 * 2.54 + 0.0001}},
        {kUnitCentimetre, 300, 21.0, 29.7, {8.268, 11.693}, {8.268 * 2.54 + 0.0001, 11.693 * 2.54 + 0.0001}},
        {kUnitPixel, 300, 2480, 3508, {8.268, 11.693}, {8.268 * 2.54 + 0.0001, 11.693 * 2.54 + 0.0001}},
        // Changed: inches carry the nudge into centimetres, pixels and centimetres do not.
        {kUnitInch, 300, 4, 5, {4, 5}, {4 * 2.54 + 0.0001, 5 * 2.54 + 0.0001}},
        {kUnitCentimetre, 300, 10.16, 12.7, {4, 5}, {10.16, 12.7}},
        {kUnitPixel, 200, 800, 1000, {4, 5}, {4 * 2.54, 5 * 2.54}},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh A4, since the outcome depends on whether the new values
        // differ from those already stored.
        ScanSize size;
        size.setInches(paperSizeInInches(5));
        ASSERT_TRUE(size.storeInAllUnits(c.width, c.height, c.unit, c.dpi));
        EXPECT_DOUBLE_EQ(size.inches().width, c.inches.width) << c.unit << " " << c.width;
        EXPECT_DOUBLE_EQ(size.inches().height, c.inches.height) << c.unit << " " << c.height;
        EXPECT_DOUBLE_EQ(size.centimetres().width, c.centimetres.width) << c.unit << " " << c.width;
        EXPECT_DOUBLE_EQ(size.centimetres().height, c.centimetres.height) << c.unit << " " << c.height;
    }
    ScanSize size;
    size.setInches({4, 5});
    // An unknown unit is refused, and the size stored before stays untouched.
    EXPECT_FALSE(size.storeInAllUnits(1, 1, 7, 300));
    EXPECT_EQ(size.inches(), (InchSize{4, 5}));
}

TEST(ScanSize, LimitMessagesAndWhichWins) {
    using M = std::optional<SizeLimitMessage>;
    // A message names the range of the one side that failed. The limits are 0.3 to 8.5 inches
    // across and 0.3 to 11.693 down, converted to the unit: 0.3 inch is 0.76 cm, 90 pixels at 300
    // dpi or 30 at 100 dpi, and 11.693 x 300 = 3507.9 shows as 3508.
    const M inchWidth = SizeLimitMessage{"IDS_OUTRANGE_INCH", "0.30", "8.50"};
    const M inchHeight = SizeLimitMessage{"IDS_OUTRANGE_INCH", "0.30", "11.69"};
    const M cmWidth = SizeLimitMessage{"IDS_OUTRANGE_CM", "0.76", "21.59"};
    const M pixelHeight300 = SizeLimitMessage{"IDS_OUTRANGE_PIXEL", "90", "3508"};
    const M pixelWidth100 = SizeLimitMessage{"IDS_OUTRANGE_PIXEL", "30", "850"};
    // Values are judged at the decimals the unit shows, so 8.504 passes as 8.50 and 0.295 as 0.30,
    // while 8.51 and 0.29 do not. For pixels that means whole numbers: 3508 passes and 3509 fails.
    // Unit 5 is unknown and has no limits to break.
    const struct {
        double width, height;
        int unit, dpi;
        SizeVerdict verdict;
        M message;
    } cases[] = {
        {8.504, 5, kUnitInch, 300, SizeVerdict::Good, std::nullopt},
        {8.51, 5, kUnitInch, 300, SizeVerdict::OverMaximum, inchWidth},
        {9, 12, kUnitInch, 300, SizeVerdict::OverMaximum, inchHeight},  // both over: the height's
        {0.2, 5, kUnitInch, 300, SizeVerdict::OverMinimum, inchWidth},
        {0.2, 0.1, kUnitInch, 300, SizeVerdict::OverMinimum, inchHeight},
        {9, 0.1, kUnitInch, 300, SizeVerdict::OverMaximum, inchWidth},  // over the maximum is told first
        {0.295, 11.694, kUnitInch, 300, SizeVerdict::Good, std::nullopt},
        {21.6, 10, kUnitCentimetre, 300, SizeVerdict::OverMaximum, cmWidth},
        {0.75, 10, kUnitCentimetre, 300, SizeVerdict::OverMinimum, cmWidth},
        {21.59, 29.7, kUnitCentimetre, 300, SizeVerdict::Good, std::nullopt},
        {2550, 3508, kUnitPixel, 300, SizeVerdict::Good, std::nullopt},
        {2550, 3509, kUnitPixel, 300, SizeVerdict::OverMaximum, pixelHeight300},
        {29, 100, kUnitPixel, 100, SizeVerdict::OverMinimum, pixelWidth100},
        {30, 30, kUnitPixel, 100, SizeVerdict::Good, std::nullopt},
        {100, 100, 5, 300, SizeVerdict::Good, std::nullopt},
    };
    for (const auto& c : cases) {
        const SizeCheck check = checkCustomPaperSize(c.width, c.height, c.unit, c.dpi);
        EXPECT_EQ(check.verdict, c.verdict) << c.width << " x " << c.height << " unit " << c.unit;
        EXPECT_EQ(check.message, c.message) << c.width << " x " << c.height << " unit " << c.unit;
    }
    EXPECT_EQ(widthErrorMessage(3, 300), std::nullopt);
}

TEST(ScanSize, MessageTextTakesItsTextsLiterally) {
    // The template has a percent sign of its own, which must come through unchanged.
    const auto localize = platform::tableLocalizer({{"IDS_OUTRANGE_INCH", "From %1 to %2 inches (100%)"}});
    // The first text is itself "%2". Replacing the markers one after the other would fill it in
    // again and give "From 8.50 to 8.50"; both texts have to be put in without being searched for
    // markers.
    EXPECT_EQ(limitMessageText({"IDS_OUTRANGE_INCH", "%2", "8.50"}, localize), "From %2 to 8.50 inches (100%)");
    EXPECT_EQ(limitMessageText({"IDS_OUTRANGE_INCH", "0.30", "8.50"}, localize), "From 0.30 to 8.50 inches (100%)");
}

TEST(ScanSize, FieldTextsAndBoxClamp) {
    // The number at the start of the text counts and whatever follows is ignored; text without a
    // leading number gives 0. For the integer form, 2550.7 is cut to 2550, not rounded up.
    EXPECT_DOUBLE_EQ(fieldNumber("8.5"), 8.5);
    EXPECT_DOUBLE_EQ(fieldNumber(" 12.25cm"), 12.25);
    EXPECT_DOUBLE_EQ(fieldNumber("abc"), 0);
    EXPECT_DOUBLE_EQ(fieldNumber(""), 0);
    EXPECT_EQ(fieldInteger("2550"), 2550);
    EXPECT_EQ(fieldInteger("2550.7"), 2550);
    EXPECT_EQ(fieldInteger("x"), 0);
    // Each side is clamped on its own, without keeping the proportions: 0.1 rises to 0.3 while 20
    // falls to 11.693, the bed's length.
    EXPECT_EQ(clampBoxSize({0.1, 20}), (InchSize{0.3, 11.693}));
    EXPECT_EQ(clampBoxSize({9, 0.2}), (InchSize{8.5, 0.3}));
    EXPECT_EQ(clampBoxSize({4, 5}), (InchSize{4, 5}));
}

// Fills the fields that the request tests share; source, paper size and colour keep the defaults
// of ScanWindowChoices unless a test sets them. The save format is 2 so that it cannot be mistaken
// for the request's own format, which is expected to be 1.
ScanWindowChoices choicesWith(int unit, int dpi, std::string width, std::string height) {
    ScanWindowChoices choices;
    choices.unit = unit;
    choices.dpi = dpi;
    choices.widthText = std::move(width);
    choices.heightText = std::move(height);
    choices.saveDirectory = "/tmp/scans";
    choices.savePrefix = "page";
    choices.saveFormat = 2;
    return choices;
}

TEST(WindowScanRequest, AreaFromEachUnit) {
    // The box's first two proportions place the area on the bed, while its size comes from the
    // typed texts. At 100 dpi 0.25 x 850 = 212.5 gives x = 213 and 0.5 x 1169.3 = 584.65 gives y =
    // 585, but the width is 2 x 100 = 200 whatever the box's far edge says. In the last case
    // 3507.9 - 100 = 3407.9 is cut down to 3407.
    const struct {
        const char* name;
        ScanWindowChoices choices;
        BoxProportions box;
        uint64_t x, y, width, height;
    } cases[] = {
        {"pixels at the top left", choicesWith(kUnitPixel, 300, "2550", "3508"), {0, 0, 1, 1}, 0, 0, 2550, 3508},
        {"inches", choicesWith(kUnitInch, 200, "4.25", "5.5"), {0, 0, 0.5, 0.5}, 0, 0, 850, 1100},
        {"centimetres divided by 2.54",
         choicesWith(kUnitCentimetre, 300, "10.16", "12.70"),
         {0, 0, 1, 1},
         0,
         0,
         1200,
         1500},
        {"position from the proportions",
         choicesWith(kUnitInch, 100, "2", "2"),
         {0.25, 0.5, 0.5, 0.7},
         213,
         585,
         200,
         200},
        // 255 + 2550 passes round(8.5 x 300) = 2550 by more than one pixel: cut at the edge.
        {"cut at the bed's edge", choicesWith(kUnitPixel, 300, "2550", "100"), {0.1, 0, 1, 1}, 255, 0, 2295, 100},
        {"one pixel over is left", choicesWith(kUnitPixel, 300, "2549", "100"), {2.0 / 2550, 0, 1, 1}, 2, 0, 2549, 100},
        {"height cut too", choicesWith(kUnitPixel, 300, "100", "3508"), {0, 100.0 / 3507.9, 1, 1}, 0, 100, 100, 3407},
    };
    for (const auto& c : cases) {
        const auto info = buildScanRequest(c.choices, c.box, kFlatbedPage);
        ASSERT_TRUE(info) << c.name;
        // Compared as one list, so a failure prints position and size together.
        EXPECT_EQ((std::vector<uint64_t>{info->xPosition, info->yPosition, info->widthPixels, info->heightPixels}),
                  (std::vector<uint64_t>{c.x, c.y, c.width, c.height}))
            << c.name;
        // These three do not vary with the unit, the resolution or the box.
        EXPECT_EQ(info->scanMode, 1) << c.name;
        EXPECT_EQ(info->format, 1) << c.name;
        EXPECT_EQ(info->rgbSeq, 0) << c.name;
        EXPECT_EQ(info->save2Format, 2) << c.name;
        EXPECT_EQ(info->save2Directory, "/tmp/scans") << c.name;
        EXPECT_EQ(info->save2PrefixName, "page") << c.name;
        EXPECT_EQ(info->xResolution, uint64_t(c.choices.dpi)) << c.name;
        EXPECT_EQ(info->yResolution, uint64_t(c.choices.dpi)) << c.name;
    }
    // An unknown unit gives no request at all, so callers must check the result before reading it.
    EXPECT_FALSE(buildScanRequest(choicesWith(3, 300, "1", "1"), {}, kFlatbedPage));
}

TEST(WindowScanRequest, TablePaperSizeTakesItsPixelsFromTheSize) {
    // A4's 8.268 inches show as "8.27"; at 300 dpi the size gives 2480, the text 2481.
    ScanWindowChoices choices = choicesWith(kUnitInch, 300, "8.27", "11.69");
    // The tag and the accepted size are set together: with a table size the request uses the exact
    // inches, not the rounded text. The height shows it too, as 11.69 x 300 would be 3507 and
    // 11.693 x 300 rounds to 3508.
    choices.paperSize = 5;
    choices.acceptedInches = paperSizeInInches(5);
    const auto info = buildScanRequest(choices, {}, kFlatbedPage);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->widthPixels, 2480u);
    EXPECT_EQ(info->heightPixels, 3508u);
}

TEST(WindowScanRequest, SourcesColourAndDuplex) {
    // Duplex changes the source only for the feeder: 2 becomes 3, or 4 when dadf is supported. The
    // flatbed stays 1 and drops the duplex option even with the box ticked. Colour mode 2 takes 24
    // bits per pixel, modes 0 and 1 take 8.
    const struct {
        int source, colorMode;
        bool duplex, dadf;
        int expectedSource, expectedOption;
        uint64_t bits;
    } cases[] = {
        {1, 2, false, false, 1, 0, 24}, {1, 1, true, false, 1, 0, 8}, {2, 0, false, false, 2, 0, 8},
        {2, 2, true, false, 3, 3, 24},  {2, 2, true, true, 4, 3, 24},
    };
    for (const auto& c : cases) {
        // 14 inches are chosen because they exceed the bed: the flatbed is cut to 11.693 x 100 =
        // 1169 pixels, while the feeder keeps all 1400.
        ScanWindowChoices choices = choicesWith(kUnitInch, 100, "8.5", "14");
        choices.paperSource = c.source;
        choices.colorMode = c.colorMode;
        choices.duplexChecked = c.duplex;
        // Set in every case, so that the expected 0 proves the option is dropped when duplex does
        // not apply.
        choices.duplexOption = 3;
        choices.supportDADF = c.dadf;
        const auto info = buildScanRequest(choices, {}, c.source == 1 ? kFlatbedPage : kFeederPage);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->paperSource, c.expectedSource) << c.source << c.duplex << c.dadf;
        EXPECT_EQ(info->twoSidedScanOpt, c.expectedOption) << c.source << c.duplex << c.dadf;
        EXPECT_EQ(info->bitPerPixel, c.bits) << c.colorMode;
        EXPECT_EQ(info->colorMode, c.colorMode);
        // The feeder is not held to the flatbed's bed.
        EXPECT_EQ(info->heightPixels, c.source == 1 ? 1169u : 1400u) << c.source;
    }
}

TEST(ScanStatusReaction, EveryCode) {
    using namespace scan_status;
    using A = StatusAction;
    // Several codes share one message, such as the two paper jams. The unnamed code 6 is ignored,
    // but the unnamed -14 still ends the job as failed, without a message key, so whoever shows
    // the alert must cope with a failure that has no text.
    const struct {
        int code;
        A action;
        std::optional<std::string> key;
    } cases[] = {
        {Connected, A::Nothing, std::nullopt},
        {WarmingUp, A::WarmingUp, std::nullopt},
        {PageStarted, A::PageStarted, std::nullopt},
        {PageDone, A::Nothing, std::nullopt},
        {JobDone, A::JobDone, std::nullopt},
        {6, A::Nothing, std::nullopt},
        {OutOfMemory, A::Failed, "IDS_MSG_SCANNER_NOT_READY"},
        {NoConnection, A::Failed, "IDS_MSG_SCANNER_NOT_READY"},
        {TimeoutOrSendFailure, A::Failed, "IDS_MSG_TIMEOUT"},
        {PaperJam, A::Failed, "IDS_MSG_PAPER_JAM"},
        {CoverOpen, A::Failed, "ALERT_SCAN_FLETBED_COVER_OPEN!"},
        {FeederPaperJam, A::Failed, "IDS_MSG_PAPER_JAM"},
        {FeederEmpty, A::Failed, "IDS_MSG_PAPER_EMPTY"},
        {ScannerBusy, A::Failed, "IDS_MSG_DEVICE_BUSY"},
        {Cancelled, A::Cancelled, std::nullopt},
        {SaveFolderUnusable, A::Failed, "IDS_MSG_FILE_PATH_INVALID"},
        {DiskFull, A::Failed, "IDS_MSG_DISK_NOT_ENOUGH"},
        {-12, A::Failed, "IDS_MSG_LIMIT_MAX_FILE_NAME"},
        {WarmUpTimeout, A::Failed, "IDS_MSG_WAKEUP_ERROR"},
        {-14, A::Failed, std::nullopt},
    };
    for (const auto& c : cases) {
        const StatusReaction reaction = reactionToStatus(c.code);
        EXPECT_EQ(reaction.action, c.action) << c.code;
        // The key is compared as an optional, so a missing key and an empty one are not the same.
        EXPECT_EQ(reaction.messageKey, c.key) << c.code;
    }
}

TEST(ScanStatusReaction, PageNumbers) {
    int counter = 0;
    std::vector<int> feeder, flatbed;
    // The result is fed back as the next counter, as happens over a job. From the feeder (2) each
    // start adds one, giving 1, 2, 3; from the flatbed (1) each page is page 1.
    for (int page = 0; page < 3; ++page) feeder.push_back(counter = pageNumberAtPageStart(counter, 2));
    counter = 0;
    for (int page = 0; page < 3; ++page) flatbed.push_back(counter = pageNumberAtPageStart(counter, 1));
    EXPECT_EQ(feeder, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(flatbed, (std::vector<int>{1, 1, 1}));
}

TEST(SaveTargetRules, PrefixesAndFolders) {
    // The limit is 50 characters, not bytes, so a UTF-8 prefix may be longer in memory. Path
    // separators and the other characters listed are refused wherever they stand, and an empty
    // prefix is accepted.
    const struct {
        std::string prefix;
        bool accepted;
    } cases[] = {{"Scan", true},
                 {std::string(50, 'a'), true},
                 {std::string(51, 'a'), false},
                 {"\xC3\xA9" + std::string(49, 'e'), true},  // 50 characters in 51 bytes
                 {"a:b", false},
                 {"a/b", false},
                 {"a\\b", false},
                 {"*", false},
                 {"?", false},
                 {"\"", false},
                 {"<", false},
                 {">", false},
                 {"|", false},
                 {"", true}};
    for (const auto& c : cases) EXPECT_EQ(isAcceptablePrefix(c.prefix), c.accepted) << c.prefix;
    EXPECT_EQ(folderFromFieldText("file:///home/me/Scans"), "/home/me/Scans");
    EXPECT_EQ(folderFromFieldText("/home/me/file://x"), "/home/me/file://x");
    EXPECT_EQ(folderFromFieldText("file:/"), "file:/");
}

}  // namespace
}  // namespace lumetor::scan
