// A scoped link-local address ("[fe80::...%interface]") reaches the printer
// through the named interface. The test makes its own two network namespaces
// joined by a veth pair, so no packet touches the host's interfaces.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "EmulatorFixture.h"
#include "PrinterEmulator.h"
#include "WaitUntil.h"
#include "libZentrel.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kClientInterface = "lzclient";
constexpr const char* kPrinterInterface = "lzprinter";
constexpr const char* kClientAddress = "fe80::c1";
constexpr const char* kPrinterAddress = "fe80::b2";
constexpr std::chrono::milliseconds kCarrierPatience = 5000ms;
constexpr std::chrono::milliseconds kCarrierPollInterval = 100ms;

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Runs `command`; what it wrote when it failed, nothing when it succeeded.
std::optional<std::string> failureOf(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return "cannot run: " + command;
    std::string output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
    if (pclose(pipe) == 0) return std::nullopt;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return command + ": " + (output.empty() ? std::string("failed") : output);
}

// `ip netns add` makes /run/netns a mount point (it bind-mounts the folder onto
// itself on first use) and leaves it so. The test makes its namespaces in a mount
// namespace of its own, over a /run of its own, so that all of that goes with
// the test process. Must run while the process has one thread. What failed, or
// nothing.
std::optional<std::string> failureOfOwnRun() {
    if (unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    // Nothing mounted from here on reaches the machine's own mount namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("making / private: ") + std::strerror(errno);
    if (mount("tmpfs", "/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
        return std::string("a tmpfs on /run: ") + std::strerror(errno);
    return std::nullopt;
}

// Switches the calling thread into a network namespace; sockets made meanwhile stay in it.
bool enterNamespace(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool entered = setns(fd, CLONE_NEWNET) == 0;
    close(fd);
    return entered;
}

class ScopedLinkLocalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "making network namespaces needs root";
        static const std::optional<std::string> ownRunFailure = failureOfOwnRun();
        if (ownRunFailure) GTEST_SKIP() << "this machine cannot give the test a /run of its own: " << *ownRunFailure;
        std::string suffix = std::to_string(getpid());
        client_ = "lzlinkc" + suffix;
        printer_ = "lzlinkp" + suffix;
        original_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(original_, 0);
        // A sandbox may allow neither: named namespaces need a mount of their
        // own (not where / is no mount point, as in a chroot), and veth pairs
        // need the kernel's veth driver.
        for (const std::string& space : {client_, printer_}) {
            if (auto failure = failureOf("ip netns add " + space))
                GTEST_SKIP() << "this machine cannot make a network namespace: " << *failure;
            made_.push_back(space);
        }
        if (auto failure = failureOf("ip -n " + client_ + " link add " + kClientInterface + " type veth peer name " +
                                     kPrinterInterface + " netns " + printer_))
            GTEST_SKIP() << "this machine cannot make a veth pair: " << *failure;
        ASSERT_TRUE(run("ip -n " + client_ + " addr add " + kClientAddress + "/64 dev " + kClientInterface + " nodad"));
        ASSERT_TRUE(
            run("ip -n " + printer_ + " addr add " + kPrinterAddress + "/64 dev " + kPrinterInterface + " nodad"));
        // Only the fixed addresses, so the printer sees the client as kClientAddress.
        ASSERT_TRUE(run("ip -n " + client_ + " link set " + kClientInterface + " addrgenmode none up"));
        ASSERT_TRUE(run("ip -n " + printer_ + " link set " + kPrinterInterface + " addrgenmode none up"));
        ASSERT_TRUE(waitForCarrier(client_, kClientInterface));
        ASSERT_TRUE(waitForCarrier(printer_, kPrinterInterface));
    }

    // A veth end passes packets only once both ends are up.
    static bool waitForCarrier(const std::string& space, const char* interface) {
        return lumetor::testing::waitUntil(
            [&] { return run("ip -n " + space + " link show " + interface + " | grep -q LOWER_UP"); }, kCarrierPatience,
            kCarrierPollInterval);
    }

    void TearDown() override {
        VLMCloseFile();
        if (original_ >= 0) {
            setns(original_, CLONE_NEWNET);
            close(original_);
        }
        if (emulator_) emulator_->stop();
        for (const std::string& space : made_) run("ip netns del " + space);
    }

    std::string client_;
    std::string printer_;
    int original_ = -1;
    std::vector<std::string> made_;  // the namespaces to delete
    std::unique_ptr<lumetor::emulator::PrinterEmulator> emulator_;
};

TEST_F(ScopedLinkLocalTest, ReadsAndWritesThroughTheNamedInterface) {
    // The emulator's sockets and threads live in the printer's namespace.
    ASSERT_TRUE(enterNamespace("/run/netns/" + printer_));
    emulator_ =
        std::make_unique<lumetor::emulator::PrinterEmulator>(std::string(kPrinterAddress) + "%" + kPrinterInterface);
    ASSERT_TRUE(emulator_->start(false)) << emulator_->startFailure();
    lumetor::emulator::StatusBlock block{};
    block[4] = 127;
    block[5] = 0x5C;
    emulator_->setBlock(127, block);

    ASSERT_TRUE(enterNamespace("/run/netns/" + client_));
    std::string uri = std::string("lpd://[") + kPrinterAddress + "%" + kClientInterface + "]";
    ASSERT_EQ(VLMOpenFile(uri.c_str()), 1);
    EXPECT_STREQ(g_Address, kPrinterAddress);
    EXPECT_STREQ(g_enStr, kClientInterface);

    expectReadAndWrite(*emulator_, 0x5C, std::string(kClientAddress) + "%" + kPrinterInterface);

    // Without the interface the link-local address is not reachable at all.
    VLMCloseFile();
    EXPECT_EQ(VLMOpenFile((std::string("lpd://[") + kPrinterAddress + "%nosuchif]").c_str()), 0);
}

}  // namespace
