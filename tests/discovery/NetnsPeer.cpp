/*
 * Builds two network namespaces joined by a veth pair, one for the calling process and one for a
 * forked peer. The two sides take turns through one-byte messages on a pair of pipes: the child
 * reports its namespace, the parent creates the link and its own addresses, and the child then
 * sets up its end and runs peerMain until that reports ready. Each wait has its own time limit,
 * and a failed step ends start() with a text that names it.
 */
#include "NetnsPeer.h"

#include "WaitUntil.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace lumetor::testing {
namespace {

constexpr int kSetupTimeoutMs = 5000;
constexpr auto kLinkPollInterval = std::chrono::milliseconds(20);

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

void writeSysctl(const std::string& path, const std::string& value) { std::ofstream(path) << value; }

// New interfaces get no automatic link-local address and skip duplicate
// address detection, so the addresses are known and usable at once.
void prepareNamespace() {
    // The "default" entries apply to interfaces created later, so this must run before any veth
    // pair is made.
    writeSysctl("/proc/sys/net/ipv6/conf/default/addr_gen_mode", "1");
    writeSysctl("/proc/sys/net/ipv6/conf/default/accept_dad", "0");
    writeSysctl("/proc/sys/net/ipv4/conf/all/rp_filter", "0");
    writeSysctl("/proc/sys/net/ipv4/conf/default/rp_filter", "0");
    run("ip link set lo up");
}

bool addAddresses(const char* device, const std::vector<std::string>& addresses) {
    for (const auto& address : addresses) {
        const bool v6 = address.find(':') != std::string::npos;
        if (!run("ip addr add " + address + " dev " + device + (v6 ? " nodad" : " brd +"))) return false;
    }
    return run(std::string("ip link set ") + device + " up");
}

// Packets sent before the link reports carrier are dropped.
bool waitUntilUp(const char* device) {
    return lumetor::testing::waitUntil(
        [&] { return run(std::string("ip -o link show ") + device + " | grep -q 'state UP'"); },
        std::chrono::milliseconds(kSetupTimeoutMs), kLinkPollInterval);
}

bool waitFor(int fd) {
    pollfd p{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&p, 1, kSetupTimeoutMs) == 1 && ::read(fd, &byte, 1) == 1 && byte == 1;
}

void signal(int fd) {
    const char byte = 1;
    (void)!::write(fd, &byte, 1);
}

}  // namespace

std::string NetnsPeer::start(const NetnsLayout& layout, PeerMain peerMain) {
    if (geteuid() != 0) return "needs root";
    // toParent is used twice, first for "namespace exists" and then for "peer is ready". O_CLOEXEC
    // keeps the pipe ends out of the shells that run() starts.
    int toParent[2], toChild[2];
    if (pipe2(toParent, O_CLOEXEC) != 0 || pipe2(toChild, O_CLOEXEC) != 0) return "pipe failed";
    child_ = fork();
    if (child_ < 0) return "fork failed";
    if (child_ == 0) {
        if (unshare(CLONE_NEWNET) != 0) _exit(1);
        prepareNamespace();
        signal(toParent[1]);
        if (!waitFor(toChild[0])) _exit(1);
        if (!addAddresses(kPeer, layout.peerAddresses) || !waitUntilUp(kPeer)) _exit(1);
        peerMain([&] { signal(toParent[1]); });
        _exit(0);
    }
    if (!waitFor(toParent[0])) return "peer namespace failed";
    // Moves only the calling thread, so threads that already run would stay in the old namespace.
    if (unshare(CLONE_NEWNET) != 0) return "unshare -n not permitted";
    prepareNamespace();
    if (layout.extraInterface) {
        if (!run("ip link add lmtx0 type veth peer name lmtx1") || !addAddresses("lmtx0", {"fe80::a/64"}) ||
            !run("ip link set lmtx1 up"))
            return "extra interface failed";
    }
    // The child's pid stands for the namespace it is in at this moment, which is why its first
    // message is awaited above.
    if (!run("ip link add lmt0 type veth peer name lmt1 netns " + std::to_string(child_))) return "veth failed";
    if (!addAddresses(kHere, layout.hereAddresses)) return "addresses failed";
    signal(toChild[1]);
    if (!waitFor(toParent[0])) return "peer did not start";
    if (!waitUntilUp(kHere)) return "link did not come up";
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
    return {};
}

// The check matters: kill() with -1, the value before start(), would signal every process that
// root may reach.
NetnsPeer::~NetnsPeer() {
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
}

}  // namespace lumetor::testing
