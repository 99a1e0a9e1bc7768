#include "platform/voice.hpp"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <span>

#include "platform/speech_mixer.hpp"

namespace toly {

// The bytes of silent_pcaudio.cpp's library, built with the game.
extern const std::span<const unsigned char> SILENT_PCAUDIO_LIBRARY;

// The library's entry points, found by name: the game links nothing of it, so that it starts as
// fast with the voice as without, and runs where the library is missing.
struct SpeechSynthesizer::Library {
  decltype(&espeak_ng_InitializePath) initialize_path = nullptr;
  decltype(&espeak_ng_Initialize) initialize = nullptr;
  decltype(&espeak_ng_ClearErrorContext) clear_error_context = nullptr;
  decltype(&espeak_ng_GetStatusCodeMessage) status_message = nullptr;
  decltype(&espeak_ng_InitializeOutput) initialize_output = nullptr;
  decltype(&espeak_ng_GetSampleRate) sample_rate = nullptr;
  decltype(&espeak_ng_SetVoiceByName) set_voice_by_name = nullptr;
  decltype(&espeak_ng_SetParameter) set_parameter = nullptr;
  decltype(&espeak_SetSynthCallback) set_synth_callback = nullptr;
  decltype(&espeak_Synth) synth = nullptr;

  // The library's own words for `status`.
  std::string message(espeak_ng_STATUS status) const {
    char text[256] = {};
    status_message(status, text, sizeof text);
    return text;
  }
};

namespace {

// What one synthesis hands to the library's callback, through the user data of its events.
struct Synthesis {
  const SpeechSynthesizer::Sink* sink = nullptr;
};

int take_samples(short* samples, int count, espeak_EVENT* events) {
  if (events == nullptr || events->user_data == nullptr) return 0;
  const auto& synthesis = *static_cast<const Synthesis*>(events->user_data);
  if (samples == nullptr || count <= 0) return 0;
  // A non-zero answer makes the library stop this text.
  return (*synthesis.sink)(samples, static_cast<std::size_t>(count)) ? 0 : 1;
}

// Loads espeak-ng's audio output without a device, under the real one's name, so that espeak-ng,
// loaded next, is given it. Done from memory: there is no file to install or to find. Where it
// cannot be (no memfd, or one that may not hold code), espeak-ng loads the real one and speaks
// the same, only heavier.
void load_silent_audio_output() {
  if (dlopen("libpcaudio.so.0", RTLD_NOLOAD | RTLD_LAZY) != nullptr) return;  // one is loaded
  // Kernels that keep memfds from holding code unless asked (6.3 on) want MFD_EXEC; older ones
  // refuse the flag.
  constexpr unsigned int EXECUTABLE = 0x0010U;  // MFD_EXEC
  int fd = memfd_create("libpcaudio.so.0", MFD_CLOEXEC | EXECUTABLE);
  if (fd < 0 && errno == EINVAL) fd = memfd_create("libpcaudio.so.0", MFD_CLOEXEC);
  if (fd < 0) return;
  std::span<const unsigned char> rest = SILENT_PCAUDIO_LIBRARY;
  while (!rest.empty()) {
    const ssize_t written = write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    rest = rest.subspan(static_cast<std::size_t>(written));
  }
  if (rest.empty()) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept for the whole run, as espeak-ng is
  }
  close(fd);
}

template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

}  // namespace

