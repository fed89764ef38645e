// A printer emulator on a test's own loopback address, with the link closed
// around the test as the program does it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "PrinterEmulator.h"
#include "libZentrel.h"

// Reads block 127 (which the emulator must hold with `marker` in byte 5) and
// writes one record over an open link; checks what both ends saw.
inline void expectReadAndWrite(lumetor::emulator::PrinterEmulator& printer, uint8_t marker,
                               const std::string& clientAddress) {
    std::vector<uint8_t> block(64, 0);
    block[4] = 127;
    int64_t got = 0;
    ASSERT_TRUE(VLMReadFile(block.data(), 64, &got));
    EXPECT_EQ(got, 64);
    EXPECT_EQ(block[5], marker);

    const std::string record = "@KMZ_SET004Test002ON";
    int64_t sent = 0;
    ASSERT_TRUE(VLMWriteFile(reinterpret_cast<const uint8_t*>(record.data()), int64_t(record.size()), &sent));
    EXPECT_EQ(sent, int64_t(record.size()));
    ASSERT_TRUE(printer.waitForTcpBytes(record.size(), std::chrono::seconds(5)));
    auto connections = printer.tcpConnections();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0].peer, clientAddress);
    EXPECT_EQ(std::string(connections[0].bytes.begin(), connections[0].bytes.end()), record);
}

class EmulatorTest : public ::testing::Test {
protected:
    // Starts only the link face: these tests need no other peer.
    void startEmulator(const std::string& address) {
        emulator_ = std::make_unique<lumetor::emulator::PrinterEmulator>(address);
        ASSERT_TRUE(emulator_->start(false)) << emulator_->startFailure();
    }

    void TearDown() override {
        VLMCloseFile();
        if (emulator_) emulator_->stop();
    }

    static lumetor::emulator::StatusBlock blockWithCode(uint8_t code, uint8_t fill) {
        lumetor::emulator::StatusBlock block;
        block.fill(fill);
        block[0] = 'P';
        block[1] = 'C';
        block[2] = 'L';
        block[3] = 'F';
        block[lumetor::emulator::kBlockCodeOffset] = code;
        return block;
    }

    std::unique_ptr<lumetor::emulator::PrinterEmulator> emulator_;
};
