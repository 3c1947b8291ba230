// Queries: answering "?APRS?" and the directed "?APRS" messages, "?WX?",
// "Ping!" / "?CQ?", the queries the operator sends and the resource line.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Whether a query's circle holds this station. A payload longer than 19
// characters carries the circle (latitude, west-negative longitude, miles);
// otherwise it is centred here with radius 8192.
struct QueryCircle {
  double lat = 0, lon = 0, radius = 8192;
};
QueryCircle CircleOfQuery(const Station& st, const std::string& payload, bool spread);
bool InsideQueryCircle(const Station& st, const QueryCircle& circle);

// Answers a query. payload is the packet text after the header's ":":
// "?APRS?..." (spread set: the general query) or a message to this
// station ":CALL     :?APRSx arg" (spread clear). Returns true when the
// station answered (its circle held it). A query for messages sets
// messages_due to the time the pending ones are to go by (else -1), for
// the message sender to act on.
bool AnswerQuery(Station& st, const std::string& payload, const std::string& querier, bool spread,
                 double* messages_due = nullptr);

// Receive-side handlers: the packet being decoded is in st.rx.
bool AnswerGeneralQuery(Station& st, double* messages_due);
bool AnswerWxQuery(Station& st);
bool AnswerCqPing(Station& st);

// The packet of an operator's query by the first letter of the choice
// ("R" range, "A" all, "P", "M", "O", "S", "D", "T", "H" heard-other).
std::string OperatorQueryText(const Station& st, char choice, const std::string& station, double radius);
// XMT "Query": asks what and whom, and queues the packet.
void QueryCommand(Station& st);
// The own resource line: asked when ask is set, then sent as "DX de ".
void SendResourceLine(Station& st, bool ask);

}  // namespace tavro
