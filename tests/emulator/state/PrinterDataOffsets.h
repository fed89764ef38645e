// Where each member of the printer's data starts, for writing fixtures as
// "member + offset inside the member" (PrinterDataState::setNumber(prnNet25 + 44, 4, n)).
// Written from the printer's layout, independently of the client's record structs.
#pragma once

#include <cstddef>

namespace lumetor::emulator::offsets {

// Up to prnNet50 the members stand 64 bytes apart, so each of these offsets is a multiple of 64.
inline constexpr size_t NormalUse = 0;
inline constexpr size_t prnSystem = 64;
inline constexpr size_t prnSystem2 = 128;
inline constexpr size_t prnInput = 192;
inline constexpr size_t prnCfg = 256;
// No block code serves this member in PrinterDataState's slot table: code 3 serves prnCfg and code
// 4 goes straight on to prnNet1. Values written here show up in the state's raw bytes but in no
// block.
inline constexpr size_t prnCfg1 = 320;
inline constexpr size_t prnNet1 = 384;
inline constexpr size_t prnNet2 = 448;
inline constexpr size_t prnNet3 = 512;
inline constexpr size_t prnNet4 = 576;
inline constexpr size_t prnNet5 = 640;
inline constexpr size_t prnNet6 = 704;
inline constexpr size_t prnNet7 = 768;
inline constexpr size_t prnNet8 = 832;
inline constexpr size_t prnNet9 = 896;
inline constexpr size_t prnNet10 = 960;
inline constexpr size_t prnNet11 = 1024;
inline constexpr size_t prnNet12 = 1088;
inline constexpr size_t prnNet13 = 1152;
inline constexpr size_t prnNet14 = 1216;
inline constexpr size_t prnNet15 = 1280;
inline constexpr size_t prnNet16 = 1344;
inline constexpr size_t prnNet17 = 1408;
inline constexpr size_t prnNet18 = 1472;
inline constexpr size_t prnNet19 = 1536;
inline constexpr size_t prnNet20 = 1600;
inline constexpr size_t prnNet21 = 1664;
inline constexpr size_t prnNet22 = 1728;
inline constexpr size_t prnNet23 = 1792;
inline constexpr size_t prnNet24 = 1856;
inline constexpr size_t prnNet25 = 1920;
inline constexpr size_t prnNet26 = 1984;
inline constexpr size_t prnNet27 = 2048;
inline constexpr size_t prnNet28 = 2112;
inline constexpr size_t prnNet29 = 2176;
inline constexpr size_t prnNet30 = 2240;
inline constexpr size_t prnNet31 = 2304;
inline constexpr size_t prnNet32 = 2368;
inline constexpr size_t prnNet33 = 2432;
inline constexpr size_t prnNet34 = 2496;
inline constexpr size_t prnNet35 = 2560;
inline constexpr size_t prnNet36 = 2624;
inline constexpr size_t prnNet37 = 2688;
inline constexpr size_t prnNet38 = 2752;
inline constexpr size_t prnNet39 = 2816;
inline constexpr size_t prnNet40 = 2880;
inline constexpr size_t prnNet41 = 2944;
inline constexpr size_t prnNet42 = 3008;
inline constexpr size_t prnNet43 = 3072;
inline constexpr size_t prnNet44 = 3136;
inline constexpr size_t prnNet45 = 3200;
inline constexpr size_t prnNet46 = 3264;
inline constexpr size_t prnNet47 = 3328;
inline constexpr size_t prnNet48 = 3392;
inline constexpr size_t prnNet49 = 3456;
inline constexpr size_t prnNet50 = 3520;
// prnNet50 takes 68 bytes up to here instead of 64, so this and the later offsets are no longer
// multiples of 64: 3588 is 56 * 64 + 4. Computing a later offset as index * 64 would land four
// bytes early.
inline constexpr size_t prnNet51 = 3588;
inline constexpr size_t prnNet52 = 3652;
inline constexpr size_t prnNet53 = 3716;
inline constexpr size_t prnNet54 = 3780;
inline constexpr size_t prnNet55 = 3844;
inline constexpr size_t prnNet56 = 3908;
inline constexpr size_t prnNet57 = 3972;
inline constexpr size_t prnNet58 = 4036;
// Like prnCfg1, this member has no block code that serves it.
inline constexpr size_t ErrLog = 4100;
inline constexpr size_t JobHistory = 4164;
inline constexpr size_t JobHistory2 = 5444;

// Twenty entries of 64 bytes fill 1280 bytes, which is the distance from JobHistory (4164) to
// JobHistory2 (5444). Changing either constant without the offsets would break that fit.
inline constexpr size_t kJobLogEntries = 20;
inline constexpr size_t kEntrySize = 64;

// Entry i of either half of the job log.
constexpr size_t jobHistory(size_t entry) { return JobHistory + entry * kEntrySize; }
// Entries count from 0 in each half, and the index is not checked. Entry 19 starts at 5444 + 19 *
// 64 = 6660 and ends at 6724, the size of the whole state. In the first half, jobHistory(20) is
// already jobHistory2(0).
constexpr size_t jobHistory2(size_t entry) { return JobHistory2 + entry * kEntrySize; }

}  // namespace lumetor::emulator::offsets