std::unique_ptr<SpeechSynthesizer> SpeechSynthesizer::load(std::string& error,
                                                           const char* data_path) {
  // Never closed: the library cannot be shut down cleanly (its own end waits for ever on a
  // thread it has already stopped), and it is wanted to the end of the run.
  load_silent_audio_output();
  void* handle = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "libespeak-ng.so.1 not found";
    return nullptr;
  }
  auto library = std::make_unique<Library>();
  if (!find(handle, "espeak_ng_InitializePath", library->initialize_path) ||
      !find(handle, "espeak_ng_Initialize", library->initialize) ||
      !find(handle, "espeak_ng_ClearErrorContext", library->clear_error_context) ||
      !find(handle, "espeak_ng_GetStatusCodeMessage", library->status_message) ||
      !find(handle, "espeak_ng_InitializeOutput", library->initialize_output) ||
      !find(handle, "espeak_ng_GetSampleRate", library->sample_rate) ||
      !find(handle, "espeak_ng_SetVoiceByName", library->set_voice_by_name) ||
      !find(handle, "espeak_ng_SetParameter", library->set_parameter) ||
      !find(handle, "espeak_SetSynthCallback", library->set_synth_callback) ||
      !find(handle, "espeak_Synth", library->synth)) {
    error = "libespeak-ng.so.1 lacks the functions of espeak-ng 1.51";
    return nullptr;
  }
  // Through these calls, unlike the older ones, the library reports a failure to us instead of
  // printing it, so the game says it once, in its own line.
  library->initialize_path(data_path);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  const espeak_ng_STATUS status = library->initialize(&context);
  library->clear_error_context(&context);
  if (status != ENS_OK) {
    error = "espeak-ng cannot read its data (espeak-ng-data): " + library->message(status);
    return nullptr;
  }
  // The samples come back to us, in pieces of 20 ms.
  const espeak_ng_STATUS output =
      library->initialize_output(ENOUTPUT_MODE_SYNCHRONOUS, 20, nullptr);
  if (output != ENS_OK) {
    error = "espeak-ng cannot make samples: " + library->message(output);
    return nullptr;
  }
  const int rate = library->sample_rate();
  if (rate != static_cast<int>(VOICE_SAMPLE_RATE)) {
    error = "espeak-ng speaks at " + std::to_string(rate) + " Hz, not 22050 Hz";
    return nullptr;
  }
  const espeak_ng_STATUS voice = library->set_voice_by_name(VOICE_NAME);
  if (voice != ENS_OK) {
    error = std::string("espeak-ng has no voice ") + VOICE_NAME + ": " + library->message(voice);
    return nullptr;
  }
  library->set_parameter(espeakRATE, RATE, 0);
  library->set_parameter(espeakPITCH, PITCH, 0);
  library->set_synth_callback(&take_samples);
  return std::unique_ptr<SpeechSynthesizer>(new SpeechSynthesizer(std::move(library)));
}

SpeechSynthesizer::SpeechSynthesizer(std::unique_ptr<Library> library)
    : library_(std::move(library)) {}

SpeechSynthesizer::~SpeechSynthesizer() = default;

void SpeechSynthesizer::synthesize(std::string_view text, const Sink& sink) {
  const std::string terminated(text);
  Synthesis synthesis{&sink};
  library_->synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                  nullptr, &synthesis);
}

Voice::Voice(SpeechMixer& mixer, const char* data_path) : mixer_(mixer), data_path_(data_path) {}

Voice::~Voice() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void Voice::start_locked() {
  if (started_) return;
  started_ = true;
  worker_ = std::thread([this] { run(); });
}

void Voice::load_in_background() {
  std::lock_guard lock(mutex_);
  start_locked();
}

bool Voice::say(std::string_view text, SpeechTurn turn) {
  {
    std::lock_guard lock(mutex_);
    if (unavailable_) return false;
    // The mixer cuts what is being said at once, or keeps the word until it has ended. After a
    // cut nothing before it is wanted; a word the mixer dropped otherwise (one that waited and
    // was replaced) is refused at its first samples, which stops its making.
    const std::uint64_t utterance = mixer_.begin(std::nullopt, turn);
    if (turn == SpeechTurn::CUT) requests_.clear();
    requests_.push_back(Request{std::string(text), utterance});
    start_locked();
  }
  wake_.notify_one();
  return true;
}

bool Voice::wait_until_loaded() {
  std::unique_lock lock(mutex_);
  start_locked();
  loaded_.wait(lock, [this] { return loading_done_; });
  return !unavailable_;
}

void Voice::run() {
  std::string error;
  const std::unique_ptr<SpeechSynthesizer> synthesizer = SpeechSynthesizer::load(error, data_path_);
  {
    std::lock_guard lock(mutex_);
    loading_done_ = true;
    if (!synthesizer) {
      unavailable_ = true;
      std::fprintf(stderr, "toly: no voice (%s); the game plays on without speech\n",
                   error.c_str());
      for (const Request& request : requests_) mixer_.end(request.utterance);
      requests_.clear();
    }
  }
  loaded_.notify_all();
  if (!synthesizer) return;
  for (;;) {
    std::string text;
    std::uint64_t utterance = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
      if (stopping_) return;
      text.swap(requests_.front().text);
      utterance = requests_.front().utterance;
      requests_.erase(requests_.begin());
    }
    // The mixer refuses the samples of a word that a newer one has cut: that stops the making.
    synthesizer->synthesize(text, [this, utterance](const std::int16_t* samples, std::size_t n) {
      return mixer_.append(utterance, samples, n);
    });
    mixer_.end(utterance);
  }
}

}  // namespace toly
