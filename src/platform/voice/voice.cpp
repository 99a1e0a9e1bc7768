#include "platform/voice/voice.hpp"

#include <dlfcn.h>
#include <flite.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/voice/speech_mixer.hpp"

// A voice's own library gives it by one function, register_ and the voice's name, which no header
// declares.
using RegisterVoice = cst_voice* (*)(const char* voice_folder);

namespace toly {

// The libraries' entry points, found by name: the game links nothing of them, so that it starts
// as fast with the voice as without, and runs where they are missing.
struct SpeechSynthesizer::Library {
  decltype(&flite_init) init = nullptr;
  decltype(&flite_feat_set_float) set_float = nullptr;
  decltype(&flite_text_to_wave) text_to_wave = nullptr;
  decltype(&delete_wave) free_wave = nullptr;
  decltype(&flite_synth_text) synth_text = nullptr;
  decltype(&utt_relation) relation = nullptr;
  decltype(&relation_head) first_item = nullptr;
  decltype(&item_next) next_item = nullptr;
  decltype(&item_feat_string) feature = nullptr;
  decltype(&delete_utterance) free_utterance = nullptr;
  decltype(&new_audio_streaming_info) new_streaming = nullptr;
  decltype(&audio_streaming_info_val) streaming_value = nullptr;
  decltype(&flite_feat_set) set_value = nullptr;
  RegisterVoice register_voice = nullptr;
  cst_voice* voice = nullptr;
  // Hands the samples over as they are made; held by the voice's features.
  cst_audio_streaming_info* streaming = nullptr;
};

namespace {

constexpr const char* FLITE = "libflite.so.1";

// The voices the game knows in flite, each with the text rules and dictionary it needs, loaded
// after flite and before the voice's own library, libflite_NAME.so.1. Only voices of the mixer's
// sample rate are here: any other would sound at the wrong pitch.
struct FliteVoice {
  std::string_view name;
  std::array<const char*, 2> language;
};
constexpr std::array<const char*, 2> US_ENGLISH = {"libflite_usenglish.so.1",
                                                   "libflite_cmulex.so.1"};
constexpr std::array<FliteVoice, 4> FLITE_VOICES = {{
    {"cmu_us_slt", US_ENGLISH},
    {"cmu_us_rms", US_ENGLISH},
    {"cmu_us_awb", US_ENGLISH},
    {"cmu_us_kal16", US_ENGLISH},
}};

const FliteVoice* flite_voice(std::string_view name) {
  for (const FliteVoice& voice : FLITE_VOICES) {
    if (voice.name == name) return &voice;
  }
  return nullptr;
}

std::string known_voices() {
  std::string names;
  for (const FliteVoice& voice : FLITE_VOICES) {
    names += names.empty() ? "" : ", ";
    names += voice.name;
  }
  return names;
}

// The samples go to the sink in pieces of 20 ms, as a device would take them.
constexpr std::size_t PIECE = VOICE_SAMPLE_RATE / 50;
// flite starts every sentence with a quarter second of recorded silence (its samples stay under
// about 80): it is skipped up to 30 ms before the first sample louder than this, so that the
// word follows the key at once. The quietest first sounds ("f", "th") pass it within 20 ms of
// their start.
constexpr int SOUND = 150;
constexpr std::size_t LEAD_IN = VOICE_SAMPLE_RATE * 30 / 1000;

// One synthesis, as the samples come: the silence before the first sound is held back, up to its
// last LEAD_IN samples, which go out with the sound.
struct Synthesis {
  const SpeechSynthesizer::Sink* sink = nullptr;
  bool sounding = false;
  std::vector<short> lead_in;  // the latest quiet samples, while nothing has sounded
};

int take_samples(const cst_wave* wave, int start, int size, int, cst_audio_streaming_info* info) {
  if (info->userdata == nullptr) return CST_AUDIO_STREAM_CONT;  // phones only: no samples wanted
  auto& synthesis = *static_cast<Synthesis*>(info->userdata);
  // Only the rate the mixer reads is played: any other would sound at the wrong pitch.
  if (wave->sample_rate != static_cast<int>(VOICE_SAMPLE_RATE) || wave->num_channels != 1 ||
      start < 0 || size <= 0 || start + size > wave->num_samples) {
    return CST_AUDIO_STREAM_STOP;
  }
  const short* samples = wave->samples + start;
  auto count = static_cast<std::size_t>(size);
  if (!synthesis.sounding) {
    std::size_t first = 0;
    while (first < count && std::abs(samples[first]) <= SOUND) ++first;
    std::vector<short>& lead = synthesis.lead_in;
    lead.insert(lead.end(), samples, samples + first);
    if (lead.size() > LEAD_IN) lead.erase(lead.begin(), lead.end() - LEAD_IN);
    if (first == count) return CST_AUDIO_STREAM_CONT;
    synthesis.sounding = true;
    if (!lead.empty() && !(*synthesis.sink)(lead.data(), lead.size())) return CST_AUDIO_STREAM_STOP;
    samples += first;
    count -= first;
  }
  for (std::size_t at = 0; at < count; at += PIECE) {
    if (!(*synthesis.sink)(samples + at, std::min(PIECE, count - at))) {
      return CST_AUDIO_STREAM_STOP;
    }
  }
  return CST_AUDIO_STREAM_CONT;
}

template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

}  // namespace

std::unique_ptr<SpeechSynthesizer> SpeechSynthesizer::load(const VoiceSettings& settings,
                                                           std::string& error,
                                                           const char* library_folder) {
  if (settings.engine != "flite") {
    error = "the speech engine \"" + std::string(settings.engine) + "\" is not flite's";
    return nullptr;
  }
  const FliteVoice* known = flite_voice(settings.voice_name);
  if (known == nullptr) {
    error = "\"" + std::string(settings.voice_name) +
            "\" is no flite voice the game knows: " + known_voices();
    return nullptr;
  }
  const std::string own = "libflite_" + std::string(known->name) + ".so.1";
  const std::array<const char*, 4> libraries = {FLITE, known->language[0], known->language[1],
                                                own.c_str()};
  // Never closed: the voice is wanted to the end of the run.
  std::array<void*, 4> handles = {};
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    const std::string path = library_folder != nullptr
                                 ? std::string(library_folder) + "/" + libraries[i]
                                 : std::string(libraries[i]);
    handles[i] = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handles[i] == nullptr) {
      const char* why = dlerror();
      error = why != nullptr ? why : path + " not found";
      return nullptr;
    }
  }
  void* flite = handles[0];
  auto library = std::make_unique<Library>();
  if (!find(flite, "flite_init", library->init) ||
      !find(flite, "flite_feat_set_float", library->set_float) ||
      !find(flite, "flite_text_to_wave", library->text_to_wave) ||
      !find(flite, "delete_wave", library->free_wave) ||
      !find(flite, "flite_synth_text", library->synth_text) ||
      !find(flite, "utt_relation", library->relation) ||
      !find(flite, "relation_head", library->first_item) ||
      !find(flite, "item_next", library->next_item) ||
      !find(flite, "item_feat_string", library->feature) ||
      !find(flite, "delete_utterance", library->free_utterance) ||
      !find(flite, "new_audio_streaming_info", library->new_streaming) ||
      !find(flite, "audio_streaming_info_val", library->streaming_value) ||
      !find(flite, "flite_feat_set", library->set_value) ||
      !find(handles.back(), ("register_" + std::string(known->name)).c_str(),
            library->register_voice)) {
    error = std::string(FLITE) + " or its voice lacks the functions of flite 2";
    return nullptr;
  }
  library->init();
  library->voice = library->register_voice(nullptr);
  if (library->voice == nullptr) {
    error = "flite cannot make its voice " + std::string(known->name);
    return nullptr;
  }
  library->set_float(library->voice->features, "duration_stretch", settings.duration_stretch);
  // The voice's own pitch unless the language sets one: the mean of its fundamental frequency.
  if (settings.pitch_hertz > 0) {
    library->set_float(library->voice->features, "int_f0_target_mean", settings.pitch_hertz);
  }
  // The samples come to us as the voice makes them, so that a long sentence starts as soon as a
  // short one.
  library->streaming = library->new_streaming();
  if (library->streaming == nullptr) {
    error = "flite cannot hand over its samples";
    return nullptr;
  }
  library->streaming->asc = &take_samples;
  library->set_value(library->voice->features, "streaming_info",
                     library->streaming_value(library->streaming));
  return std::unique_ptr<SpeechSynthesizer>(new SpeechSynthesizer(std::move(library)));
}

