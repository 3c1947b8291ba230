// What the loop hands to the web view and what the view hands back: the
// published snapshot, the keys and messages sent from a browser, and the
// descriptor that wakes the loop's idle wait. The one object that both the
// loop's thread and the server's threads touch; every member is behind its
// mutex or atomic, and the server never sees the Station.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavro {

class Screen;

// The visible page as published: colour indices and the palette.
struct ScreenPicture {
  uint64_t version = 0;  // Screen::Version() when it was copied
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;  // 0xRRGGBB per colour
};

// The tables as published. The stations and messages texts carry versions
// that change only when the text does, so a page fetches them again only
// then.
struct ViewData {
  nlohmann::json status;
  std::string stations;
  std::string messages;
  uint64_t stations_version = 0;
  uint64_t messages_version = 0;
};

// A message from a browser, for the loop to send as the S command does.
struct MessageCommand {
  uint64_t id = 0;
  std::string to;
  std::string text;
};

// What became of it: the outgoing line it got, or why it was refused.
struct CommandResult {
  uint64_t id = 0;
  int line = 0;       // the outgoing line's number; 0 when refused
  std::string error;  // empty when sent
};

// A browser asks for one station's track (the name already checked).
struct TrackRequest {
  uint64_t id = 0;
  std::string name;
};

struct TrackAnswer {
  uint64_t id = 0;
  bool found = false;  // the table holds that name
  std::string gpx;
};

class ViewExchange {
 public:
  static constexpr size_t kMaxKeys = 256;
  static constexpr size_t kMaxMessages = 8;
  static constexpr size_t kMaxTracks = 8;

  ViewExchange();
  ~ViewExchange();
  ViewExchange(const ViewExchange&) = delete;
  ViewExchange& operator=(const ViewExchange&) = delete;

  // The loop's side (one thread).
  bool DataWanted() const { return data_wanted_.load(); }
  bool ScreenWanted() const { return screen_wanted_.load(); }
  void PublishData(ViewData data);
  // Copies the visible page when it changed since the last picture.
  void PublishScreen(const Screen& screen);
  std::optional<std::string> TakeKey();
  bool KeysWaiting() const;
  std::optional<MessageCommand> TakeMessage();
  void Answer(CommandResult result);
  std::optional<TrackRequest> TakeTrack();
  void AnswerTrack(TrackAnswer answer);
  // While set, a queued message or track or a wanted snapshot ends the idle wait
  // (LoopWanted); the waits inside a prompt only take keys.
  void SetLoopWaiting(bool waiting);
  bool LoopWanted() const;
  // Readable once something was queued or asked for since the last Drain.
  int WakeFd() const { return wake_read_; }
  void Drain();

  // The server's side (any thread).
  // Asks for the tables (data) and the picture (screen) when they are
  // older than max_age_s and waits up to wait_s for them; false when the
  // older ones have to do (the loop is busy).
  bool AwaitFresh(bool data, bool screen, double max_age_s, double wait_s);
  std::shared_ptr<const ViewData> Data() const;
  std::shared_ptr<const ScreenPicture> Picture() const;
  // Seconds since the tables were published; negative when never.
  double DataAge() const;
  // False, queuing none, when the queue has no room for them all.
  bool PushKeys(const std::vector<std::string>& keys);
  // The command's id; 0 when the queue is full.
  uint64_t PushMessage(std::string to, std::string text);
  std::optional<CommandResult> AwaitAnswer(uint64_t id, double wait_s);
  // The request's id; 0 when the queue is full.
  uint64_t PushTrack(std::string name);
  std::optional<TrackAnswer> AwaitTrack(uint64_t id, double wait_s);
  // Ends every wait at once and refuses what comes after (the server stops).
  void Close();

 private:
  void Wake();
  std::optional<CommandResult> FindAnswer(uint64_t id) const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::shared_ptr<const ViewData> data_;
  std::shared_ptr<const ScreenPicture> picture_;
  uint64_t data_seq_ = 0;
  uint64_t screen_seq_ = 0;
  double data_at_ = -1;    // steady seconds of the last publish
  double screen_at_ = -1;
  std::deque<std::string> keys_;
  std::deque<MessageCommand> messages_;
  std::deque<CommandResult> answers_;
  std::deque<TrackRequest> tracks_;
  std::deque<TrackAnswer> track_answers_;
  uint64_t next_id_ = 0;
  bool closed_ = false;
  bool loop_waiting_ = false;
  std::atomic<bool> data_wanted_{false};
  std::atomic<bool> screen_wanted_{false};
  int wake_read_ = -1;
  int wake_write_ = -1;
};

}  // namespace tavro
