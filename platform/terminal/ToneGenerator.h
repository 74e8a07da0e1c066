#pragma once
// Square-wave tones through SDL's audio subsystem (no video). The terminal backend's Tone
// hands each tone here and then waits its length itself, so a missing audio device changes
// nothing but the silence.

#include <cstdint>
#include <vector>

namespace platform::terminal {

class ToneGenerator {
  public:
    ToneGenerator() = default;
    ToneGenerator(const ToneGenerator&) = delete;
    ToneGenerator& operator=(const ToneGenerator&) = delete;
    ~ToneGenerator() { Close(); }

    // Queues `seconds` of a square wave of `hz` behind what is still playing. The device is
    // opened on the first tone; when that fails, tones are silent from then on.
    void Play(double hz, double seconds);
    // Releases the device (before the program is replaced, and at the end).
    void Close();

  private:
    bool Open();

    bool tried_ = false;
    uint32_t device_ = 0;
    int rate_ = 0;
    double phase_ = 0.0;  // in cycles, carried from tone to tone so that joins do not click
    std::vector<int16_t> samples_;
};

}  // namespace platform::terminal
