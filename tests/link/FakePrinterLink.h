#pragma once
// A printer behind the PrinterLink interface for the controller's threaded
// tests: serves blocks from a table, records every call, and can hold a read
// until the test lets it go, so that "busy" is deterministic.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "PrinterLink.h"

class FakePrinterLink final : public lumetor::link::PrinterLink {
public:
    using Block = std::array<std::uint8_t, 64>;

    FakePrinterLink();

    int open(const char* deviceURI) override;
    bool read(std::uint8_t* block, std::int64_t length, std::int64_t* gotLength) override;
    bool write(const std::uint8_t* record, std::int64_t length, std::int64_t* outLength) override;
    int close() override;

    // The block answered for `code` ("PCLF" and the code unless set).
    void setBlock(std::uint8_t code, const Block& block);
    void setByte(std::uint8_t code, std::size_t offset, std::uint8_t value);
    void setText(std::uint8_t code, std::size_t offset, const std::string& text);
    void setOpens(bool opens);
    // The next `count` reads of `code` fail.
    void failReads(std::uint8_t code, int count);
    // Reads of `code` echo `echo` instead.
    void echoWrongCode(std::uint8_t code, std::uint8_t echo);
    // From now on every read fails (a printer that stopped answering).
    void goSilentAfterReading(std::uint8_t code);

    // The next read of `code` waits in the link until release(), or at most
    // kHoldPatience, so that a test that fails before releasing cannot hang.
    static constexpr std::chrono::seconds kHoldPatience{30};
    void holdNextRead(std::uint8_t code);
    // False when no read was held within kHoldPatience.
    [[nodiscard]] bool waitUntilHeld();
    void release();

    std::vector<std::string> calls();
    std::vector<std::uint8_t> readCodes();
    std::vector<std::string> writes();
    bool isOpen();
    // Calls that reached the link while another call was inside it.
    int overlappingCalls();

private:
    struct Inside {
        explicit Inside(FakePrinterLink& link);
        ~Inside();
        FakePrinterLink& link;
    };
    Block blockFor(std::uint8_t code);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::uint8_t, Block> blocks_;
    std::map<std::uint8_t, int> failures_;
    std::map<std::uint8_t, std::uint8_t> wrongEchoes_;
    int silentAfter_ = -1;
    bool silent_ = false;
    bool opens_ = true;
    bool open_ = false;
    int holdCode_ = -1;
    bool held_ = false;
    bool released_ = false;
    int inside_ = 0;
    int overlaps_ = 0;
    std::vector<std::string> calls_;
    std::vector<std::uint8_t> readCodes_;
    std::vector<std::string> writes_;
};
