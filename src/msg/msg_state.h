// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

#include <string>
#include <vector>

namespace tavro {

// The message table (entries 1..40 in use), the retry schedule of the
// outgoing lines, the last acknowledgement and the bulletin board.
struct MsgState {
  static constexpr int kEntries = 41;

  // Messages to the operator, oldest first: sender (9) + ":" + text + "{"
  // + number as received ("}" kept for the reply-ack form).
  std::vector<std::string> ReceivedMessages = std::vector<std::string>(kEntries);
  int ReceivedCount = 0;
  std::vector<int> ReceivedDupes = std::vector<int>(kEntries, 0);

  // The operator's lines: prefix (3) + addressee (9) + ":" + text + "{nn}";
  // "*ACK* " in columns 13-18 once acknowledged.
  std::vector<std::string> OutgoingLines = std::vector<std::string>(kEntries);
  int OutgoingCount = 0;
  std::vector<double> MessageNextTime = std::vector<double>(kEntries, 0);
  std::vector<double> MessageInterval = std::vector<double>(kEntries, 8);
  int MessageNumber = 10;  // the next number, 10..99
  // Messages stored (received or composed) since the start, so the station
  // can keep each on disk as soon as it is there.
  long MessagesStored = 0;

  // Sender and message-number start of the last message stored: appended
  // to the next line to that sender (reply-ack).
  std::string LastPeer;
  std::string LastPeerMsgId;

  // Packets answering messages just stored (the ack, an auto-answer), held
  // until the station has the messages on disk.
  std::vector<std::string> HeldAnswers;

  // The last acknowledgement sent and its repeat counter (0 idle).
  std::string LastAckText;
  int LastAckCounter = 0;

  // Earliest next retry and whether any line waits, for the status box.
  double NextMessageTime = 0;
  int MessagesPending = 0;
  int NewBulletinFlag = 0;
  int NewMessageFlag = 0;

  // Bulletins heard and own: rows 1..40 sorted, row 41 scratch; each a
  // 12-character key (sender + ">" + id) + ":" + the text.
  std::vector<std::string> BulletinLines = std::vector<std::string>(kEntries + 1, std::string(86, ' '));
  int BulletinCount = 0;
  double LastQstAlertTime = -100;

  // Telemetry page: which variant shows (0 normal, 2 satellite), the call
  // endings of the satellite's two transmitter sides, and its last report
  // per side (call, columns 11-22 and 44-58).
  int TelemetryVariant = 0;
  std::string SatelliteSuffixA = "QVSAT-1";
  std::string SatelliteSuffixB = "QVSAT-2";
  std::string SatelliteRecord[2];

  // Callsigns (comma-separated) whose remote I/O commands are applied;
  // empty: none are. Kept in the working directory (RemoteIoCallsFile).
  std::string RemoteIoCalls;
  int RemoteIoCallsLoaded = 0;
  int WindowHelpShown = 0;  // the help text fills the rows above the window
  // What became of the last remote I/O command, shown on the messages page.
  std::string RemoteIoNotice;
};

}  // namespace tavro
