/*
 * Passes data between the loop's thread and the server's threads through queues and snapshots
 * under one mutex. A server thread queues a request or marks a snapshot as wanted, writes to a
 * pipe to wake the loop, and sleeps on the condition variable; the loop takes the work, stores the
 * result and notifies all sleepers, who look for their own id or a higher sequence number. Results
 * are kept in bounded queues, so one that nobody collects is pushed out in time. After Close,
 * waits end and new work is refused.
 */
#include "web/view_exchange.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/screen.h"

namespace tavro {

namespace {

// AwaitAnswer copies an answer and leaves it in the queue, so this bound is what removes old ones.
constexpr size_t kAnswersKept = 32;
// A track's text may be long; an answer not awaited any more soon goes.
constexpr size_t kTrackAnswersKept = 8;

// The steady clock keeps ages and waits right when the system's time is set.
double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::chrono::steady_clock::time_point After(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// Both ends need this: Wake must not block on a full pipe while a server thread runs it, and Drain
// reads until nothing is left, which would hang on a blocking descriptor.
void SetNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

std::shared_ptr<ScreenPicture> CopyVisiblePage(const Screen& screen) {
  auto picture = std::make_shared<ScreenPicture>();
  picture->version = screen.Version();
  picture->width = Screen::kWidth;
  picture->height = screen.Height();
  const std::vector<uint8_t>& page = screen.PagePixels(screen.VisualPage());
  const size_t size = std::min(page.size(), static_cast<size_t>(picture->width) * picture->height);
  // A page longer than width times height is cut here and a shorter one filled with colour 0
  // below, so pixels has exactly that size for its readers.
  picture->pixels.assign(page.begin(), page.begin() + static_cast<long>(size));
  picture->pixels.resize(static_cast<size_t>(picture->width) * picture->height, 0);
  picture->palette.resize(16);
  for (int i = 0; i < 16; ++i) picture->palette[static_cast<size_t>(i)] = screen.PaletteRgb(i);
  return picture;
}

}  // namespace

ViewExchange::ViewExchange() {
  int fds[2];
  // When no pipe can be had both descriptors stay -1; Wake and Drain then do nothing, and the
  // queues still work for a loop that polls.
  if (pipe(fds) == 0) {
    SetNonBlocking(fds[0]);
    SetNonBlocking(fds[1]);
    wake_read_ = fds[0];
    wake_write_ = fds[1];
  }
}

ViewExchange::~ViewExchange() {
  if (wake_read_ >= 0) close(wake_read_);
  if (wake_write_ >= 0) close(wake_write_);
}

void ViewExchange::Wake() {
  if (wake_write_ < 0) return;
  const char b = 1;
  // A full pipe is readable already.
  ssize_t n = write(wake_write_, &b, 1);
  (void)n;
}

void ViewExchange::Drain() {
  if (wake_read_ < 0) return;
  char buf[64];
  while (read(wake_read_, buf, sizeof buf) > 0) {
  }
}

void ViewExchange::PublishData(ViewData data) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Versions are set here, whatever the caller put in data. The first publish gives 1 and 1;
  // later, with stations at 4 and messages at 7, a change in the messages alone gives 4 and 8.
  const uint64_t stations = data_ ? data_->stations_version : 0;
  const uint64_t messages = data_ ? data_->messages_version : 0;
  data.stations_version = data_ && data_->stations == data.stations ? stations : stations + 1;
  data.messages_version = data_ && data_->messages == data.messages ? messages : messages + 1;
  // A new object replaces the old one instead of changing it, so a server thread still holding the
  // older snapshot can go on reading it without the lock.
  data_ = std::make_shared<const ViewData>(std::move(data));
  ++data_seq_;
  data_at_ = SteadyNow();
  data_wanted_ = false;
  changed_.notify_all();
}

void ViewExchange::PublishScreen(const Screen& screen) {
  bool same = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    same = picture_ && picture_->version == screen.Version() && picture_->height == screen.Height();
  }
  // The copy is made outside the lock; only the loop's thread publishes.
  std::shared_ptr<ScreenPicture> copy = same ? nullptr : CopyVisiblePage(screen);
  std::lock_guard<std::mutex> lock(mutex_);
  if (copy) picture_ = std::move(copy);
  // An unchanged picture counts as a publish as well; without the new number and time AwaitFresh
  // would wait on for a screen that stands still.
  ++screen_seq_;
  screen_at_ = SteadyNow();
  screen_wanted_ = false;
  changed_.notify_all();
}

std::optional<std::string> ViewExchange::TakeKey() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool ViewExchange::KeysWaiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !keys_.empty();
}

std::optional<MessageCommand> ViewExchange::TakeMessage() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (messages_.empty()) return std::nullopt;
  MessageCommand command = std::move(messages_.front());
  messages_.pop_front();
  return command;
}

void ViewExchange::Answer(CommandResult result) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(std::move(result));
  if (answers_.size() > kAnswersKept) answers_.pop_front();
  changed_.notify_all();
}

