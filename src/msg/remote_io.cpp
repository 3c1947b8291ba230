/*
 * Decides whether a message may work the parallel port and then does so. ApplyRemoteIo takes the
 * command from the line and checks first the sender, then the station heard, against the
 * operator's list. A refusal leaves the port untouched, stores a notice in st.msg and redraws the
 * messages window. The list is cached in st.msg, filled on first use or by SetRemoteIoCalls.
 */
#include "msg/remote_io.h"

#include <algorithm>

#include "core/station.h"
#include "core/text.h"
#include "msg/messages_window.h"
#include "msg/msg_state.h"
#include "platform/error.h"

namespace tavro {

namespace {

bool IsCommand(const std::string& word) { return word == "SET " || word == "OFF " || word == "READ"; }

std::string Refusal(const std::string& word, std::string_view sender) {
  return " Remote I/O " + RTrim(word) + " from " + RTrim(sender) + " NOT applied: caller not listed in IOCALLS.TXT ";
}

std::string RelayRefusal(const std::string& word, std::string_view sender, std::string_view heard) {
  return " Remote I/O " + RTrim(word) + " from " + RTrim(sender) + " NOT applied: relayed by " + RTrim(heard) + " ";
}

void Refuse(Station& st, std::string notice) {
  st.msg.RemoteIoNotice = std::move(notice);
  RefreshMessagesWindow(st);
}

}  // namespace

bool RemoteIoAllowed(std::string_view calls, std::string_view sender) { return InCommaList(calls, sender); }

const std::string& RemoteIoCalls(Station& st) {
  MsgState& m = st.msg;
  if (m.RemoteIoCallsLoaded || !st.platform.files) return m.RemoteIoCalls;
  // Set before the read, so a missing or unreadable file is not tried again on later calls.
  m.RemoteIoCallsLoaded = -1;
  try {
    if (st.platform.files->Exists(kRemoteIoCallsFile))
      m.RemoteIoCalls = Trim(Left(st.platform.files->Read(kRemoteIoCallsFile), 200));
  } catch (const PlatformError&) {
    m.RemoteIoCalls.clear();
  }
  // Just the first line of the file counts; this also drops the newline that SetRemoteIoCalls
  // writes.
  const size_t eol = m.RemoteIoCalls.find_first_of("\r\n");
  if (eol != std::string::npos) m.RemoteIoCalls.resize(eol);
  return m.RemoteIoCalls;
}

void SetRemoteIoCalls(Station& st, const std::string& calls) {
  st.msg.RemoteIoCalls = Trim(calls);
  st.msg.RemoteIoCallsLoaded = -1;
  if (st.platform.files) st.platform.files->Write(kRemoteIoCallsFile, st.msg.RemoteIoCalls + "\n");
}

std::string ApplyRemoteIo(Station& st, std::string_view line, int s, std::string_view sender,
                          std::string_view heard, const std::string& ack_text) {
  const std::string word = UCase(Mid(line, s + 11, 4));
  ParallelPort* port = st.platform.parallel;
  // Ordinary message text leaves here, before the list is consulted, so it raises no refusal
  // notice.
  if (!IsCommand(word) || !port) return ack_text;
  const std::string& calls = RemoteIoCalls(st);
  if (!RemoteIoAllowed(calls, sender)) {
    Refuse(st, Refusal(word, sender));
    return ack_text;
  }
  if (!RemoteIoAllowed(calls, heard)) {
    Refuse(st, RelayRefusal(word, sender, heard));
    return ack_text;
  }
  // The number follows the four command characters directly; "SET 300" is held to 255.
  const int v = std::clamp(IVal(Mid(line, s + 15)), 0, 255);
  const int reg = port->Value();
  st.msg.RemoteIoNotice.clear();
  // SET turns on the bits of v and OFF turns them off, leaving the others: with the register at 5,
  // "SET 2" writes 7 and "OFF 4" writes 1.
  if (word == "SET ") port->Write(static_cast<uint8_t>(reg | v));
  if (word == "OFF ") port->Write(static_cast<uint8_t>(reg & (255 - v)));
  if (word == "READ") return ":I/O =" + Str(reg);
  return ack_text;
}

}  // namespace tavro