SpeechSynthesizer::SpeechSynthesizer(std::unique_ptr<Library> library)
    : library_(std::move(library)) {}

SpeechSynthesizer::~SpeechSynthesizer() = default;

void SpeechSynthesizer::synthesize(std::string_view text, const Sink& sink) {
  const std::string terminated(text);
  Synthesis synthesis{&sink, false, {}};
  synthesis.lead_in.reserve(2 * LEAD_IN);
  library_->streaming->userdata = &synthesis;
  cst_wave* wave = library_->text_to_wave(terminated.c_str(), library_->voice);
  library_->streaming->userdata = nullptr;
  if (wave != nullptr) library_->free_wave(wave);
}

std::vector<std::string> SpeechSynthesizer::phones(std::string_view text) {
  const std::string terminated(text);
  std::vector<std::string> out;
  cst_utterance* utterance = library_->synth_text(terminated.c_str(), library_->voice);
  if (utterance == nullptr) return out;
  for (const cst_item* item = library_->first_item(library_->relation(utterance, "Segment"));
       item != nullptr; item = library_->next_item(item)) {
    out.emplace_back(library_->feature(item, "name"));
  }
  library_->free_utterance(utterance);
  return out;
}

Voice::Voice(SpeechMixer& mixer, const char* library_folder)
    : mixer_(mixer), library_folder_(library_folder) {}

void Voice::use(const VoiceSettings& settings) {
  std::lock_guard lock(mutex_);
  if (started_) return;  // the voice is loading or loaded: it keeps the settings it was given
  engine_ = settings.engine;
  voice_name_ = settings.voice_name;
  settings_ = settings;
  settings_.engine = engine_;
  settings_.voice_name = voice_name_;
}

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
  VoiceSettings settings;
  {
    std::lock_guard lock(mutex_);
    settings = settings_;  // set before the start, and never after it
  }
  const std::unique_ptr<SpeechSynthesizer> synthesizer =
      SpeechSynthesizer::load(settings, error, library_folder_);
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
