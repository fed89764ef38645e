#include "WirelessTab.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "InputFormatter.h"
#include "JoinedText.h"
#include "RecordText.h"
#include "TabFields.h"

namespace lumetor::settings {

namespace {

using formatter::InputFormatter;

// Indexed by the record's WifiStatus, so the order is the mapping: status 2 shows
// IDS_WIFI_CONNECTED. A key inserted in the middle would shift all later ones.
constexpr const char* kStatusKeys[] = {"IDS_INACTIVE",          "IDS_WIFI_CONNECTING", "IDS_WIFI_CONNECTED",
                                       "IDS_WIFI_DISCONNECTED", "IDS_WIFI_HWERR",      "IDS_WIFI_NOCONFIG",
                                       "IDS_WIFI_INITAIL",      "IDS_WIFI_CONFIGURED"};
// Indexed by CommuniMode for the state display. The settings menu offers the first entry alone.
constexpr const char* kModeKeys[] = {"IDS_WIFI_INFRA", "IDS_WIFI_ADHOC", "IDS_WIFI_DIRECT"};
constexpr char kUnavailableKey[] = "IDS_WIFI_UNAVAIL";

// Signal strengths from which each label shows.
constexpr int kGoodSignal = 81;
constexpr int kFairSignal = 61;
constexpr int kPoorSignal = 41;

constexpr int kChannels = 11;
constexpr int kInfrastructure = 0;

// The values of these four enums are the menu tags and are compared with the record's fields, so
// they cannot be renumbered freely. WEPLength and WEPFormat also index kWEPKeyLength.
enum Authentication : int { kOpenSystem = 0, kSharedKey = 1, kWPA2 = 2, kMixedWPA = 3 };
enum Encryption : int { kNone = 0, kWEP = 1, kAES = 2, kMixedTKIPAES = 3 };
enum WEPFormat : int { kHex = 0, kASCII = 1 };
enum WEPLength : int { k64Bit = 0, k128Bit = 1 };

constexpr std::size_t kMinWPAPassphrase = 8;

// Key lengths by WEP length and format.
constexpr std::size_t kWEPKeyLength[2][2] = {{10, 5}, {26, 13}};

// An empty optional equals neither value, so a menu without a selection counts as not using WPA.
bool usesWPA(std::optional<std::int64_t> encryption) { return encryption == kAES || encryption == kMixedTKIPAES; }

// An all-zero address gives an empty string, which showState turns into the "unavailable" text.
std::string macText(const std::uint8_t (&mac)[6]) {
    if (std::all_of(std::begin(mac), std::end(mac), [](std::uint8_t b) { return b == 0; })) return {};
    // Six pairs of digits and five colons make 17 characters, plus the terminator.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

// Tested from the highest threshold down, so each label covers the range up to the next: 80 is
// fair, 60 is poor, and 40 or less is unavailable.
const char* signalKey(int signal) {
    if (signal >= kGoodSignal) return "IDS_WIFI_GOOD";
    if (signal >= kFairSignal) return "IDS_WIFI_FAIR";
    if (signal >= kPoorSignal) return "IDS_WIFI_POOR";
    return kUnavailableKey;
}

// Empty text passes, so the caller has to compare the length as well. The unsigned char parameter
// matters, because isxdigit is undefined for negative char values.
bool allHexDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

WirelessTab::WirelessTab(WirelessControls controls, TabContext& context, Localize localize)
    : controls_(controls), context_(context), localize_(std::move(localize)) {
    auto& c = controls_;
    // Each choice of the cascade refills the menus after it, in this order.
    fields_ = {
        textRow(
            c.setSSID, [](auto& r) -> auto& { return r.prnNet41.SSID; }),
        choiceRow(
            c.setCommunMode, [](auto& r) -> auto& { return r.prnNet41.CommuniMode; },
            [this](bool selected) {
                if (selected) WiFiModeChanged();
            }),
        choiceRow(
            c.setAuth, [](auto& r) -> auto& { return r.prnNet41.Authentication; },
            [this](bool) { AuthenticationChanged(); }),
        choiceRow(
            c.setEncryption, [](auto& r) -> auto& { return r.prnNet41.Encryption; },
            [this](bool) { EncryptionChanged(); }),
        splitTextRow(c.setWPAPassphrase, record::JoinedText::WPAPassphrase),
        choiceRow(
            c.setWEPLength, [](auto& r) -> auto& { return r.prnNet42.WEPLen; }),
        choiceRow(
            c.setWEPKeyID, [](auto& r) -> auto& { return r.prnNet42.WEPID; }),
        choiceRow(
            c.setWEPFormat, [](auto& r) -> auto& { return r.prnNet42.WEPFormat; },
            [this](bool) { WEPFormatChanged(); }),
        textRow(
            c.setWEPKey, [](auto& r) -> auto& { return r.prnNet43.WEPKey; }),
    };
}

void WirelessTab::applyOn() {
    if (!filling_) context_.setApplyEnabled(true);
}

// Each menu is emptied before it is filled, so a second call makes no duplicates. The
// authentication and encryption menus are left out because their items depend on other choices.
void WirelessTab::prepare() {
    auto& c = controls_;
    c.setCommunMode.removeAllItems();
    c.setCommunMode.addItem(kModeKeys[kInfrastructure], kInfrastructure);
    c.setChannel.removeAllItems();
    for (int channel = 1; channel <= kChannels; ++channel) c.setChannel.addItem(std::to_string(channel), channel);
    c.setWEPLength.removeAllItems();
    c.setWEPLength.addItem("IDS_WIFI_WEP64", k64Bit);
    c.setWEPLength.addItem("IDS_WIFI_WEP128", k128Bit);
    c.setWEPFormat.removeAllItems();
    c.setWEPFormat.addItem("IDS_WIFI_HEX", kHex);
    c.setWEPFormat.addItem("IDS_WIFI_ASCII", kASCII);
    c.setWEPKeyID.removeAllItems();
    // The text counts from one and the tag from zero: "#1" carries tag 0.
    for (int id = 0; id < 4; ++id) c.setWEPKeyID.addItem("#" + std::to_string(id + 1), id);
    c.setWPAPassphrase.setInputKind(InputFormatter::kWpaPassphrase);
    c.setSSID.setInputKind(InputFormatter::kSsid);
}

void WirelessTab::showState(const Record& printer) {
    const auto& state = printer.prnNet40;
    auto& c = controls_;
    // A status beyond the table leaves the field's earlier text in place; the bound also keeps the
    // index inside the array.
    if (state.WifiStatus < std::size(kStatusKeys)) c.status.setText(localize_(kStatusKeys[state.WifiStatus]));
    const std::string mac = macText(state.WIFIMacAddress);
    c.mac.setText(mac.empty() ? localize_(kUnavailableKey) : mac);
    if (state.CommuniMode < std::size(kModeKeys)) c.communMode.setText(localize_(kModeKeys[state.CommuniMode]));
    c.ssid.setText(record::recordText(state.SSID));
    c.channel.setText(state.Channel == 0 ? localize_(kUnavailableKey) : std::to_string(state.Channel));
    c.signalStrength.setText(std::to_string(state.SignalState) + "% " + localize_(signalKey(state.SignalState)));
}

void WirelessTab::fill(const Record& printer) {
    auto& c = controls_;
    filling_ = true;
    c.wpsMethodBox.setVisible(false);
    c.connectMethodBox.setVisible(false);
    showState(printer);
    fields_.fill(printer);
    c.connectMethod.selectRowWithTag(printer.prnNet41.ConfigMethod);
    CofigurationMethodChanged();
    // On a printer without Wi-Fi every setting is disabled.
    if (printer.NormalUse.WiFiSupport() == 0) {
        c.connectMethod.setEnabled(false);
        c.wpsMethod.setEnabled(false);
        for (TextFieldControl* field : {&c.setSSID, &c.setWPAPassphrase, &c.setWEPKey, &c.wpsPINCode}) {
            field->setEnabled(false);
        }
        for (PopUpControl* popUp :
             {&c.setCommunMode, &c.setAuth, &c.setEncryption, &c.setWEPLength, &c.setWEPKeyID, &c.setWEPFormat}) {
            popUp->setEnabled(false);
        }
        c.connectButton.setEnabled(false);
        c.getPINCodeButton.setEnabled(false);
    }
    filling_ = false;
}

void WirelessTab::WiFiModeChanged() {
    auto& auth = controls_.setAuth;
    auth.removeAllItems();
    auth.addItem("IDS_WIFI_OPENSYS", kOpenSystem);
    auth.addItem("IDS_WIFI_SHAREKEY", kSharedKey);
    // Both WPA choices are offered in infrastructure mode only.
    if (controls_.setCommunMode.selectedTag() == kInfrastructure) {
        auth.addItem("IDS_WIFI_WPA2", kWPA2);
        auth.addItem("IDS_WIFI_MIXEDWPA", kMixedWPA);
    }
    // A refilled menu shows its first item until a choice is made.
    auth.selectItemWithTag(kOpenSystem);
    AuthenticationChanged();
    applyOn();
}

void WirelessTab::AuthenticationChanged() {
    auto& encryption = controls_.setEncryption;
    encryption.removeAllItems();
    // Remembers the first tag offered, which becomes the selection because the rebuilt menu has
    // lost the old one.
    std::optional<int> first;
    const auto offer = [&](const char* key, int tag) {
        encryption.addItem(key, tag);
        if (!first) first = tag;
    };
    // Without a selection the value is -1, which matches no case, so the encryption menu stays
    // empty. For kMixedWPA the menu gets the single tag 3, and EncryptionChanged then enables the
    // passphrase and disables the WEP fields.
    switch (controls_.setAuth.selectedTag().value_or(-1)) {
    case kOpenSystem:
        offer("IDS_WIFI_NONE", kNone);
        offer("IDS_WIFI_WEP", kWEP);
        break;
    case kSharedKey: offer("IDS_WIFI_WEP", kWEP); break;
    case kWPA2: offer("IDS_WIFI_AES", kAES); break;
    case kMixedWPA: offer("IDS_WIFI_MIXEDTKIPAES", kMixedTKIPAES); break;
    default: break;
    }
    if (first) encryption.selectItemWithTag(*first);
    EncryptionChanged();
    applyOn();
}

void WirelessTab::enableWPA(bool enabled) { controls_.setWPAPassphrase.setEnabled(enabled); }

void WirelessTab::enableWEP(bool enabled) {
    controls_.setWEPLength.setEnabled(enabled);
    controls_.setWEPKeyID.setEnabled(enabled);
    controls_.setWEPFormat.setEnabled(enabled);
    controls_.setWEPKey.setEnabled(enabled);
}

void WirelessTab::EncryptionChanged() {
    const std::optional<std::int64_t> tag = encryption();
    // A missing or unknown tag leaves the fields as they are instead of disabling both groups.
    if (tag == kNone || tag == kWEP || usesWPA(tag)) {
        enableWPA(usesWPA(tag));
        enableWEP(tag == kWEP);
    }
    applyOn();
}

void WirelessTab::WEPFormatChanged() {
    // A format without an item keeps the field's input kind.
    const std::optional<std::int64_t> format = controls_.setWEPFormat.selectedTag();
    if (format == kHex) controls_.setWEPKey.setInputKind(InputFormatter::kWepHex);
    if (format == kASCII) controls_.setWEPKey.setInputKind(InputFormatter::kWepAscii);
    applyOn();
}

// The PIN and the push button exclude each other: the PIN row enables the PIN field and its
// button, the other row the connect button. CofigurationMethodChanged applies the same rule, but
// only outside manual setup.
void WirelessTab::WPSMethodChanged() {
    const bool pin = controls_.wpsMethod.selectedRow() == kPINRow;
    controls_.wpsPINCode.setEnabled(pin);
    controls_.getPINCodeButton.setEnabled(pin);
    controls_.connectButton.setEnabled(!pin);
}

void WirelessTab::CofigurationMethodChanged() {
    auto& c = controls_;
    const int row = c.connectMethod.selectedRow();
    // Choosing WPS takes Apply away; leaving it gives back what it took.
    if (!filling_) {
        if (context_.isApplyEnabled() && row == kWPSRow) {
            context_.setApplyEnabled(false);
            context_.setIsApplyHighlighted(true);
        }
        if (context_.isApplyHighlighted() && row != kWPSRow) {
            context_.setApplyEnabled(true);
            context_.setIsApplyHighlighted(false);
        }
    }
    const bool manual = row == kManualRow;
    const auto withLabel = [](auto& control, WidgetControl& label, bool enabled) {
        control.setEnabled(enabled);
        label.setEnabled(enabled);
    };
    withLabel(c.setCommunMode, c.setCommunModeLabel, manual);
    withLabel(c.setSSID, c.setSSIDLabel, manual);
    withLabel(c.setEncryption, c.setEncryptionLabel, manual);
    withLabel(c.setAuth, c.setAuthLabel, manual);
    withLabel(c.setWPAPassphrase, c.setWPAPassphraseLabel, manual && usesWPA(encryption()));
    const bool wep = manual && encryption() == kWEP;
    withLabel(c.setWEPKey, c.setWEPKeyLabel, wep);
    withLabel(c.setWEPFormat, c.setWEPFormatLabel, wep);
    withLabel(c.setWEPKeyID, c.setWEPKeyIDLabel, wep);
    withLabel(c.setWEPLength, c.setWEPLengthLabel, wep);
    const int wpsRow = c.wpsMethod.selectedRow();
    c.connectButton.setEnabled(!manual && wpsRow == kPushButtonRow);
    c.wpsMethod.setEnabled(!manual);
    const bool pin = !manual && wpsRow == kPINRow;
    c.getPINCodeButton.setEnabled(pin);
    c.wpsPINCode.setEnabled(pin);
    c.wpsKeyLabel.setEnabled(pin);
}

void WirelessTab::collect(Record& copy) { fields_.collect(copy); }

// Looks only at the key that the chosen encryption uses. A failure puts the focus in the offending
// field, so the user lands where the correction is needed.
CheckResult WirelessTab::check() {
    auto& c = controls_;
    const std::optional<std::int64_t> tag = encryption();
    if (usesWPA(tag)) {
        // Seven characters fail and eight pass; size counts bytes.
        if (c.setWPAPassphrase.text().size() < kMinWPAPassphrase) {
            c.setWPAPassphrase.focus();
            return CheckResult::FormatError;
        }
        return CheckResult::Send;
    }
    if (tag != kWEP) return CheckResult::Send;
    const std::optional<std::int64_t> length = c.setWEPLength.selectedTag();
    const std::optional<std::int64_t> format = c.setWEPFormat.selectedTag();
    // Guards the table lookup below: an empty or unknown length must not be dereferenced or used
    // as an index. Such a length is not treated as a format error.
    if (length != k64Bit && length != k128Bit) return CheckResult::Send;
    // A format without an item is taken as hexadecimal, the stricter of the two.
    const bool ascii = format == kASCII;
    const std::string key = c.setWEPKey.text();
    // The length must match exactly: 128-bit ASCII looks up [1][1] and needs 13 characters, while
    // 128-bit hexadecimal looks up [1][0] and needs 26 digits.
    const bool fits = key.size() == kWEPKeyLength[*length][ascii ? 1 : 0] && (ascii || allHexDigits(key));
    if (!fits) {
        c.setWEPKey.focus();
        return CheckResult::FormatError;
    }
    return CheckResult::Send;
}

}  // namespace lumetor::settings
