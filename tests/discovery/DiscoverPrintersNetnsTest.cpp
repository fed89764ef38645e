// The search broadcasts on every interface, so these tests run only inside
// network namespaces they make themselves (root), never on the host's.
#include <gtest/gtest.h>

#include "DiscoverPrinters.h"
#include "DiscoveredPrinterPrinting.h"
#include "InterfaceProbe.h"
#include "NetnsPeer.h"
#include "PeerResponders.h"

using lumetor::discovery::DiscoverPrinters;

namespace {

using lumetor::discovery::DiscoveredPrinter;
using lumetor::discovery::DiscoverPrinters;
using namespace lumetor::testing;

// The window has to outlast the peer's replies, which go out 20 ms apart: the five replies of the
// first test are sent over roughly 80 ms.
constexpr std::chrono::milliseconds kTestListenWindow{600};

// This is a macro because GTEST_SKIP and ASSERT_EQ return from the function they stand in; inside
// a helper they would end only the helper and the test would run on. The two texts are compared
// exactly with what NetnsPeer::start() returns, so rewording them there turns a skip into a
// failure.
#define START_OR_SKIP(peer, layout, main)                              \
    do {                                                               \
        const std::string why = (peer).start((layout), (main));        \
        if (why == "needs root" || why == "unshare -n not permitted")  \
            GTEST_SKIP() << "network namespaces unavailable: " << why; \
        ASSERT_EQ(why, "");                                            \
    } while (0)

// The lambda holds its own copy of the replies, since the argument is gone by the time start()
// runs it in the forked child.
NetnsPeer::PeerMain searchPeer(std::vector<SearchReply> replies) {
    return [replies](const std::function<void()>& ready) {
        lumetor::testing::runSearchResponder(replies, NetnsPeer::kPeer, ready);
    };
}

TEST(DiscoverPrintersNetns, KeepsSupportedRepliesFromTheSubnetLatestFirst) {
    NetnsPeer peer;
    NetnsLayout layout{{"192.0.2.1/25"}, {"192.0.2.30/25", "192.0.2.31/25", "192.0.2.32/25", "192.0.2.200/25"}};
    START_OR_SKIP(peer, layout,
                  searchPeer({{"ORVN", "192.0.2.30", "NAME:a;MODEL:LM 525SFNw;IP:192.0.2.30"},
                              {"ORVN", "192.0.2.200", "MODEL:LM 525SFNw"},  // outside the /25: ignored
                              {"ORVN", "192.0.2.31", "MODEL:LM 999"},       // not supported
                              {"ORVN", "192.0.2.32", "MODEL:LM 600;MODEL:LM 601"},
                              {"ORVN", "192.0.2.30", "MODEL:LM 601"}}));  // same address again
    DiscoverPrinters search(kTestListenWindow);
    const auto found = search.discover({"LM 525SFNw", "LM 601"}, {"ORVN"});
    const std::vector<DiscoveredPrinter> expected{{"192.0.2.32", "LM 601"}, {"192.0.2.30", "LM 525SFNw"}};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(search.printerListArray(), expected);
    EXPECT_EQ(search.printerIPAddressWithIndex(1), "192.0.2.30");
}

// The first search moves past the silent AAAA to BBBB. In the second, CCCC gets an answer with an
// unsupported model, so DDDD is not tried even though its reply would match.
TEST(DiscoverPrintersNetns, TriesTheNextNetworkIdOnlyWhenNothingAnswered) {
    NetnsPeer peer;
    NetnsLayout layout{{"192.0.2.1/24"}, {"192.0.2.40/24", "192.0.2.41/24"}};
    START_OR_SKIP(peer, layout,
                  searchPeer({{"BBBB", "192.0.2.40", "MODEL:LM 525"},
                              {"CCCC", "192.0.2.41", "MODEL:LM 999"},
                              {"DDDD", "192.0.2.40", "MODEL:LM 525"}}));
    DiscoverPrinters search(kTestListenWindow);
    const std::vector<DiscoveredPrinter> second{{"192.0.2.40", "LM 525"}};
    EXPECT_EQ(search.discover({"LM 525"}, {"AAAA", "BBBB"}), second) << "the silent first id is passed over";
    EXPECT_TRUE(search.discover({"LM 525"}, {"CCCC", "DDDD"}).empty())
        << "an id that found an unsupported printer ends the search";
}

// The peer sends from its own end, lmt1, but a scope has a meaning only on the host that uses it.
// The result must therefore name lmt0, the interface on which the reply arrived here.
TEST(DiscoverPrintersNetns, LinkLocalRepliesCarryTheInterfaceName) {
    NetnsPeer peer;
    NetnsLayout layout{{"fe80::1/64"}, {"fe80::30/64"}};
    START_OR_SKIP(peer, layout, searchPeer({{"ORVN", "fe80::30%lmt1", "MODEL:LM 525"}}));
    DiscoverPrinters search(kTestListenWindow);
    const std::vector<DiscoveredPrinter> expected{{"fe80::30%lmt0", "LM 525"}};
    EXPECT_EQ(search.discover({"LM 525"}, {"ORVN"}), expected);
}

TEST(DiscoverPrintersNetns, ACancelledSearchEndsEarly) {
    NetnsPeer peer;
    NetnsLayout layout{{"192.0.2.1/24"}, {"192.0.2.50/24"}};
    START_OR_SKIP(peer, layout, searchPeer({}));
    DiscoverPrinters search(std::chrono::seconds(30));
    // The flag is already set when the search begins. The 10 second limit leaves room for a slow
    // machine and is still far below the 30 second window.
    std::atomic<bool> cancelled{true};
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(search.discover({"LM 525"}, {"ORVN"}, &cancelled).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "a cancelled search must not sit out its listen window";
}

// Meant for probes that should go unanswered, where the whole wait is spent each time.
constexpr lumetor::discovery::StatusProbeTiming kShortProbe{std::chrono::milliseconds(250), 2};
// Where a reply is expected the wait ends with it; the search through a silent
// interface first costs two of these waits.
constexpr lumetor::discovery::StatusProbeTiming kPatientProbe{std::chrono::milliseconds(1500), 2};

TEST(InterfaceProbeNetns, FindsTheInterfaceThatReachesTheAddress) {
    NetnsPeer peer;
    // The same link-local address may exist on any link, so the interface can be found only by
    // asking on each. The extra pair comes first in the interface list, which makes the search
    // pass a silent interface before it reaches lmt0.
    NetnsLayout layout{{"fe80::1/64"}, {"fe80::30/64"}, true};
    START_OR_SKIP(peer, layout, [](const std::function<void()>& ready) {
        lumetor::testing::runStatusResponder("fe80::30%lmt1", ready);
    });
    EXPECT_FALSE(lumetor::discovery::ProbeStatusPort("fe80::30", NetnsPeer::kExtra, kShortProbe));
    EXPECT_TRUE(lumetor::discovery::ProbeStatusPort("fe80::30", NetnsPeer::kHere, kPatientProbe));
    EXPECT_EQ(lumetor::discovery::FindInterfaceForAddress("fe80::30", kPatientProbe), std::string(NetnsPeer::kHere));
    EXPECT_EQ(lumetor::discovery::FindInterfaceForAddress("fe80::99", kShortProbe), std::nullopt)
        << "two candidate interfaces and no answer: the caller must tell the user";
}

// No host owns fe80::99, so no probe is answered. With lmt0 as the one candidate there is nothing
// to choose between, whereas two candidates give nullopt in the test above.
TEST(InterfaceProbeNetns, FallsBackToTheOnlyIPv6Interface) {
    NetnsPeer peer;
    NetnsLayout layout{{"fe80::1/64"}, {"fe80::30/64"}};
    START_OR_SKIP(peer, layout, [](const std::function<void()>& ready) { ready(); });
    EXPECT_EQ(lumetor::discovery::FindInterfaceForAddress("fe80::99", kShortProbe), std::string(NetnsPeer::kHere));
}

}  // namespace
