/*
 * Turns text into Morse and alert kinds into tone patterns, both as lists of frequency and length
 * steps played as one cue. SendCw looks up each character with MorseCode and has AddCharacter and
 * AddWordGap append the steps, while Beep takes most of its patterns from a table. Lengths are in
 * ticks of 1/18.2 s. Both do nothing while the station dozes or has no speaker.
 */
#include "core/cw.h"

#include <cctype>

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"

namespace tavro {

namespace {

constexpr double kToneHz = 800;
constexpr double kSilenceHz = 20000;  // inaudible: a pause of the same length

struct MorseEntry {
  char ch;
  const char* code;
};

constexpr MorseEntry kMorse[] = {
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},
    {'F', "..-."},   {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},
    {'K', "-.-"},    {'L', ".-.."},   {'M', "--"},     {'N', "-."},     {'O', "---"},
    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},    {'S', "..."},    {'T', "-"},
    {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},   {'Y', "-.--"},
    {'Z', "--.."},   {'1', ".----"},  {'2', "..---"},  {'3', "...--"},  {'4', "....-"},
    {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},
    {'0', "-----"},  {'.', ".-.-.-"}, {',', "--..--"}, {'=', "-...-"},  {'/', "-..-."},
    {'?', "..--.."},
};

using Cue = std::vector<ToneStep>;

// Each element brings its own pause of d, so the gap after a character is d + 3d = 4d. The letter
// A (.-) gives tone d, pause d, tone 3d, pause d, pause 3d: 9d in all.
void AddCharacter(Cue& cue, const std::string& code, double d) {
  for (char e : code) {
    cue.push_back({kToneHz, e == '.' ? d : 3 * d});
    cue.push_back({kSilenceHz, d});
  }
  cue.push_back({kSilenceHz, 3 * d});
}

// Adds 3 * (3d + d) = 12d on top of the 4d that the preceding character left, 16d between words.
void AddWordGap(Cue& cue, double d) {
  for (int i = 0; i < 3; ++i) {
    cue.push_back({kSilenceHz, 3 * d});
    cue.push_back({kSilenceHz, d});
  }
}

// The alarm's gap between its beeps, 0.05 s.
constexpr double kAlarmGapTicks = 0.05 * 18.2;

struct TonePattern {
  int kind;
  double hz[3];
  double ticks[3];
  int count;
  int repeats;
};

// Only the first count entries of a row are played, repeats times over: kind 9 gives 3 * 3 steps
// of 3 ticks, 27 ticks or about 1.5 s.
constexpr TonePattern kPatterns[] = {
    {1, {700}, {1}, 1, 1},
    {2, {700}, {1}, 1, 1},
    {7, {1000, 1500, 2250}, {1, 1, 1}, 3, 1},
    {8, {200, 700, 1500}, {3, 3, 3}, 3, 1},
    {9, {200, 700, 1500}, {3, 3, 3}, 3, 3},
    {10, {800, 1600}, {3, 3}, 2, 5},
    {11, {1200, 2200, 700}, {4, 5, 4}, 3, 1},
    {12, {800, 1900, 500}, {2, 2, 2}, 3, 1},
    {13, {3000}, {1}, 1, 1},
};

}  // namespace

std::string MorseCode(char c) {
  char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const MorseEntry& m : kMorse)
    if (m.ch == u) return m.code;
  return "";
}

void SendCw(Station& st, const std::string& text) {
  if (st.core.Dozing || st.settings.BeepsOff == -1 || !st.platform.speaker) return;
  if (text.size() > 3) ShowNotice(st, "Paused - Sending CW", 14);
  // The floor is written back to the settings and keeps a zero speed out of the division: speed 5
  // gives d = 3 ticks, speed 15 gives 1.
  if (st.settings.CwSpeed < 5) st.settings.CwSpeed = 5;
  double d = 15 / st.settings.CwSpeed;
  Cue cue;
  for (char c : text) {
    if (c == ' ') {
      AddWordGap(cue, d);
      continue;
    }
    std::string code = MorseCode(c);
    if (!code.empty()) AddCharacter(cue, code, d);
  }
  if (!cue.empty()) st.platform.speaker->PlayCue(cue);
}

void Beep(Station& st, int kind) {
  if (st.core.Dozing || !st.platform.speaker) return;
  Speaker& sp = *st.platform.speaker;
  // With beeps off, kind 1 still sounds, as a single direct tone instead of a cue.
  if (st.settings.BeepsOff) {
    if (kind == 1) sp.Tone(700, 0.3);
    return;
  }
  Cue cue;
  if (kind == 14) {
    for (int i = 0; i < 8; ++i) {
      cue.push_back({2000, 1});
      cue.push_back({kSilenceHz, kAlarmGapTicks});
    }
  }
  for (const TonePattern& p : kPatterns) {
    if (p.kind != kind) continue;
    for (int r = 0; r < p.repeats; ++r)
      for (int i = 0; i < p.count; ++i) cue.push_back({p.hz[i], p.ticks[i]});
  }
  if (!cue.empty()) sp.PlayCue(cue);
}

}  // namespace tavro
