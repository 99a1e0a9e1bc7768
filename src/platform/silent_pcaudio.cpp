// libpcaudio's interface with no device behind it, for espeak-ng alone. espeak-ng 1.51 makes an
// audio object as it starts, even when it hands its samples back to us instead of playing them:
// through the real libpcaudio that loads PulseAudio's client libraries and connects to the sound
// server, for nothing. The voice loads this library, under the real one's name, before it loads
// espeak-ng, so that the dynamic loader hands espeak-ng this one.
//
// It is built on its own, with no C library (it calls nothing), and its bytes go into the game.
#include <cstddef>
#include <cstdint>

struct audio_object;

extern "C" {

audio_object* create_audio_device_object(const char*, const char*, const char*) {
  return nullptr;
}

int audio_object_open(audio_object*, int, std::uint32_t, std::uint8_t) {
  return -1;
}

void audio_object_close(audio_object*) {}

void audio_object_destroy(audio_object*) {}

int audio_object_write(audio_object*, const void*, std::size_t) {
  return -1;
}

int audio_object_drain(audio_object*) {
  return 0;
}

int audio_object_flush(audio_object*) {
  return 0;
}

const char* audio_object_strerror(audio_object*, int) {
  return "no audio device: the game plays the voice itself";
}

// For the tests: tells this library from the real one.
int toly_silent_pcaudio() {
  return 1;
}

}  // extern "C"
