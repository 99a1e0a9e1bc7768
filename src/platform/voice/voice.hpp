// The game's voice: Debian's flite with the voice that the game's language names, loaded at run
// time, so that a machine without it still plays (silently) and the start of the game never waits
// for it.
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

  // Loads the libraries and the voice of `settings`, at its pace and pitch. `library_folder` is
  // where the four libraries are (null: wherever the system's loader finds them). On failure,
  // returns null and says why in `error`: a voice the game does not know is refused before
  // anything is loaded. The libraries stay loaded for the whole process.
  static std::unique_ptr<SpeechSynthesizer> load(const VoiceSettings& settings, std::string& error,
                                                 const char* library_folder = nullptr);
  ~SpeechSynthesizer();
  SpeechSynthesizer(const SpeechSynthesizer&) = delete;
  SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

  // Makes the samples of `text`; returns once they are all made or `sink` said stop.
  void synthesize(std::string_view text, const Sink& sink);
  // The phones the voice says for `text`, in flite's names ("pau" for a pause), without making
  // a sample: what a listener should hear, for the tests of the letter names.
  std::vector<std::string> phones(std::string_view text);

 private:
  struct Library;
  explicit SpeechSynthesizer(std::unique_ptr<Library> library);
  std::unique_ptr<Library> library_;
};

// The window's voice. The worker thread starts (and loads the library) when asked to, after the
// first frame, or with the first utterance; what it makes goes into the mixer. If the libraries
// cannot be loaded, it says so once on standard error and the game plays on in silence.
class Voice {
 public:
  explicit Voice(SpeechMixer& mixer, const char* library_folder = nullptr);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // The voice to load, once, before it starts loading; later settings are ignored. Without any, it
  // loads none and says so.
  void use(const VoiceSettings& settings);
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
  const char* library_folder_;
  std::string engine_;
  std::string voice_name_;
  VoiceSettings settings_;  // its names are the two above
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
