#pragma once
// The four link calls DeviceController makes, behind a small interface so that
// a test can wrap the real library (to hold a reply, say) without changing it.

#include <cstdint>

namespace lumetor::link {

class PrinterLink {
public:
    virtual ~PrinterLink() = default;
    // 1 when the link named by the NUL-terminated URI is open.
    virtual int open(const char* deviceURI) = 0;
    // Reads one status block; byte 4 of `block` holds the wanted code.
    virtual bool read(std::uint8_t* block, std::int64_t length, std::int64_t* gotLength) = 0;
    virtual bool write(const std::uint8_t* record, std::int64_t length, std::int64_t* outLength) = 0;
    virtual int close() = 0;
};

// The library's link calls (VLMOpenFile, VLMReadFile, VLMWriteFile, VLMCloseFile).
class ZentrelPrinterLink final : public PrinterLink {
public:
    int open(const char* deviceURI) override;
    bool read(std::uint8_t* block, std::int64_t length, std::int64_t* gotLength) override;
    bool write(const std::uint8_t* record, std::int64_t length, std::int64_t* outLength) override;
    int close() override;
};

}  // namespace lumetor::link
