// The printer (PCL) record and the remote-service proxy record.

#include <cstdio>

#include "JoinedText.h"
#include "SettingRecordBuilders.h"
#include "ValueForms.h"
#include "WordTables.h"

using namespace lumetor::record;

namespace lumetor::builders {

namespace {

// Compared for equality, so a stored 2 counts as disabled, not as enabled.
constexpr std::uint8_t kProxyEnabled = 1;
// The font size is kept in quarter points.
constexpr double kPointsPerFontSizeUnit = 0.25;

constexpr CodeWord kOrientations[] = {{0, "PORTRAIT"}, {1, "LANDSCAPE"}};
// These codes start at 1, unlike the orientations, so 0 has no row here.
constexpr CodeWord kCourierFonts[] = {{1, "REGULAR"}, {2, "DARK"}};

// Two decimals, at least five characters, blank-filled on the left.
std::string pointSizeValue(std::uint32_t fontSize) {
    char text[32];
    // A stored 48 gives "12.00" and 37 gives " 9.25" with one leading blank. Even the largest
    // 32-bit size needs only 13 characters, so the buffer cannot cut the text short.
    std::snprintf(text, sizeof text, "%5.2f", fontSize * kPointsPerFontSizeUnit);
    return text;
}

std::string_view symbolSetWord(std::uint32_t code) {
    const auto words = SymbolSetNameTable();
    // The code is the index into the table itself. The bounds check turns a code past the end into
    // an empty word, and the entry is still sent, as "@KMZ_SET006SYMSET000".
    return code < words.size() ? words[code] : std::string_view{};
}

}  // namespace

BuiltRecord BuildSetPrinterPCL(const PrintSettingInfo& info) {
    const auto& pcl = info.prnNet7;
    RecordAssembler record;
    record.add("ORIENTATION", wordFor(kOrientations, pcl.Orientation));
    record.add("FORMLINES", unsignedValue(pcl.FormLines));
    record.add("FONTNUMBER", unsignedValue(pcl.FontNumber));
    // Sent as text in points, while the pitch below goes out as the stored whole number.
    record.add("PTSIZE", pointSizeValue(pcl.FontSize));
    record.add("PITCH", unsignedValue(pcl.FontPitch));
    record.add("SYMSET", symbolSetWord(pcl.SymbolSet));
    record.add("COURIER", wordFor(kCourierFonts, pcl.CourierFont));
    record.add("WIDEA4", switchValue(pcl.bExtA4width));
    record.add("CRTOLF", switchValue(pcl.bAppendCR2LF));
    return record.finish();
}

BuiltRecord BuildSetRemoteProxy(const PrintSettingInfo& info) {
    RecordAssembler record;
    record.add("HTTPPROXYUSE", info.prnNet58.proxyEnable == kProxyEnabled ? "ENABLE" : "DISABLE");
    // The host, user, password and port are sent even when the proxy is disabled.
    record.add("HTTPPROXYHOST", joinedText(info, JoinedText::ProxyHost, sentJoinRead(JoinedText::ProxyHost)));
    record.add("HTTPPROXAUTUSR", recordText(info.prnNet45.HTTPAutUser));
    record.add("HTTPPROXAUTPASS", recordText(info.prnNet49.HTTPAutPass));
    record.add("HTTPPROXPORTNO", signedValue(info.prnNet58.portNo));
    record.add("INSTLID", recordText(info.prnNet47.INstalID));
    return record.finish();
}

}  // namespace lumetor::builders
