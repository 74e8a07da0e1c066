#include "platform/terminal/ToneGenerator.h"

#include <SDL.h>
#include <dlfcn.h>
#include <algorithm>
#include <cmath>

namespace platform::terminal {
namespace {

constexpr int kWantedRate = 44100;
constexpr int16_t kAmplitude = 6000;
constexpr double kMaxQueuedSeconds = 2.0;

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a missing sound card on stderr from inside the library. SDL loads ALSA itself;
// loading it here first and keeping it loaded lets us give that same copy a silent error
// handler without linking against it.
void SilenceAlsa() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(IgnoreAlsaError);
    }
}

void IgnoreSdlLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

bool ToneGenerator::Open() {
    if (tried_) return device_ != 0;
    tried_ = true;
    // SDL must not take SIGINT and SIGTERM: Ctrl-C and kill end the program through its own
    // handlers, which restore the terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_LogSetOutputFunction(IgnoreSdlLog, nullptr);
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void ToneGenerator::Play(double hz, double seconds) {
    if (!(seconds > 0) || !Open()) return;
    size_t count = static_cast<size_t>(std::lround(std::min(seconds, kMaxQueuedSeconds) * rate_));
    samples_.assign(count, 0);
    // Below hearing or above what the sample rate can carry, the tone is a rest of its length.
    if (hz >= 20.0 && hz < rate_ / 2.0) {
        double step = hz / rate_;
        for (int16_t& s : samples_) {
            s = phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
            phase_ += step;
            if (phase_ >= 1.0) phase_ -= 1.0;
        }
    }
    // A device that stopped draining must not grow the queue without end.
    if (SDL_GetQueuedAudioSize(device_) > static_cast<Uint32>(kMaxQueuedSeconds * rate_ * sizeof(int16_t))) {
        SDL_ClearQueuedAudio(device_);
    }
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(int16_t)));
}

void ToneGenerator::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (tried_) SDL_Quit();
    tried_ = false;
}

}  // namespace platform::terminal
