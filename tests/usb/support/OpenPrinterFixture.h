// A test with one fake printer on the bus, opened as the link opens it.
#pragma once

#include <gtest/gtest.h>

#include "CapturedDebugLog.h"
#include "FakeUsbPrinter.h"
#include "USBSpecRef.h"

namespace usbtest {

class OpenPrinterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clearCapturedLog();
        printer_ = &bus_.add(fakePrinterDescription(1234, 5678, "ACME", "ACME Laser 1", "E123"));
        ASSERT_EQ(USB_OpenDriver(1234, 5678, "E123"), 1);
        handle_ = g_USBSpecRef;
    }
    void TearDown() override { USB_CloseDriver(); }

    FakeUsbBus bus_;
    FakeUsbPrinter* printer_ = nullptr;
    USBSpecRef* handle_ = nullptr;
};

}  // namespace usbtest
