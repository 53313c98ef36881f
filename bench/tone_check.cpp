// What --tones=auto does on this machine: opens ALSA's default device as the game does, says
// whether pitched tones play or the bell stands in, and plays the game's three tones if they can.

#include <iostream>

#include "terminal/audio_alsa.hpp"

int main() {
  using telva::AlsaTones;
  auto tones = AlsaTones::start();
  if (!tones || tones->waitUntilOpened() != AlsaTones::State::Ready) {
    std::cout << "tones: no sound device ("
              << (tones ? tones->failure() : std::string("no worker thread"))
              << "): the game rings the terminal bell instead\n";
    return 0;
  }
  for (int hz : {220, 440, 880}) tones->play(hz, 1);
  tones->waitUntilQuiet();
  std::cout << "tones: ALSA's default device plays them; " << tones->tonesWritten()
            << " tones of 1/18.2 s written (220, 440, 880 Hz)\n";
  return 0;
}
