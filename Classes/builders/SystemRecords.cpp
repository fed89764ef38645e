// The system record and the new administrator access code.

#include "SettingRecordBuilders.h"
#include "ValueForms.h"
#include "WordTables.h"

using lumetor::record::PrintSettingInfo;
using lumetor::record::recordText;

namespace lumetor::builders {

namespace {

// Short edge is 1 and long edge is 2, so this code is not a plain on/off flag.
constexpr CodeWord kTwoSidedPrint[] = {{0, "OFF"}, {1, "SHORTEDGE"}, {2, "LONGEDGE"}};
constexpr CodeWord kPowerSave[] = {{0, "OFF"}, {1, "30S"}, {2, "ON"}};
constexpr CodeWord kTonerEndSetting[] = {{0, "CONTINUEPRINTING"}, {1, "STOPPRINTING"}};

// Language codes start at 1; a code outside the list sends the empty value.
std::string_view languageWord(std::uint8_t code) {
    // The subtraction is signed, so code 1 picks entry 0 and code 0 becomes -1, outside the list,
    // instead of wrapping to a large index.
    return indexedWord(LanguageNameTable(), static_cast<long>(code) - 1);
}

}  // namespace

// Sends 15 entries, mostly from prnSystem, with the comment, humidity and density from prnNet19
// and the toner-end mode from NormalUse.
BuiltRecord BuildSetSystem(const PrintSettingInfo& info) {
    const auto& system = info.prnSystem;
    RecordAssembler record;
    record.add("AUTOCONTINUE", switchValue(system.bAutoContinue));
    record.add("MACHINECOMMENT", recordText(info.prnNet19.MachineComment));
    record.add("COPIES", unsignedValue(system.wCopies));
    record.add("SUBPAPER", switchValue(system.bA4LetterOverride));
    // Despite its b prefix this field holds one of three codes, as does bEnergySaveSetting below,
    // so both go through word tables and not switchValue.
    record.add("2SIDEDPRINT", wordFor(kTwoSidedPrint, system.bTwoSidedPrint));
    record.add("BLANKPAGES", switchValue(system.bBlankPagePrint));
    record.add("LOWPOWERSTANDBY", switchValue(system.bLowPowerMode));
    record.add("POWERSAVE", wordFor(kPowerSave, system.bEnergySaveSetting));
    record.add("POWERSAVETIMER", unsignedValue(system.EnergySaveTime));
    record.add("PRINTPSERR", switchValue(system.bPrintErrorPage));
    record.add("LANGUAGE", languageWord(system.LanguageSetting));
    record.add("LOWHUMIDITY", switchValue(info.prnNet19.LowHumidity));
    record.add("ADJUSTIMAGEDENSITY", signedByteValue(info.prnNet19.ImageDensity));
    // Sends only whether the access code is in use; the administrator code itself goes out through
    // BuildSetAdminAccessCode.
    record.add("ACCESSCODE", switchValue(system.bAccessCode));
    record.add("TONERENDSETTING", wordFor(kTonerEndSetting, info.NormalUse.TonerEndSettingMode));
    return record.finish();
}

// A record of its own with one entry, so the code is sent only when this builder is called, not
// with each change of the system settings.
BuiltRecord BuildSetAdminAccessCode(const PrintSettingInfo& info) {
    RecordAssembler record;
    record.add("ADMINACCESSCODE", recordText(info.prnNet2.AdminAccessCode));
    return record.finish();
}

}  // namespace lumetor::builders
