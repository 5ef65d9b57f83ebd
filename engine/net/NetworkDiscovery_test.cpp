// Hosts found on 127.0.0.1: each answering host reported with its address, strangers' datagrams ignored.
#include "engine/net/NetworkDiscovery.h"

#include "tests/support/TestSupport.h"

#define ASIO_STANDALONE 1
#include <asio.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace Engine::Net {
namespace {

// Two hosts on different ports and one client run in a single thread, so the loop below has to
// poll all three for an answer to get through.
TEST(NetworkDiscovery, EveryHostAnswersWithItsAddressAndText) {
    ::setenv("HALVORN_TEST", "1", 1);
    NetworkDiscovery hostA, hostB;
    for (auto* h : {&hostA, &hostB}) {
        h->settings.listenAddress = "127.0.0.1";
        // The system picks the ports, which keeps the hosts apart from each other and from
        // anything else on the machine.
        h->settings.broadcastPort = 0;
    }
    hostA.settings.broadcastData = "A";
    hostB.settings.broadcastData = "B";
    ASSERT_TRUE(hostA.StartAsServer());
    ASSERT_TRUE(hostB.StartAsServer());

    // A stranger's datagram on a host's port goes unanswered.
    asio::io_context ctx;
    asio::ip::udp::socket stranger(ctx, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const asio::ip::udp::endpoint toA(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(hostA.listenPort()));
    stranger.send_to(asio::buffer(std::string("hello?")), toA);
    // Well formed, but its version is not the host's, so it passes the decoder and is dropped by
    // the version comparison.
    stranger.send_to(asio::buffer(EncodeDiscoveryRequest("999")), toA);

    std::vector<std::pair<std::string, std::string>> found;
    NetworkDiscovery client;
    client.onReceivedBroadcast = [&](const std::string& from, const std::string& data) { found.emplace_back(from, data); };
    client.settings.broadcastAddress = "127.0.0.1";
    ASSERT_TRUE(client.StartAsClient());
    for (auto* h : {&hostA, &hostB}) {
        // Each host has its own port, so the client sends one request to each from the same
        // socket.
        client.settings.broadcastPort = h->listenPort();
        ASSERT_TRUE(client.Broadcast());
    }
    // Ends as soon as both answers are in; the 2000 rounds of at least 1 ms bound the wait when
    // one is lost.
    for (int i = 0; i < 2000 && found.size() < 2; ++i) {
        hostA.Poll();
        hostB.Poll();
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Answers may arrive in either order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"127.0.0.1", "A"}, {"127.0.0.1", "B"}}));

    // With nothing to read, a blocking receive would hang the test; now it returns would_block.
    stranger.non_blocking(true);
    std::array<char, 64> buf{};
    asio::ip::udp::endpoint from;
    asio::error_code ec;
    stranger.receive_from(asio::buffer(buf), from, 0, ec);
    EXPECT_EQ(ec, asio::error::would_block) << "no answer to a stranger";
}

// A client is checked when it sends and a host when it starts, so StartAsClient succeeds here
// while StartAsServer fails on its default address.
TEST(NetworkDiscovery, TargetsOutsideLoopbackAreRefusedWhileTestsRun) {
    ::setenv("HALVORN_TEST", "1", 1);
    TestSupport::LogCapture log;
    NetworkDiscovery client;
    ASSERT_TRUE(client.StartAsClient());
    EXPECT_FALSE(client.Broadcast()) << "the default target is the LAN broadcast address";
    EXPECT_TRUE(log.Contains("may not send to 255.255.255.255"));
    NetworkDiscovery host;
    EXPECT_FALSE(host.StartAsServer());
}

TEST(NetworkDiscovery, DatagramsReadBack) {
    std::string text;
    EXPECT_TRUE(DecodeDiscoveryAnswer(EncodeDiscoveryAnswer("7777"), text));
    EXPECT_EQ(text, "7777");
    EXPECT_FALSE(DecodeDiscoveryAnswer(EncodeDiscoveryRequest("1"), text)) << "a request is not an answer";
    std::string cut = EncodeDiscoveryAnswer("7777");
    // The count still says 4 with only 3 bytes left, so the read fails. The added x below is
    // refused by the end check instead.
    cut.pop_back();
    EXPECT_FALSE(DecodeDiscoveryAnswer(cut, text));
    EXPECT_FALSE(DecodeDiscoveryAnswer(EncodeDiscoveryAnswer("7777") + "x", text));
}

}  // namespace
}  // namespace Engine::Net
