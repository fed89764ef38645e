/*
 * Gives the shell a printer list whose contents are fixed when it is built: detectPrinters does
 * nothing, so names, indices and URIs agree for the object's whole life, and by default the list
 * is empty.
 */
#pragma once
// A USB printer list for the shell's tests: (name, URI) pairs, nothing enumerated.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PrinterConnection.h"

namespace lumetor::app {

class FakeUsbList final : public UsbPrinterList {
public:
    explicit FakeUsbList(std::vector<std::pair<std::string, std::string>> printers = {})
        : printers_(std::move(printers)) {}
    void detectPrinters(const std::vector<std::string>&) override {}
    std::vector<std::string> printerNames() const override {
        std::vector<std::string> names;
        for (const auto& p : printers_) names.push_back(p.first);
        return names;
    }
    // Of two equal names the first wins. The -1 for an unknown name gives nullopt when passed on
    // to printerURIWithIndex.
    int32_t indexOfPrinter(const std::string& name) const override {
        for (std::size_t i = 0; i < printers_.size(); ++i)
            if (printers_[i].first == name) return int32_t(i);
        return -1;
    }
    std::optional<std::string> printerURIWithIndex(int64_t index) const override {
        if (index < 0 || std::size_t(index) >= printers_.size()) return std::nullopt;
        return printers_[std::size_t(index)].second;
    }

private:
    std::vector<std::pair<std::string, std::string>> printers_;
};

}  // namespace lumetor::app
