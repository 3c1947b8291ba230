// Rows a received line repaints, held until the frame's paint: on a busy
// channel each row is drawn once a frame, with what the last line left.
// A gap of 0 paints at once (as line-by-line painting did).
#pragma once

#include <string_view>

namespace tavro {

struct Station;

// The status row's text from col on; past column 2 the row is cleared
// first, as the echo of a line clears it.
void QueueStatusText(Station& st, int col, std::string_view text, int colour);
// The same drawn at once (a notice that is not a line's), over what is
// queued for the row as if that had been drawn first.
void ShowStatusText(Station& st, int col, std::string_view text, int colour);
// A framed row (the line notice above the status row).
void QueueFramedRow(Station& st, int row, std::string_view text, int colour);
// A plain text row from column 1 (a row of a list page).
void QueueTextRow(Station& st, int row, std::string_view text, int colour);

bool RowsQueued(const Station& st);
// Paints what is queued, each row on the page it was queued for; the
// status text only while the map still holds the bottom rows.
void PaintQueuedRows(Station& st);
// The frame's paint: once the gap since the last one has passed.
bool FrameDue(const Station& st);
// Seconds until the next frame may paint (0 when due, -1 nothing queued).
double SecondsUntilFrame(const Station& st);

// A row drawn whole from elsewhere: its queued paint would only be
// covered, so it is dropped.
void DropQueuedRow(Station& st, int row);

}  // namespace tavro
