// The game's voice: Debian's libespeak-ng with its English voice, loaded at run time, so that a
// machine without it still plays (silently) and the start of the game never waits for it.
// SpeechSynthesizer makes the samples of one text on the calling thread; Voice does it on a
// worker thread of its own for the window, which sleeps while nothing is to be said.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "media/platform.hpp"

namespace toly {

class SpeechMixer;

class SpeechSynthesizer {
 public:
  // Told about the samples as they are made, at VOICE_SAMPLE_RATE; false stops the making.
  using Sink = std::function<bool(const std::int16_t* samples, std::size_t count)>;

  // Loads the library and its English voice, set for a child: a little slower and higher than
  // espeak-ng's own default. `data_path` is where espeak-ng-data is (null: where Debian puts it).
  // On failure, returns null and says why in `error`. The library keeps its state for the whole
  // process: have at most one synthesizer at a time.
  static std::unique_ptr<SpeechSynthesizer> load(std::string& error,
                                                 const char* data_path = nullptr);
  ~SpeechSynthesizer();
  SpeechSynthesizer(const SpeechSynthesizer&) = delete;
  SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

  // Makes the samples of `text`; returns once they are all made or `sink` said stop.
  void synthesize(std::string_view text, const Sink& sink);

  // The voice as set: espeak-ng's voice name, words a minute and base pitch (0..100).
  static constexpr const char* VOICE_NAME = "en-us+f3";
  static constexpr int RATE = 145;  // espeak-ng's default is 175
  static constexpr int PITCH = 70;  // espeak-ng's default is 50

 private:
  struct Library;
  explicit SpeechSynthesizer(std::unique_ptr<Library> library);
  std::unique_ptr<Library> library_;
};

// The window's voice. The worker thread starts (and loads the library) when asked to, after the
// first frame, or with the first utterance; what it makes goes into the mixer. If the library or
// its data cannot be loaded, it says so once on standard error and the game plays on in silence.
class Voice {
 public:
  explicit Voice(SpeechMixer& mixer, const char* data_path = nullptr);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Starts loading in the background; returns at once.
  void load_in_background();
  // Says `text`, cutting what is being said or after it (SpeechTurn); returns at once. False
  // when the voice could not be loaded: nothing will be said, now or later.
  bool say(std::string_view text, SpeechTurn turn = SpeechTurn::CUT);
  // For measurements: blocks until the library is loaded or has failed; true when loaded.
  bool wait_until_loaded();

 private:
  void run();
  void start_locked();

  SpeechMixer& mixer_;
  const char* data_path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable loaded_;
  std::thread worker_;
  bool started_ = false;
  bool stopping_ = false;
  bool loading_done_ = false;
  bool unavailable_ = false;
  // What is still to be made, in order: the word that sounds and the one that waits for it.
  struct Request {
    std::string text;
    std::uint64_t utterance = 0;
  };
  std::vector<Request> requests_;
};

}  // namespace toly
