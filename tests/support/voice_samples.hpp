// The real voice's samples of a text, for the tests of what is done with them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "activities/language.hpp"
#include "platform/voice/voice.hpp"

namespace toly::testing {

inline std::vector<std::int16_t> spoken(const std::string& text) {
  std::string error;
  const std::unique_ptr<SpeechSynthesizer> synthesizer =
      SpeechSynthesizer::load(english().voice, error);
  EXPECT_TRUE(synthesizer) << error;
  std::vector<std::int16_t> samples;
  if (!synthesizer) return samples;
  synthesizer->synthesize(text, [&](const std::int16_t* s, std::size_t n) {
    samples.insert(samples.end(), s, s + n);
    return true;
  });
  return samples;
}

}  // namespace toly::testing
