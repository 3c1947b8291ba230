// Message packets heard: the addressee tests, storing and acknowledging
// messages to this station, acknowledgements of its own lines, groups,
// bulletins and other stations' traffic.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// The fields of a message packet whose leading ":" is at position s.
struct MessageFields {
  std::string addressee;  // upper case, up to its first blank (at most 9)
  int base_length = 0;    // characters of the addressee before its SSID
  std::string number;     // after a "{" in the last 6 characters; "" none
  std::string reply_id;   // the two characters after a closing "}"; "" none
  int brace = 0;          // position of that "{", 0 none
  std::string key;        // sender (9) + ":" + text + "{" + number ("}")
  bool exact = false;     // to the own callsign
  bool base = false;      // to the own base callsign (any SSID)
};

// The fields; own_call is the own station's first 9 characters.
MessageFields ParseMessage(std::string_view line, int s, std::string_view sender, std::string_view own_call);

// Entry point for a message payload of the line being decoded (st.rx):
// always takes the packet.
bool DecodeMessage(Station& st);
// s: position of the payload's leading ":" (or of the header's ":" when
// the payload starts with the addressee); sender padded to 9.
void HandleMessagePacket(Station& st, std::string_view line, int s, std::string_view sender);

// Stores a message (once; duplicates are counted) and returns the
// acknowledgement text to send: ":ack" + number, or ":rej" + number when
// the page is full.
std::string StoreReceivedMessage(Station& st, std::string_view line, const std::string& key,
                                 const std::string& number, const std::string& reply_id,
                                 std::string_view sender);

// Sends the answers held for messages stored by the last packet; the
// station calls it once they are on disk.
void SendHeldAnswers(Station& st);

// Marks the first waiting line to sender that ends in id "*" + kind + "* "
// and sends the next line queued for that station at once.
void ProcessAck(Station& st, std::string_view sender, const std::string& id, const std::string& kind);

}  // namespace tavro
