/*
 * Runs the APRS-IS link against a small server on loopback and checks login, line traffic,
 * reconnecting and the rules for sending. The link does its work when polled, so the tests call
 * BytesWaiting to let it connect, read or notice a timeout. Its timeouts follow the fake clock,
 * which moves only by Advance, while the bytes cross a real socket; hence the mix of Advance and
 * Eventually. The login line is the first thing the server side reads after accepting.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "platform/links/aprs_is_link.h"
#include "platform/serial.h"
#include "support/fake_platform.h"
#include "support/loopback.h"
#include "tavro_version.h"

namespace tavro {
namespace {

std::string Drain(SerialChannel& ch) { return ch.Read(ch.BytesWaiting()); }

std::string ReadUntil(SerialChannel& ch, const std::string& until) {
  std::string got;
  // A line can arrive in pieces, so they are gathered until the wanted text is seen. On a timeout
  // the part received is returned and shows up in the failed comparison.
  test::Eventually([&] {
    got += Drain(ch);
    return got.find(until) != std::string::npos;
  });
  return got;
}

class AprsIsTest : public ::testing::Test {
 protected:
  std::unique_ptr<AprsIsLink> Link(std::optional<std::string> passcode) {
    // The line break inside the filter must not split the login in two: the expected logins below
    // end in t/pEVIL on a single line.
    auto link = std::make_unique<AprsIsLink>(clock_, HostPort{"127.0.0.1", server_.port()},
                                             "r/38.9/-76.5/100 t/p\r\nEVIL", passcode);
    link->Open({});
    return link;
  }
  // Sets the call and path through the dialogue and enters converse mode;
  // the connection (and its login) follows.
  int LogIn(AprsIsLink& link, const std::string& expected_login) {
    link.Write("\x03MYCALL N0CALL-5\rUN APZtst VIA WIDE1-1\rK\r");
    // Throws away the replies to the commands, so later readings hold just server traffic, and
    // gives the link a turn to connect.
    Drain(link);
    int peer = server_.Accept();
    // ASSERT_GE cannot be used here, since GoogleTest allows its fatal checks only in functions
    // returning void.
    EXPECT_GE(peer, 0);
    EXPECT_EQ(test::ReceiveFrom(peer, 1000, 2000, "\r\n"), expected_login);
    return peer;
  }

  test::FakeClock clock_;
  test::LoopbackListener server_;
};

TEST_F(AprsIsTest, LogsInWithTheCallAndFilterAndCarriesLinesBothWays) {
  auto link = Link("12345");
  link->BytesWaiting();
  EXPECT_EQ(server_.Accept(50), -1);  // no call yet, no login
  EXPECT_NE(link->Describe().find("waiting for MYCALL"), std::string::npos);
  int peer = LogIn(*link, "user N0CALL-5 pass 12345 vers TAVRO " + std::string(kVersion) + " filter r/38.9/-76.5/100 t/pEVIL\r\n");

  test::SendTo(peer, "# aprsc 2.1.14\r\n# logresp N0CALL-5 verified, server T2TEST\r\n"
                     "W1AW>APRS,TCPIP*,qAC,T2TEST:>hello\r\nK1ABC>APRS,WIDE2-1,qAR,W1AW:!3859.11N/07629.20W-");
  // The two lines starting with # are the server's comments and are not passed on; the unfinished
  // K1ABC line is held back.
  EXPECT_EQ(ReadUntil(*link, "hello\r\n"), "W1AW>APRS,TCPIP*,qAC,T2TEST:>hello\r\n");
  test::SendTo(peer, "\n");  // the second line is complete only now
  EXPECT_EQ(ReadUntil(*link, "-\r\n"), "K1ABC>APRS,WIDE2-1,qAR,W1AW:!3859.11N/07629.20W-\r\n");
  test::SendTo(peer, "W1AW>APRS:>" + std::string(600, 'x') + "\r\nW1AW>APRS:>short\r\n");
  EXPECT_EQ(ReadUntil(*link, "short\r\n"), "W1AW>APRS:>short\r\n");  // an overlong line is dropped whole

  link->Write("!3859.11N/07629.20W-TAVRO\r");
  // The link adds the call, the destination in capitals and the path in front of the converse
  // line, and ends it with CR LF.
  EXPECT_EQ(test::ReceiveFrom(peer, 1000, 2000, "\r\n"), "N0CALL-5>APZTST,WIDE1-1:!3859.11N/07629.20W-TAVRO\r\n");
  // The description may be shown to the user, so the passcode must not appear in it.
  EXPECT_EQ(link->Describe().find("12345"), std::string::npos);
  EXPECT_TRUE(link->GetModemStatus().dsr);
  close(peer);
}

TEST_F(AprsIsTest, ReconnectsAfterTheServerDrops) {
  auto link = Link("12345");
  int peer = LogIn(*link, "user N0CALL-5 pass 12345 vers TAVRO " + std::string(kVersion) + " filter r/38.9/-76.5/100 t/pEVIL\r\n");
  close(peer);
  EXPECT_TRUE(test::Eventually([&] {
    link->BytesWaiting();
    return link->Describe().find("down") != std::string::npos;
  }));
  // The fake clock has not moved since the drop, so the retry is not yet due; one second later it
  // is.
  EXPECT_EQ(server_.Accept(50), -1);
  clock_.Advance(1);
  link->BytesWaiting();
  peer = server_.Accept();
  ASSERT_GE(peer, 0);
  EXPECT_EQ(test::ReceiveFrom(peer, 1000, 2000, "\r\n"),
            "user N0CALL-5 pass 12345 vers TAVRO " + std::string(kVersion) + " filter r/38.9/-76.5/100 t/pEVIL\r\n");
  // A server that says nothing for too long is given up on.
  clock_.Advance(AprsIsLink::kSilenceLimit + 1);
  link->BytesWaiting();
  EXPECT_NE(link->Describe().find("server silent"), std::string::npos);
  close(peer);
}

// Bytes that never end a line do not keep a link up; the server's comment
// lines do. The link given up on is tried again with the back-off.
TEST_F(AprsIsTest, ATricklingServerIsGivenUpOnAndACommentingOneIsNot) {
  auto link = Link("12345");
  const std::string login = "user N0CALL-5 pass 12345 vers TAVRO " + std::string(kVersion) + " filter r/38.9/-76.5/100 t/pEVIL\r\n";
  int peer = LogIn(*link, login);
  for (int i = 0; i < 6; ++i) {  // a comment every 20 s for two minutes
    test::SendTo(peer, "# aprsc 2.1.14 keepalive\r\n");
    ASSERT_TRUE(test::Eventually([&] { return link->BytesWaiting() == 0 && link->Describe().find("(connected") != std::string::npos; }));
    clock_.Advance(20);
  }
  link->BytesWaiting();
  EXPECT_EQ(link->Describe().find("silent"), std::string::npos) << link->Describe();
  // The loop ends at the first report of silence, or once the limit and a little more has passed,
  // so a link that wrongly stays up fails the check below instead of looping forever.
  for (int i = 0; i * 5 <= AprsIsLink::kSilenceLimit + 5 && link->Describe().find("silent") == std::string::npos; ++i) {
    test::SendTo(peer, "x");
    // Real time for the byte to cross the socket, which the fake clock cannot give.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    link->BytesWaiting();
    clock_.Advance(5);
    // Polled again after the clock has moved, so the link can compare the new time with its limit.
    link->BytesWaiting();
  }
  EXPECT_NE(link->Describe().find("server silent"), std::string::npos) << link->Describe();
  close(peer);
  clock_.Advance(1);
  link->BytesWaiting();
  peer = server_.Accept();
  ASSERT_GE(peer, 0);
  EXPECT_EQ(test::ReceiveFrom(peer, 1000, 2000, "\r\n"), login);
  close(peer);
}

TEST_F(AprsIsTest, WithoutAValidPasscodeNothingIsSent) {
  // None of these can be a passcode: -1 is the receive-only login, abc is no number, and 99999
  // does not fit the 15 bits of an APRS-IS passcode. All three log in as -1.
  for (std::optional<std::string> pass : {std::optional<std::string>("-1"), std::optional<std::string>("abc"),
                                          std::optional<std::string>("99999")}) {
    auto link = Link(pass);
    int peer = LogIn(*link, "user N0CALL-5 pass -1 vers TAVRO " + std::string(kVersion) + " filter r/38.9/-76.5/100 t/pEVIL\r\n");
    EXPECT_FALSE(link->CanSend());
    EXPECT_NE(link->Describe().find("receive only"), std::string::npos);
    link->Write(">not sent\r");
    EXPECT_EQ(test::ReceiveFrom(peer, 1, 100), "") << *pass;
    close(peer);
  }
  // The server's word counts too.
  auto link = Link("12345");
  int peer = LogIn(*link, "user N0CALL-5 pass 12345 vers TAVRO " + std::string(kVersion) + " filter r/38.9/-76.5/100 t/pEVIL\r\n");
  test::SendTo(peer, "# logresp N0CALL-5 unverified, server T2TEST\r\n");
  // The passcode was well formed, so it is the server's "unverified" that stops sending. The link
  // learns of it only when polled.
  EXPECT_TRUE(test::Eventually([&] { link->BytesWaiting(); return !link->CanSend(); }));
  close(peer);
}

TEST_F(AprsIsTest, PasscodeFromTheEnvironmentAndAFactoryUri) {
  setenv("TAVRO_APRSIS_PASSCODE", "23456", 1);
  auto link = MakeSerialChannel("aprs-is://127.0.0.1:" + std::to_string(server_.port()) + "?filter=m/50", clock_);
  // Removed before the link is opened: the passcode must have been taken when the channel was
  // made, and later tests do not inherit it.
  unsetenv("TAVRO_APRSIS_PASSCODE");
  link->Open({});
  // The call alone is enough for a login; no path is set and converse mode is not entered. The
  // link therefore still takes commands, and the second MYCALL needs no Ctrl-C.
  link->Write("\x03MYCALL N0CALL\r");
  link->BytesWaiting();
  int peer = server_.Accept();
  ASSERT_GE(peer, 0);
  EXPECT_EQ(test::ReceiveFrom(peer, 1000, 2000, "\r\n"), "user N0CALL pass 23456 vers TAVRO " + std::string(kVersion) + " filter m/50\r\n");
  EXPECT_EQ(link->Describe().find("23456"), std::string::npos);
  // A new call means a new login.
  link->Write("MYCALL N0CALL-1\r");
  link->BytesWaiting();
  int again = server_.Accept();
  ASSERT_GE(again, 0);
  EXPECT_EQ(test::ReceiveFrom(again, 1000, 2000, "\r\n"), "user N0CALL-1 pass 23456 vers TAVRO " + std::string(kVersion) + " filter m/50\r\n");
  close(peer);
  close(again);
}

}  // namespace
}  // namespace tavro
