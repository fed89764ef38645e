// The wireless record and the WPS record, which is its last three rows.

#include "JoinedText.h"
#include "SettingRecordBuilders.h"
#include "ValueForms.h"

using namespace lumetor::record;

namespace lumetor::builders {

namespace {

// Has to equal the code of "WPS" in kConfigMethods, because addConfigMethod compares the raw field
// with it and not the word.
constexpr std::uint8_t kConfigMethodWps = 1;

constexpr CodeWord kCommunicationModes[] = {{0, "INFRASTRUCTURE"}, {1, "AD-HOC"}};
// Rows are matched by code through wordFor, so their order is free. A code without a row, such as
// 4, gives an empty value.
constexpr CodeWord kAuthentications[] = {{0, "OPENSYSTEM"}, {1, "SHAREDKEY"}, {2, "WPA2-PSK"}, {3, "MIXEDWPAWPA2"}};
constexpr CodeWord kEncryptions[] = {{0, "NONE"}, {1, "WEP"}, {2, "AES"}, {3, "MIXEDTKIPAES"}};
constexpr CodeWord kWepKeyLengths[] = {{0, "64BITS"}, {1, "128BITS"}};
// Codes count from 0 and the words from 1, so code 2 goes out as "#3".
constexpr CodeWord kWepKeyIds[] = {{0, "#1"}, {1, "#2"}, {2, "#3"}, {3, "#4"}};
constexpr CodeWord kWepFormats[] = {{0, "HEX"}, {1, "ASCII"}};
constexpr CodeWord kConfigMethods[] = {{0, "MANUAL"}, {1, "WPS"}};
constexpr CodeWord kWpsMethods[] = {{0, "PUSH"}, {1, "ENROLLEE"}};

// The PIN and the WPS method go out only when the method is WPS.
void addConfigMethod(RecordAssembler& record, const PrintSettingInfo& info) {
    // The three values come from three different sub-records: the method from prnNet41, the PIN
    // from prnNet44 and the WPS method from prnNet42.
    const std::uint8_t method = info.prnNet41.ConfigMethod;
    record.add("CONFIGMETHOD", wordFor(kConfigMethods, method));
    if (method == kConfigMethodWps) {
        record.add("PINCODE", recordText(info.prnNet44.PINCode));
        record.add("WPSMETHOD", wordFor(kWpsMethods, info.prnNet42.WPSMethod));
    }
}

}  // namespace

BuiltRecord BuildSetWireless(const PrintSettingInfo& info) {
    const auto& wireless = info.prnNet41;
    const auto& wep = info.prnNet42;
    RecordAssembler record;
    record.add("SSIDSET", recordText(wireless.SSID));
    record.add("COMMUNIMODESET", wordFor(kCommunicationModes, wireless.CommuniMode));
    record.add("CHANNELSET", unsignedValue(wireless.Channel));
    record.add("AUTHENTICATION", wordFor(kAuthentications, wireless.Authentication));
    record.add("ENCRYPTION", wordFor(kEncryptions, wireless.Encryption));
    record.add("WPAPASS", joinedText(info, JoinedText::WPAPassphrase, sentJoinRead(JoinedText::WPAPassphrase)));
    record.add("WEPKEYLEN", wordFor(kWepKeyLengths, wep.WEPLen));
    record.add("WEPKEYID", wordFor(kWepKeyIds, wep.WEPID));
    record.add("WEPFORMAT", wordFor(kWepFormats, wep.WEPFormat));
    record.add("WEPKEY", recordText(info.prnNet43.WEPKey));
    addConfigMethod(record, info);
    return record.finish();
}

// Uses the same helper as the wireless record, so a change to the method rows reaches both
// records.
BuiltRecord BuildSetWPS(const PrintSettingInfo& info) {
    RecordAssembler record;
    addConfigMethod(record, info);
    return record.finish();
}

}  // namespace lumetor::builders
