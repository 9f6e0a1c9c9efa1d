#include "platform/midi/rtmidi_port.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/midi/jack_port.h"
#include "platform/midi/midi_schedule.h"

namespace {

// How often the connected output is looked for, so that one that went away is told.
constexpr auto kPortCheck = std::chrono::milliseconds(250);
// Notes played and not yet taken by the editor; a flood beyond this is dropped.
constexpr size_t kHeldNotes = 64;

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Say(const std::string& line) { std::cerr << "plinkart: " << line << "\n"; }

// The library's own complaints would be many lines where one says it all.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Errors come back as a flag, not as an exception thrown through a C library.
void NoteError(RtMidiError::Type type, const std::string&, void* failed) {
  if (failed != nullptr && type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
    *static_cast<bool*>(failed) = true;
}

template <typename Api>
std::vector<std::string> PortNames(Api& api) {
  std::vector<std::string> names;
  const unsigned count = api.getPortCount();
  for (unsigned i = 0; i < count; ++i) {
    const std::string name = api.getPortName(i);
    if (!IsOurPort(name)) names.push_back(name);
  }
  return names;
}

template <typename Api>
int PortIndex(Api& api, const std::string& name) {
  const unsigned count = api.getPortCount();
  for (unsigned i = 0; i < count; ++i)
    if (api.getPortName(i) == name) return static_cast<int>(i);
  return -1;
}

class RtMidiPort final : public MidiPort {
 public:
  explicit RtMidiPort(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {
    out_->setErrorCallback(NoteError, &failed_);
    out_->openVirtualPort(kMidiClientName);
    sender_ = std::thread([this] { Send(); });
    // A sender woken late is a note late: it asks for the priority audio
    // threads get, where the user may have it, and does without elsewhere.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(sender_.native_handle(), SCHED_FIFO, &priority);
  }

  ~RtMidiPort() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      SendNow(schedule_.Release(NowMs()));
      stop_ = true;
    }
    wake_.notify_one();
    sender_.join();
  }

  std::vector<std::string> Outputs() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return PortNames(*out_);
  }

  std::vector<std::string> Inputs() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!MakeInput()) return {};
    return PortNames(*in_);
  }

  bool ConnectOutput(const std::string& name) override {
    std::lock_guard<std::mutex> lock(mutex_);
    SendNow(schedule_.Release(NowMs()));
    out_->closePort();
    output_.clear();
    const int index = name.empty() ? -1 : PortIndex(*out_, name);
    if (index >= 0) {
      failed_ = false;
      out_->openPort(static_cast<unsigned>(index), kMidiClientName);
      if (!failed_) {
        output_ = name;
        return true;
      }
      out_->closePort();
    }
    out_->openVirtualPort(kMidiClientName);
    if (!name.empty()) Say("cannot connect to the MIDI port '" + name + "'");
    return name.empty();
  }

  bool ConnectInput(const std::string& name) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!MakeInput()) return name.empty();
    in_->closePort();
    if (name.empty()) return true;
    const int index = PortIndex(*in_, name);
    failed_ = index < 0;
    if (!failed_) in_->openPort(static_cast<unsigned>(index), std::string(kMidiClientName) + " in");
    if (failed_) Say("cannot take notes from the MIDI port '" + name + "'");
    return !failed_;
  }

  void Chord(const std::vector<int>& notes, double at_ms, double length_ms, bool channel_per_player) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      schedule_.Chord(notes, at_ms, length_ms, channel_per_player);
    }
    wake_.notify_one();
  }

  void AllNotesOff() override {
    std::lock_guard<std::mutex> lock(mutex_);
    SendNow(schedule_.Release(NowMs()));
  }

  std::optional<int> TakeNote() override {
    std::lock_guard<std::mutex> lock(notes_mutex_);
    if (notes_.empty()) return std::nullopt;
    const int note = notes_.front();
    notes_.pop_front();
    return note;
  }

 private:
  // The input is made the first time it is asked for: an ALSA client of its own.
  bool MakeInput() {
    if (in_) return true;
    failed_ = false;
    try {
      in_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kMidiClientName);
      in_->setErrorCallback(NoteError, &failed_);
    } catch (const RtMidiError&) { failed_ = true; }
    if (failed_) {
      in_.reset();
      return false;
    }
    in_->ignoreTypes(true, true, true);
    in_->setCallback([](double, std::vector<unsigned char>* message,
                        void* self) { static_cast<RtMidiPort*>(self)->Received(*message); },
                     this);
    return true;
  }

  void Received(const std::vector<unsigned char>& message) {
    const std::optional<int> note = NoteOnOf(message);
    if (!note) return;
    std::lock_guard<std::mutex> lock(notes_mutex_);
    if (notes_.size() < kHeldNotes) notes_.push_back(*note);
  }

  void SendNow(const std::vector<TimedMessage>& messages) {
    for (const TimedMessage& message : messages) out_->sendMessage(message.bytes.data(), message.bytes.size());
  }

  // The sender's thread: each message at its time, and the connected port
  // looked for now and then.
  void Send() {
    std::unique_lock<std::mutex> lock(mutex_);
    auto next_check = std::chrono::steady_clock::now() + kPortCheck;
    while (!stop_) {
      SendNow(schedule_.TakeDue(NowMs()));
      if (std::chrono::steady_clock::now() >= next_check) {
        CheckOutput();
        next_check = std::chrono::steady_clock::now() + kPortCheck;
      }
      auto until = next_check;
      if (const std::optional<double> at = schedule_.NextAt()) {
        const auto due =
            std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double, std::milli>(*at)));
        until = std::min(until, due);
      }
      wake_.wait_until(lock, until);
    }
  }

  // A port that went away: said once, its notes let go, the output offered again.
  void CheckOutput() {
    if (output_.empty() || PortIndex(*out_, output_) >= 0) return;
    Say("the MIDI port '" + output_ + "' went away; the music plays on");
    SendNow(schedule_.Release(NowMs()));
    out_->closePort();
    out_->openVirtualPort(kMidiClientName);
    output_.clear();
  }

  std::mutex mutex_;  // the output, the schedule and the port's name
  std::unique_ptr<RtMidiOut> out_;
  std::unique_ptr<RtMidiIn> in_;
  MidiSchedule schedule_;
  std::string output_;
  bool failed_ = false;  // the library reported an error since this was cleared
  bool stop_ = false;
  std::condition_variable wake_;
  std::thread sender_;
  std::mutex notes_mutex_;
  std::deque<int> notes_;
};

// RtMidi prints why it cannot open the sequencer before it throws: asked first.
bool AlsaRuns() {
  snd_seq_t* sequencer = nullptr;
  if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) return false;
  snd_seq_close(sequencer);
  return true;
}

std::unique_ptr<RtMidiOut> OpenAlsa() {
  if (!AlsaRuns()) return nullptr;
  try {
    auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kMidiClientName);
    bool failed = false;
    out->setErrorCallback(NoteError, &failed);
    out->getPortCount();
    out->setErrorCallback(NoteError, nullptr);
    if (!failed) return out;
  } catch (const RtMidiError&) {}
  return nullptr;
}

}  // namespace

std::unique_ptr<MidiPort> OpenMidiPort(bool asked_for) {
  if (std::unique_ptr<MidiPort> jack = OpenJackMidiPort()) return jack;
  snd_lib_error_set_handler(QuietAlsa);
  if (std::unique_ptr<RtMidiOut> out = OpenAlsa()) return std::make_unique<RtMidiPort>(std::move(out));
  if (asked_for) Say("no MIDI here (no JACK server, no ALSA sequencer); the music plays on without live MIDI");
  return nullptr;
}
