/*
 * Exercises the serial channels behind one interface: a replayed log, a TCP connection and a
 * terminal device, mostly made from a port name by MakeSerialChannel. Replay tests move a fake
 * clock by hand, so due times are exact and nothing sleeps. TCP and terminal tests use a loopback
 * listener and a pseudo-terminal, and poll with Eventually where bytes or a close take time to
 * arrive. A bad name or missing device still yields a channel object; the failure comes from Open,
 * as a PlatformError.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/error.h"
#include "platform/posix/replay_channel.h"
#include "platform/posix/tcp_channel.h"
#include "platform/posix/tty_channel.h"
#include "platform/posix/uri.h"
#include "platform/serial.h"
#include "support/fake_platform.h"
#include "support/loopback.h"

namespace tavro {
namespace {

// Gives 0 when Open succeeds, else the error code, so that both outcomes can be compared in one
// expression.
int OpenCode(SerialChannel& ch, SerialSettings s = {}) {
  try {
    ch.Open(s);
  } catch (const PlatformError& e) {
    return e.code();
  }
  return 0;
}

std::string ReadAll(SerialChannel& ch) { return ch.Read(ch.BytesWaiting()); }

TEST(ReplayChannel, DeliversLinesWhenDueBySpeedAndLoops) {
  std::string path = testing::TempDir() + "tavro_replay.txt";
  // Lines with a number and a tab are timed, the others are plain. The \r before the second line
  // end and the blank line must leave no trace in the output.
  std::ofstream(path) << "0\tN0A>APRS:first\n2.5\tN0B>APRS:second\r\n\nN0C>APRS:third\n1\tN0D>APRS:late\n";
  test::FakeClock clock;
  ReplayChannel replay(clock, path, 2, true);
  replay.Open({});
  EXPECT_EQ(ReadAll(replay), "N0A>APRS:first\r\n");
  // The second line is due at 2.5 s, and at speed 2 that is 1.25 s of real time.
  EXPECT_DOUBLE_EQ(replay.SecondsUntilData(), 1.25);
  clock.Advance(1.2);
  EXPECT_EQ(replay.BytesWaiting(), 0);
  clock.Advance(0.05);
  EXPECT_EQ(ReadAll(replay), "N0B>APRS:second\r\n");
  clock.Advance(0.5);  // plain line: 1 s after the one before, halved
  // The third line is due at 2.5 + 1 = 3.5 s, or 1.75 s at speed 2, which the clock has now
  // reached. The fourth says 1 s, which is already past, so it comes with it.
  EXPECT_EQ(ReadAll(replay), "N0C>APRS:third\r\nN0D>APRS:late\r\n");
  // The last line was at 3.5 s, so the next pass starts at 4.5 s, or 2.25 s at speed 2; the clock
  // stands at 1.75.
  EXPECT_DOUBLE_EQ(replay.SecondsUntilData(), 0.5);  // next pass 1 s after the last line
  clock.Advance(0.5);
  EXPECT_EQ(ReadAll(replay), "N0A>APRS:first\r\n");
  replay.Write("\x03MYCALL N0CALL\r");
  EXPECT_EQ(replay.written(), "\x03MYCALL N0CALL\r");
  // A replay has no descriptor to poll, and -1 says so.
  EXPECT_EQ(replay.WaitFd(), -1);
}

TEST(ReplayChannel, EndsWithoutLoopAndFailsOnAMissingFile) {
  std::string path = testing::TempDir() + "tavro_replay_once.txt";
  std::ofstream(path) << "A\nB\n";
  test::FakeClock clock;
  ReplayChannel once(clock, path, 1, false);
  once.Open({});
  clock.Advance(3600);
  EXPECT_EQ(ReadAll(once), "A\r\nB\r\n");
  // A negative time means that nothing more will come.
  EXPECT_LT(once.SecondsUntilData(), 0);
  ReplayChannel missing(clock, "/nonexistent/replay.txt", 1, false);
  EXPECT_EQ(OpenCode(missing), errc::kDeviceIo);
  EXPECT_FALSE(missing.IsOpen());
}

TEST(ReplayChannel, ParsesTimesAndPlainLines) {
  auto e = ReplayChannel::ParseReplay("5\tA\nB\nx5\tC\n3\tD\n\t\n1.5.2\tE\n");
  // Six lines give five entries, because the line holding just a tab is dropped.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].text, "A");
  EXPECT_DOUBLE_EQ(e[0].due_s, 5);
  // Plain lines follow one second after the entry before: 5 + 1 = 6, and the next one 7.
  EXPECT_DOUBLE_EQ(e[1].due_s, 6);
  EXPECT_EQ(e[2].text, "x5\tC");  // not a time: the whole line is text
  EXPECT_DOUBLE_EQ(e[2].due_s, 7);
  EXPECT_DOUBLE_EQ(e[3].due_s, 7);  // earlier than the line before
  EXPECT_EQ(e[4].text, "1.5.2\tE");
}

// A device or FIFO named as a replay log is refused at once, with its name;
// it is never read (/dev/zero would fill memory) nor waited on.
TEST(ReplayChannel, OnlyRegularFilesAreReplayed) {
  // mkfifo fails on a name that exists, so the process id keeps parallel runs apart.
  const std::string fifo = testing::TempDir() + "tavro_replay_fifo." + std::to_string(getpid());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  test::FakeClock clock;
  for (const std::string& path : {std::string("/dev/zero"), fifo, std::string("/tmp")}) {
    ReplayChannel replay(clock, path, 1, true);
    try {
      replay.Open({});
      ADD_FAILURE() << path << " was opened";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), errc::kDeviceIo);
      EXPECT_NE(std::string(e.what()).find(path + " is not a regular file"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(replay.IsOpen());
    // The reason stays in the description after Open has thrown, for whoever shows the port's
    // state later.
    EXPECT_EQ(replay.Describe(), "replay:" + path + " (" + path + " is not a regular file)");
  }
  std::remove(fifo.c_str());
}

// However long the file or a line in it, the channel holds a bounded part.
TEST(ReplayChannel, ReadsALongFileAsABoundedStream) {
  const std::string path = testing::TempDir() + "tavro_replay_long." + std::to_string(getpid());
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string(3 << 20, 'x') << "\n";  // one line of 3 MiB
    out << std::string(2 << 20, '\n');          // then 2 MiB of blank lines
    for (int i = 0; i < 20000; ++i) out << "N0A>APRS:line " << i << "\n";
  }
  test::FakeClock clock;
  ReplayChannel replay(clock, path, 1000, false);
  replay.Open({});
  std::string all;
  size_t most = 0;
  // At speed 1000 each half second of clock covers 500 s of log, or about 500 plain lines, so
  // 20000 lines need some 40 steps. The step limit turns a replay that never ends into a failure.
  for (int step = 0; step < 100000 && replay.SecondsUntilData() >= 0; ++step) {
    clock.Advance(0.5);
    const int waiting = replay.BytesWaiting();
    most = std::max(most, static_cast<size_t>(waiting));
    all += replay.Read(waiting);
  }
  // The first line end sits exactly at kMaxLine: the rest of the 3 MiB line is thrown away and not
  // delivered as further lines.
  EXPECT_EQ(all.find("\r\n"), ReplayChannel::kMaxLine);  // the long line, cut
  // The one long line and the 20000 short ones; the blank lines add nothing.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 20001);
  // The last line is 19 characters long, and CR LF makes 21.
  EXPECT_EQ(all.substr(all.size() - 21), "N0A>APRS:line 19999\r\n");
  // What waits at any step stays within 64 KiB plus one line of full length and its CR LF.
  EXPECT_LE(most, (1u << 16) + ReplayChannel::kMaxLine + 2);
  std::remove(path.c_str());
}

// Looping at the fastest speed, reading what waits ends while the clock
// stands: at most one new pass begins for each moment.
TEST(ReplayChannel, AFastLoopNeverFloodsAStandingClock) {
  const std::string path = testing::TempDir() + "tavro_replay_fast." + std::to_string(getpid());
  std::ofstream(path) << "0\tN0A>APRS:a\n0\tN0B>APRS:b\n";
  test::FakeClock clock;
  ReplayChannel replay(clock, path, ReplayChannel::kMaxSpeed, true);
  replay.Open({});
  // The clock is not moved in this loop. The cap of 1000 reads makes an endless flood fail the
  // check below instead of hanging the test.
  int reads = 0;
  while (replay.BytesWaiting() > 0 && reads < 1000) replay.Read(replay.BytesWaiting()), ++reads;
  EXPECT_LE(reads, 3);
  std::remove(path.c_str());
}

TEST(ReplayChannel, SpeedMustBeAUsableNumber) {
  test::FakeClock clock;
  // 1001 and 0.0001 lie just outside the range whose ends, 1000 and 0.001, are accepted below.
  // "2x" shows that the whole text must be a number.
  for (const char* speed : {"inf", "1e308", "nan", "0", "-1", "abc", "", "2x", "1001", "0.0001"}) {
    auto ch = MakeSerialChannel(std::string("replay:/tmp/x.log?speed=") + speed, clock);
    EXPECT_EQ(OpenCode(*ch), errc::kDeviceIo) << speed;
    EXPECT_NE(ch->Describe().find("replay speed must be a number from 0.001 to 1000"), std::string::npos) << speed;
  }
  // These are judged by the description alone, since the log file they name need not exist.
  for (const char* speed : {"2", "0.5", "1000", "0.001"}) {
    auto ch = MakeSerialChannel(std::string("replay:/tmp/x.log?speed=") + speed, clock);
    EXPECT_EQ(ch->Describe().find("speed must"), std::string::npos) << speed;
  }
}

// Only the TNC's own channels carry its connect notices.
TEST(PortUris, ConnectNoticesOnlyFromTncChannels) {
  test::FakeClock clock;
  struct Case {
    const char* uri;
    bool notices;
  } cases[] = {{"/dev/ttyUSB0", true},          {"tcp://127.0.0.1:1", true},
               {"kiss-tcp://127.0.0.1:1", false}, {"kiss:/dev/ttyACM0?baud=9600", false},
               {"aprs-is://127.0.0.1:1", false},  {"replay:/tmp/x.log", false}};
  // Nothing is opened, so neither the devices nor the servers have to be there.
  for (const Case& c : cases) EXPECT_EQ(MakeSerialChannel(c.uri, clock)->CarriesConnectNotices(), c.notices) << c.uri;
}

TEST(TcpChannel, CarriesBytesBothWaysAndReconnectsOnOpen) {
  test::LoopbackListener server;
  auto ch = MakeSerialChannel("tcp://127.0.0.1:" + std::to_string(server.port()));
  ch->Open({});
  ch->Write("early");  // queued while connecting
  int peer = server.Accept();
  ASSERT_GE(peer, 0);
  EXPECT_TRUE(test::Eventually([&] { return ch->GetModemStatus().dsr; }));
  EXPECT_EQ(test::ReceiveFrom(peer, 5), "early");
  ASSERT_EQ(write(peer, "N0CALL>APRS:hi\r", 15), 15);
  // BytesWaiting moves what has arrived from the socket into the channel's own buffer, which is
  // why the poll below finds the socket quiet.
  EXPECT_TRUE(test::Eventually([&] { return ch->BytesWaiting() == 15; }));
  pollfd p{ch->WaitFd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0);  // buffered bytes do not wake the host
  EXPECT_EQ(ch->Read(6), "N0CALL");
  // Asking for more than there is gives what is left, here 9 of the 15 bytes, without waiting.
  EXPECT_EQ(ch->Read(100), ">APRS:hi\r");
  close(peer);
  // BytesWaiting is called first so that the channel looks at its socket and can notice the close.
  EXPECT_TRUE(test::Eventually([&] { ch->BytesWaiting(); return !ch->IsOpen(); }));
  EXPECT_FALSE(ch->GetModemStatus().dsr);
  EXPECT_NE(ch->Describe().find("closed"), std::string::npos);
  EXPECT_THROW(ch->Write("x"), PlatformError);

  // The same object is opened again after the loss, and the listener accepts it as a second
  // connection.
  ch->Open({});
  peer = server.Accept();
  ASSERT_GE(peer, 0);
  ch->Write("again");
  EXPECT_EQ(test::ReceiveFrom(peer, 5), "again");
  close(peer);
}

TEST(PortUris, HostPortAndQueryParts) {
  HostPort hp;
  ASSERT_TRUE(ParseHostPort("[::1]:8001", hp));
  EXPECT_EQ(hp.host, "::1");
  EXPECT_EQ(HostPortText(hp), "[::1]:8001");
  ASSERT_TRUE(ParseHostPort("rotate.aprs2.net:14580", hp));
  EXPECT_EQ(HostPortText(hp), "rotate.aprs2.net:14580");
  // No port, an empty one, one that is no number, no host, one past the highest port 65535, no
  // colon after the bracket, and a bracket left open.
  for (const char* bad : {"host", "host:", "host:x1", ":1", "host:65536", "[::1]8001", "[::1"}) {
    EXPECT_FALSE(ParseHostPort(bad, hp)) << bad;
  }
  UriParts parts = SplitQuery("/dev/ttyACM0?baud=9600&filter=r/38/-76/50+t/p%0D%0Ax&flag");
  EXPECT_EQ(parts.body, "/dev/ttyACM0");
  EXPECT_EQ(parts.query["baud"], "9600");
  // "+" becomes a space and %0D%0A becomes CR LF, so a decoded value can hold line ends;
  // WithoutControls takes them out again.
  EXPECT_EQ(parts.query["filter"], "r/38/-76/50 t/p\r\nx");
  EXPECT_EQ(WithoutControls(parts.query["filter"]), "r/38/-76/50 t/px");
  // A part without "=" still counts as present.
  EXPECT_TRUE(parts.query.count("flag"));
}

// A peer that vanishes without a word (a KISS TNC on a quiet channel sends
// nothing) is found by the kernel's probes: on after 60 s of quiet.
TEST(TcpChannel, AQuietConnectionIsProbed) {
  test::LoopbackListener server;
  auto ch = MakeSerialChannel("tcp://127.0.0.1:" + std::to_string(server.port()));
  ch->Open({});
  const int peer = server.Accept();
  ASSERT_GE(peer, 0);
  int on = 0, idle = 0;
  // getsockopt writes the length back into size; both options are ints, so it can serve twice.
  socklen_t size = sizeof on;
  ASSERT_EQ(getsockopt(ch->WaitFd(), SOL_SOCKET, SO_KEEPALIVE, &on, &size), 0);
  ASSERT_EQ(getsockopt(ch->WaitFd(), IPPROTO_TCP, TCP_KEEPIDLE, &idle, &size), 0);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(idle, 60);
  close(peer);
}

TEST(TcpChannel, RefusedOrUnknownPeersFail) {
  int port = 0;
  {
    test::LoopbackListener gone;
    // The listener ends with this block, and its port is then one where nobody should be
    // answering.
    port = gone.port();
  }
  auto refused = MakeSerialChannel("tcp://127.0.0.1:" + std::to_string(port));
  int code = OpenCode(*refused);
  // A connection made without waiting may be refused during Open or only afterwards, and either is
  // accepted.
  if (code == 0) {
    EXPECT_TRUE(test::Eventually([&] { refused->BytesWaiting(); return !refused->IsOpen(); }));
  } else {
    EXPECT_EQ(code, errc::kDeviceIo);
  }
  // No port, port 0, no host, a name under the reserved .invalid domain, and texts that are no
  // known kind of port.
  for (const char* uri : {"tcp://127.0.0.1", "tcp://127.0.0.1:0", "tcp://:80", "tcp://host.invalid:99",
                          "com1", "", "ftp://x"}) {
    auto ch = MakeSerialChannel(uri);
    EXPECT_EQ(OpenCode(*ch), errc::kDeviceIo) << uri;
    EXPECT_FALSE(ch->IsOpen()) << uri;
  }
}

TEST(TtyChannel, RawBytesThroughAPseudoTerminal) {
  int master = -1, slave = -1;
  char name[128];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  auto ch = MakeSerialChannel(name);
  SerialSettings s;
  s.baud = 4800;
  ch->Open(s);
  // The slave descriptor refers to the same terminal the channel opened by name, so it shows the
  // settings the channel made.
  termios tio{};
  tcgetattr(slave, &tio);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B4800));
  // With line mode on, bytes would wait for a line end; with echo on, the master would get its own
  // bytes back.
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  // CR, LF and 0x03 are bytes a terminal in its usual mode translates or takes as an interrupt;
  // all 11 must come through as sent.
  ASSERT_EQ(write(master, "$GPGGA,1\r\n\x03", 11), 11);
  EXPECT_TRUE(test::Eventually([&] { return ch->BytesWaiting() == 11; }));
  EXPECT_EQ(ch->Read(64), "$GPGGA,1\r\n\x03");
  ch->Write("\x03MYCALL N0CALL\r");
  EXPECT_EQ(test::ReceiveFrom(master, 15), "\x03MYCALL N0CALL\r");
  ch->SetModemControl(true, false);  // a pty has no modem lines: quietly nothing
  EXPECT_FALSE(ch->GetModemStatus().ri);
  EXPECT_EQ(ch->Describe(), name);

  SerialSettings odd;
  // Not one of the standard line speeds, so Open refuses it and does not pick a near one.
  odd.baud = 1234;
  EXPECT_EQ(OpenCode(*ch, odd), errc::kDeviceIo);
  close(master);
  close(slave);
  auto missing = MakeSerialChannel("/dev/tavro-no-such-port");
  EXPECT_EQ(OpenCode(*missing), errc::kDeviceIo);
  // This device opens without trouble but is no terminal, so Open has to check for that.
  auto not_tty = MakeSerialChannel("/dev/null");
  EXPECT_EQ(OpenCode(*not_tty), errc::kDeviceIo);
}

}  // namespace
}  // namespace tavro
