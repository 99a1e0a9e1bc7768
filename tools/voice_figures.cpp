// The voice's figures on the real speaker (SDL's dummy audio driver unless SDL_AUDIODRIVER names
// another): the time from a request to its first sample leaving for the device, on a running
// device and on one closed by a silence; the CPU of the process while it speaks; its resident
// memory before the voice is loaded and after the first word; the level of a word against a
// steady note, with the note ducked and not; and, once the voice has gone quiet and the device
// has closed, the CPU and wake-ups of every thread.
// Usage: toly-voice-figures [REPEATS]
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "activities/language.hpp"
#include "media/tone_player.hpp"
#include "media/tone_synth.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/voice/speech_mixer.hpp"
#include "platform/voice/voice.hpp"

namespace {

using Clock = std::chrono::steady_clock;

long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string name = std::string(field) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name, 0) == 0) return std::strtol(line.c_str() + name.size(), nullptr, 10);
  }
  return -1;
}

long resident_kib() {
  return status_kib("VmRSS");
}

// Resident memory split into the heap and stacks (anonymous) and mapped files (the libraries).
std::string resident_parts() {
  return std::to_string(status_kib("RssAnon")) + " KiB anonymous, " +
         std::to_string(status_kib("RssFile")) + " KiB of files";
}

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Context switches of every thread: each is a wake-up of a thread that slept or was preempted.
long switches() {
  long total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::strtol(line.substr(line.find(':') + 1).c_str(), nullptr, 10);
      }
    }
  }
  return total;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void print_times(const char* what, const std::vector<double>& ms) {
  std::printf("%s: median %.1f ms, range %.1f to %.1f ms (%zu requests)\n", what, median(ms),
              *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
              ms.size());
}

double rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// The word against a steady note at the default volume: the voiced parts' level (the loudest
// 20 ms windows, the upper half of those that sound) against the note's, in dB.
void print_levels() {
  std::string error;
  const auto synthesizer = toly::SpeechSynthesizer::load(toly::english().voice, error);
  if (!synthesizer) {
    std::printf("no voice: %s\n", error.c_str());
    return;
  }
  std::vector<std::int16_t> word;
  synthesizer->synthesize("That's right! Eigh is for apple.",
                          [&](const std::int16_t* s, std::size_t n) {
                            word.insert(word.end(), s, s + n);
                            return true;
                          });
  toly::SpeechMixer mixer;
  const std::uint64_t utterance = mixer.begin(0);
  mixer.append(utterance, word.data(), word.size());
  mixer.end(utterance);
  std::vector<std::int16_t> voice(word.size() * toly::SAMPLE_RATE / toly::VOICE_SAMPLE_RATE, 0);
  mixer.mix(voice.data(), voice.size());
  std::vector<double> windows;
  for (std::size_t at = 0; at + 960 <= voice.size(); at += 960) {
    const double level = rms(voice, at, at + 960);
    if (level > 100) windows.push_back(level);
  }
  std::sort(windows.rbegin(), windows.rend());
  windows.resize(std::max<std::size_t>(1, windows.size() / 2));
  double sum = 0;
  for (const double w : windows) sum += w * w;
  const double voiced = std::sqrt(sum / static_cast<double>(windows.size()));
  const double note = toly::ToneRenderer().amplitude();  // a square wave's RMS is its amplitude
  const double peak = *std::max_element(voice.begin(), voice.end(),
                                        [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  std::printf(
      "level at volume 60: voiced speech RMS %.0f, peak %.0f; a steady note RMS %.0f; speech is "
      "%+.1f dB against the note, %+.1f dB against the note ducked by %.1f dB\n",
      voiced, std::abs(peak), note, 20 * std::log10(voiced / note),
      20 * std::log10(voiced / (note * mixer.duck_gain())), -20 * std::log10(mixer.duck_gain()));
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  setenv("SDL_AUDIODRIVER",
         std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
  toly::TonePlayer player;
  toly::SpeechMixer mixer;
  std::atomic<bool> armed{false};
  std::atomic<std::int64_t> heard_at{0};
  toly::AudioOptions options;
  options.speech = &mixer;
  options.tap = [&](const std::int16_t* samples, std::size_t frames) {
    if (!armed) return;
    for (std::size_t i = 0; i < frames; ++i) {
      if (samples[i] != 0) {
        heard_at = Clock::now().time_since_epoch().count();
        armed = false;
        return;
      }
    }
  };
  toly::SdlAudio audio(player, options);
  audio.open();
  if (!audio.has_device()) return 1;
  const long resident_before = resident_kib();
  const std::string parts_before = resident_parts();
  toly::Voice voice(mixer);
  voice.use(toly::english().voice);
  const Clock::time_point load_start = Clock::now();
  voice.load_in_background();
  if (!voice.wait_until_loaded()) return 1;
  const double load_ms =
      std::chrono::duration<double, std::milli>(Clock::now() - load_start).count();

  // Short and long: the voice makes a whole sentence before its first sample, so the longest
  // ones take longest to start.
  const char* texts[] = {"Find kay.",        "Yes! Kay.",
                         "Eigh. Apple.",     "Umbrella. Which letter does umbrella start with?",
                         "Try again.",       "Em!",
                         "Kay, el, and...?", "Do you want to stop? Press why, then Enter."};
  // One request, with the time to its first sample; returns once it has been said.
  auto request = [&](const char* text) {
    heard_at = 0;
    armed = true;
    const Clock::time_point asked = Clock::now();
    voice.say(text);
    audio.wake();
    while (heard_at == 0 && Clock::now() - asked < std::chrono::seconds(2)) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double ms = std::chrono::duration<double, std::milli>(
                          Clock::time_point(Clock::duration(heard_at.load())) - asked)
                          .count();
    while (mixer.speaking()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return ms;
  };

  const long resident_loaded = resident_kib();
  const std::string parts_loaded = resident_parts();
  std::vector<double> running;
  std::vector<double> reopened;
  double speaking_cpu = 0;
  double speaking_wall = 0;
  for (int r = 0; r < repeats; ++r) {
    const char* text = texts[r % std::size(texts)];
    const double cpu = cpu_seconds();
    const Clock::time_point wall = Clock::now();
    running.push_back(request(text));
    speaking_cpu += cpu_seconds() - cpu;
    speaking_wall += std::chrono::duration<double>(Clock::now() - wall).count();
    // Then a silence long enough for the device to close, and a word that opens it again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    audio.rest();
    if (!audio.resting()) std::printf("the device did not close after the silence\n");
    reopened.push_back(request(text));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const long resident_spoken = resident_kib();

  // Quiet again: the device closes, and nothing should run.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  audio.rest();
  const double idle_cpu = cpu_seconds();
  const long idle_switches = switches();
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const double idle_percent = (cpu_seconds() - idle_cpu) / 5 * 100;
  const long idle_wakeups = switches() - idle_switches;

  std::printf("audio driver %s; voice loaded in %.1f ms on its thread\n",
              std::getenv("SDL_AUDIODRIVER"), load_ms);
  print_times("request -> first speech sample, device running", running);
  print_times("request -> first speech sample, device closed by a silence", reopened);
  std::printf("CPU while speaking: %.1f %% of a core (%.2f s CPU over %.2f s)\n",
              speaking_cpu / speaking_wall * 100, speaking_cpu, speaking_wall);
  std::printf(
      "RSS: %ld KiB with the device open, %ld KiB with the voice loaded (+%ld KiB), "
      "%ld KiB after %d words (+%ld KiB)\n",
      resident_before, resident_loaded, resident_loaded - resident_before, resident_spoken,
      2 * repeats, resident_spoken - resident_before);
  std::printf("  before the voice: %s; with it loaded: %s; after the words: %s\n",
              parts_before.c_str(), parts_loaded.c_str(), resident_parts().c_str());
  std::printf("after the last word, device %s: %.2f %% CPU and %ld wake-ups over 5 s\n",
              audio.resting() ? "closed" : "still open", idle_percent, idle_wakeups);
  audio.close();
  print_levels();
  return 0;
}
