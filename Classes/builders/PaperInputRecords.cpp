// The paper-input and registration-offset records.

#include <string_view>

#include "SettingRecordBuilders.h"
#include "ValueForms.h"
#include "WordTables.h"

using lumetor::record::PrintSettingInfo;

namespace lumetor::builders {

namespace {

// This size code switches on the custom size entries for tray 1 and the bypass tray; tray 2 has
// none.
constexpr std::uint8_t kCustomPaperSize = 255;
// Any other unit value is handled as inches.
constexpr std::uint8_t kMillimetreUnit = 1;

// Codes start at 1 here, while the bypass settings below start at 0.
constexpr CodeWord kTrayPriorities[] = {{1, "TRAY1"}, {2, "TRAY2"}, {3, "BYPASSTRAY"}};
constexpr CodeWord kBypassSettings[] = {{0, "MACHINE"}, {1, "ANY"}, {2, "CUSTOM"}};

// Entry names for one tray's custom size. A record uses three of the five: the unit and the width
// and length of that unit.
struct CustomSizeNames {
    std::string_view unit;
    std::string_view widthMm;
    std::string_view widthInch;
    std::string_view lengthMm;
    std::string_view lengthInch;
};

// Filled by position, so the names must keep the member order of CustomSizeNames; a swap would
// still compile.
constexpr CustomSizeNames kTray1CustomNames{"TRAY1CUSTOMSIZEUNIT", "TRAY1CUSTOMWIDTHMM", "TRAY1CUSTOMWIDTHINCH",
                                            "TRAY1CUSTOMLENGTHMM", "TRAY1CUSTOMLENGTHINCH"};
constexpr CustomSizeNames kBypassCustomNames{"BPTRAYCUSTOMSIZEUNIT", "BPTRAYCUSTOMWIDTHMM", "BPTRAYCUSTOMWIDTHINCH",
                                             "BPTRAYCUSTOMLENGTHMM", "BPTRAYCUSTOMLENGTHINCH"};

// The stored values that go with CustomSizeNames, in the same order. Both units are carried, and
// addCustomSize picks the pair to send.
struct CustomSize {
    std::uint8_t unit;
    std::uint32_t widthMm;
    std::uint32_t widthInch;
    std::uint32_t lengthMm;
    std::uint32_t lengthInch;
};

// The sizes go out as stored (tenths of a millimetre or hundredths of an inch).
void addCustomSize(RecordAssembler& record, const CustomSizeNames& names, const CustomSize& size) {
    // With unit 1, a stored width of 2100 (210.0 mm) goes out under the millimetre name and the
    // inch fields are ignored. With unit 0, only the inch pair is sent; neither is converted into
    // the other.
    const bool millimetres = size.unit == kMillimetreUnit;
    record.add(names.unit, millimetres ? "MM" : "INCH");
    if (millimetres) {
        record.add(names.widthMm, unsignedValue(size.widthMm));
        record.add(names.lengthMm, unsignedValue(size.lengthMm));
    } else {
        record.add(names.widthInch, unsignedValue(size.widthInch));
        record.add(names.lengthInch, unsignedValue(size.lengthInch));
    }
}

}  // namespace

// Takes the trays' sizes and media types from NormalUse and the custom sizes and tray options from
// prnInput. Nine entries are always added and each custom size adds three more, so a record has 9,
// 12 or 15.
BuiltRecord BuildSetPaperInput(const PrintSettingInfo& info) {
    const auto& status = info.NormalUse;
    const auto& input = info.prnInput;
    RecordAssembler record;
    record.add("INTRAY1SIZE", wordFor(PaperSizeNameTable(), status.Tray1PaperSize));
    record.add("MEDIATYPETRAY1", wordFor(MediaTypeNameTable(), status.Tray1Type));
    record.add("INTRAY2SIZE", wordFor(PaperSizeNameTable(), status.Tray2PaperSize));
    record.add("MEDIATYPETRAY2", wordFor(MediaTypeNameTable(), status.Tray2Type));
    record.add("INTRAYMSIZE", wordFor(PaperSizeNameTable(), status.BypassTrayPaperSize));
    record.add("MEDIATYPEBP", wordFor(MediaTypeNameTable(), status.BypassType));
    // The size code decides, not the stored dimensions, so custom values kept in prnInput stay out
    // of the record while the tray has a standard size.
    if (status.Tray1PaperSize == kCustomPaperSize) {
        // Horizontal fills width and vertical fills length. The order is unit, width mm, width
        // inch, length mm, length inch.
        addCustomSize(record, kTray1CustomNames,
                      {input.Tray1CustomUnit, input.Tray1Horizontalmm, input.Tray1Widthinch, input.Tray1Verticalmm,
                       input.Tray1Lengthinch});
    }
    if (status.BypassTrayPaperSize == kCustomPaperSize) {
        // The bypass tray's fields have the prefixes MPT, MP and BP in prnInput, but all go out
        // under BPTRAY names.
        addCustomSize(
            record, kBypassCustomNames,
            {input.MPTCustomUnit, input.MPHorizontalmm, input.BPWidthinch, input.MPVerticalmm, input.BPLengthinch});
    }
    record.add("PRIORITYTRAY", wordFor(kTrayPriorities, input.TrayPriority));
    record.add("BYPASSSETTING", wordFor(kBypassSettings, input.BypassSetting));
    record.add("SIZEDETECTERROR", switchValue(input.SizeDetectError));
    return record.finish();
}

// Sends eight offsets, horizontal before vertical, for tray 1, tray 2, the bypass tray and duplex.
// The signed form is used because an offset can lie on either side of zero.
BuiltRecord BuildSetRegistration(const PrintSettingInfo& info) {
    const auto& input = info.prnInput;
    RecordAssembler record;
    record.add("POSITIONREGTRAY1HORIZ", signedByteValue(input.Tray1HorizonReg));
    record.add("POSITIONREGTRAY1VERT", signedByteValue(input.Tray1VerticalReg));
    record.add("POSITIONREGTRAY2HORIZ", signedByteValue(input.tray2HorizonReg));
    record.add("POSITIONREGTRAY2VERT", signedByteValue(input.tray2VerticalReg));
    record.add("POSITIONREGBYPASSTRAYHORIZ", signedByteValue(input.BypassHorizonReg));
    record.add("POSITIONREGBYPASSTRAYVERT", signedByteValue(input.BypassVerticalReg));
    // The duplex offsets go out under the DTRAY names.
    record.add("POSITIONREGDTRAYHORIZ", signedByteValue(input.duplexHorizonReg));
    record.add("POSITIONREGDTRAYVERT", signedByteValue(input.duplexVerticalReg));
    return record.finish();
}

}  // namespace lumetor::builders
