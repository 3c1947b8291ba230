// State of the prompts. Data only.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct ConsoleState {
  std::string PromptText;  // the line as typed at the last line prompt
  // The line prompt waiting for its answer ("" when none): whoever types
  // for the operator (a key script, a remote view) can see what is asked.
  std::string OpenPrompt;
  std::string OpenMenu;  // the same for a one-key menu
  double MenuTimeoutSeconds = 30;

  // Rows received lines repainted, drawn at the next frame (queued_rows).
  struct QueuedRow {
    int row = 0;
    int page = 0;
    int colour = 0;
    bool framed = false;
    std::string text;
  };
  std::vector<QueuedRow> QueuedRows;
  std::string StatusText;  // the status row's 80 cells as queued
  int StatusFrom = 0;      // columns queued, 0 none
  int StatusTo = 0;
  int StatusPage = 0;
  int StatusColour = 15;
  double FrameGap = 1.0 / 30;
  double LastFrameTime = -1;
};

}  // namespace tavro
