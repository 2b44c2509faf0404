// SPDX-License-Identifier: GPL-3.0-or-later
// The guard of one use of the link: the port claimed, and on every way out the reset line
// released and then the port, a second failure on the way out left unsaid.
#include "ringer/LinkSession.h"
#include "platform/PlatformError.h"
#include "platform/PortBus.h"
#include "ringer/TSPI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A port that notes its claims, releases and writes in one list, and fails its writes from
// the failAt-th on (counted from 0), or only that one.
class NotingPort : public platform::PortBackend {
public:
    NotingPort() { platform::InstallPortBackend(this); }
    ~NotingPort() override { platform::InstallPortBackend(nullptr); }

    uint8_t In(uint16_t) override { return 0; }
    void Out(uint16_t, uint8_t value) override {
        const int n = writes++;
        if (n == failAt || (n > failAt && failAt >= 0 && !once)) {
            events.push_back("failed");
            throw platform::PortError("write " + std::to_string(n));
        }
        events.push_back(value == 0xF7 ? "reset released" : "write");
    }
    void Claim() override {
        if (claimFails)
            throw platform::PortError("held elsewhere");
        events.push_back("claim");
    }
    void Release() noexcept override { events.push_back("release"); }

    std::vector<std::string> events;
    int writes = 0;
    int failAt = -1;
    bool once = false;
    bool claimFails = false;
};

using Events = std::vector<std::string>;

std::string MessageOf(const std::function<void()> &action) {
    try {
        action();
    } catch (const platform::PortError &error) {
        return error.what();
    }
    return "(no PortError)";
}

TEST(LinkSession, NormalEndReleasesTheResetLineThenThePort) {
    NotingPort port;
    TSPI spi(0x378, 0);
    {
        ringer::LinkSession link(spi);
        spi.SetReset(false);
        link.End();
    }
    EXPECT_EQ(port.events, (Events{"claim", "write", "reset released", "release"}));
}

TEST(LinkSession, EveryWayOutReleasesTheResetLineThenThePort) {
    struct Case {
        const char *name;
        int failAt;
        bool once;
        Events events;
        std::string error; // what the use's caller sees
    };
    const Case cases[] = {
        // The use itself ends with an error that is not the port's.
        {"use fails",
         -1,
         false,
         {"claim", "write", "write", "reset released", "release"},
         "(no PortError)"},
        // One port access fails; the release on the way out works.
        {"one access fails",
         1,
         true,
         {"claim", "write", "failed", "reset released", "release"},
         "write 1"},
        // The port is gone: the release fails too and is left unsaid; the first error stands.
        {"port gone", 1, false, {"claim", "write", "failed", "failed", "release"}, "write 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NotingPort port;
        port.failAt = c.failAt;
        port.once = c.once;
        TSPI spi(0x378, 0);
        bool otherError = false;
        const std::string error = MessageOf([&] {
            try {
                ringer::LinkSession link(spi);
                spi.SetReset(false);
                spi.SetReset(false);
                throw std::runtime_error("use");
            } catch (const std::runtime_error &e) {
                if (std::string(e.what()) != "use")
                    throw;
                otherError = true;
            }
        });
        EXPECT_EQ(port.events, c.events);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(otherError, c.failAt < 0);
    }
}

TEST(LinkSession, FailedEndThrowsAndTheWayOutStillTries) {
    NotingPort port;
    port.failAt = 0;
    port.once = true;
    TSPI spi(0x378, 0);
    EXPECT_EQ(MessageOf([&] {
                  ringer::LinkSession link(spi);
                  link.End();
              }),
              "write 0");
    EXPECT_EQ(port.events, (Events{"claim", "failed", "reset released", "release"}));
}

TEST(LinkSession, UnclaimedPortTouchesNothing) {
    NotingPort port;
    port.claimFails = true;
    TSPI spi(0x378, 0);
    EXPECT_EQ(MessageOf([&] { ringer::LinkSession link(spi); }), "held elsewhere");
    EXPECT_TRUE(port.events.empty());
}

} // namespace