std::optional<TrackRequest> ViewExchange::TakeTrack() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (tracks_.empty()) return std::nullopt;
  TrackRequest request = std::move(tracks_.front());
  tracks_.pop_front();
  return request;
}

void ViewExchange::AnswerTrack(TrackAnswer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  track_answers_.push_back(std::move(answer));
  if (track_answers_.size() > kTrackAnswersKept) track_answers_.pop_front();
  changed_.notify_all();
}

void ViewExchange::SetLoopWaiting(bool waiting) {
  std::lock_guard<std::mutex> lock(mutex_);
  loop_waiting_ = waiting;
}

bool ViewExchange::LoopWanted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Keys are left out because KeysWaiting reports them for any wait, while these four count just
  // in the idle one.
  return loop_waiting_ && (data_wanted_ || screen_wanted_ || !messages_.empty() || !tracks_.empty());
}

bool ViewExchange::AwaitFresh(bool data, bool screen, double max_age_s, double wait_s) {
  std::unique_lock<std::mutex> lock(mutex_);
  // At 100 seconds with max_age_s 2, a snapshot from 97 is too old and one from 98.5 will do. The
  // -1 of one never published is too old there too.
  const double oldest = SteadyNow() - max_age_s;
  const bool need_data = data && data_at_ < oldest;
  const bool need_screen = screen && screen_at_ < oldest;
  if (!need_data && !need_screen) return true;
  if (closed_) return false;
  // Noted under the same lock the wait gives up, so a publish cannot slip in between unseen.
  // Several threads may wait at once; one publish serves them all.
  const uint64_t data_seq = data_seq_, screen_seq = screen_seq_;
  if (need_data) data_wanted_ = true;
  if (need_screen) screen_wanted_ = true;
  Wake();
  // The wait returns false on a timeout. A close ends it with true, which the last test turns into
  // false.
  return changed_.wait_until(lock, After(wait_s), [&] {
    return closed_ || ((!need_data || data_seq_ > data_seq) && (!need_screen || screen_seq_ > screen_seq));
  }) && !closed_;
}

std::shared_ptr<const ViewData> ViewExchange::Data() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_;
}

std::shared_ptr<const ScreenPicture> ViewExchange::Picture() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return picture_;
}

double ViewExchange::DataAge() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_at_ < 0 ? -1 : SteadyNow() - data_at_;
}

bool ViewExchange::PushKeys(const std::vector<std::string>& keys) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // All or none, so a key sequence is not cut in half: with 250 waiting, 6 more fit and 7 are
    // refused.
    if (closed_ || keys_.size() + keys.size() > kMaxKeys) return false;
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  // Woken after the lock is released, so the loop does not run straight into a held mutex; the key
  // is already queued when it looks.
  Wake();
  return true;
}

uint64_t ViewExchange::PushMessage(std::string to, std::string text) {
  uint64_t id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || messages_.size() >= kMaxMessages) return 0;
    // Counts from 1, which leaves 0 free to mean refused. Messages and tracks share the counter.
    id = ++next_id_;
    messages_.push_back(MessageCommand{id, std::move(to), std::move(text)});
  }
  Wake();
  return id;
}

// The caller must hold mutex_. It is not locked here, since locking it twice in one thread would
// deadlock.
std::optional<CommandResult> ViewExchange::FindAnswer(uint64_t id) const {
  for (const CommandResult& r : answers_)
    if (r.id == id) return r;
  return std::nullopt;
}

std::optional<CommandResult> ViewExchange::AwaitAnswer(uint64_t id, double wait_s) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_until(lock, After(wait_s), [&] { return closed_ || FindAnswer(id).has_value(); });
  // Looked up again whatever ended the wait, so an answer that is there is returned even after
  // Close; otherwise nullopt.
  return FindAnswer(id);
}

uint64_t ViewExchange::PushTrack(std::string name) {
  uint64_t id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || tracks_.size() >= kMaxTracks) return 0;
    id = ++next_id_;
    tracks_.push_back(TrackRequest{id, std::move(name)});
  }
  Wake();
  return id;
}

std::optional<TrackAnswer> ViewExchange::AwaitTrack(uint64_t id, double wait_s) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto mine = [&](const TrackAnswer& a) { return a.id == id; };
  // A track answer may be pushed out by 8 newer ones before this thread runs, so the search below
  // can fail even after a notify.
  changed_.wait_until(lock, After(wait_s), [&] {
    return closed_ || std::any_of(track_answers_.begin(), track_answers_.end(), mine);
  });
  const auto it = std::find_if(track_answers_.begin(), track_answers_.end(), mine);
  if (it == track_answers_.end()) return std::nullopt;
  // Taken, not copied: no one else waits for it, and it may be long.
  TrackAnswer answer = std::move(*it);
  track_answers_.erase(it);
  return answer;
}

void ViewExchange::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Set under the lock, so a waiter either sees it in its test or is already asleep and gets the
  // notify. Work queued earlier stays for the loop to take.
  closed_ = true;
  changed_.notify_all();
}

}  // namespace tavro
