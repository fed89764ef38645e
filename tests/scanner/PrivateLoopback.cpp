// Runs the network tests of this program in a network namespace of its own,
// with only its own loopback, when the system allows it: every checkout and
// every helper that runs these tests at the same time then has its own
// 127.0.3.x and port 53550. Without the permission the tests use the shared
// loopback, on their own addresses.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool bringLoopbackUp()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        up = ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    close(fd);
    return up;
}

class PrivateLoopback : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (unshare(CLONE_NEWNET) != 0) {
            std::fprintf(stderr, "network tests on the shared loopback (%s)\n", std::strerror(errno));
            return;
        }
        if (!bringLoopbackUp())
            std::fprintf(stderr, "private loopback could not be brought up\n");
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PrivateLoopback);

}  // namespace
