// Writes a key script for a soak of the game: a child hammering the keyboard for a long time.
// Random keys (letters of both cases, digits, punctuation, Enter, Space, Escape, Tab, Backspace,
// cursor and function keys) in bursts of 1 to 15, each burst typed when the game waits for a key,
// wandering through the menu, every activity and the quit question; then the keys that end the
// game through the quit question from wherever it is.
//
// Usage: toly-soak-script KEYS [SEED] > script.txt
//
// "y" and "Y" are left out of the random keys: typed in the quit question, with Enter after them,
// they would end the game before the soak is over.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> key_names() {
  std::vector<std::string> names;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    if (letter == 'y') continue;
    names.emplace_back(1, letter);
    names.emplace_back(1, static_cast<char>(letter - 'a' + 'A'));
  }
  for (char digit = '0'; digit <= '9'; ++digit) names.emplace_back(1, digit);
  for (const char mark : std::string("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")) {
    // A lone "#" would start a comment.
    names.emplace_back(mark == '#' ? std::string("hash") : std::string(1, mark));
  }
  for (const char* name : {"tab", "backspace", "up", "down", "left", "right", "home", "end", "pgup",
                           "pgdn", "ins", "del", "f1", "f2", "f5", "f10"}) {
    names.emplace_back(name);
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: toly-soak-script KEYS [SEED]\n", stderr);
    return 2;
  }
  const long keys = std::strtol(argv[1], nullptr, 10);
  const unsigned seed = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
  if (keys < 1) {
    std::fputs("toly-soak-script: KEYS must be a positive number\n", stderr);
    return 2;
  }
  const std::vector<std::string> names = key_names();
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> any_name(0, names.size() - 1);
  std::uniform_int_distribution<int> burst(1, 15);
  std::uniform_int_distribution<int> percent(0, 99);
  // The keys that steer are given more weight than their share of the keyboard, so that the run
  // moves between the menu and the activities instead of staying in one of them: Escape leaves
  // an activity after about 30 keys, Space and Enter choose a new one on the menu.
  auto next_key = [&]() -> std::string {
    const int roll = percent(random);
    if (roll < 3) return "esc";
    if (roll < 13) return "space";
    if (roll < 23) return "enter";
    return names[any_name(random)];
  };
  std::string script = "# soak: " + std::to_string(keys) + " random keys, seed " +
                       std::to_string(seed) + "\nkey enter enter\nidle\n";
  for (long typed = 0; typed < keys;) {
    std::string line = "key";
    for (int n = burst(random); n > 0 && typed < keys; --n, ++typed) {
      line += ' ';
      line += next_key();
    }
    script += line + "\nidle\n";
    if (script.size() > (1u << 16)) {
      std::fputs(script.c_str(), stdout);
      script.clear();
    }
  }
  // From an activity, the menu or the quit question, two Escapes lead to an empty quit line.
  script += "key esc\nidle\nkey esc\nidle\ntype y\nkey enter\nidle\n";
  std::fputs(script.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
