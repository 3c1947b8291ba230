// The port set-up dialog, the "Rates" questions and opening the ports.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Two ports conflict when they are the same or share an interrupt line
// (COM1 with COM3, COM2 with COM4).
bool PortsConflict(int tnc_port, int device_port);
// The dialog of SETUP "Ports" and the first-time set-up; OpenPorts follows.
void PortSetupDialog(Station& st);
// The refresh and transmit rates of an attached device.
void RatesQuestions(Station& st);
// Opens the TNC and device channels and initialises the TNC. A port that
// cannot be opened is told on the status row and tried again later.
void OpenPorts(Station& st);
// Which port could not be opened, why, and when it is tried again, on the
// status row.
void TellOpenFailure(Station& st, int n);
// Tries again the ports whose open failed, when their back-off is over; a
// TNC port that opens is initialised.
void RetryFailedPorts(Station& st);

}  // namespace tavro
