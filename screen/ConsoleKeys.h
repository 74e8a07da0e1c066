#pragma once
// The instructor's console's actions as they reach the control room: keys of their own in
// the keyboard's queue, so that each is taken at a step boundary like any key, and a journal
// records and replays it at the exact call that took it. They are extended keys (code 0)
// with scan codes no keyboard sends: FREEZE, RUN, and a message to the trainee as a key that
// opens it, one key for each character (printable ASCII) and a key that closes it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace screen {

inline constexpr uint8_t kConsoleFreezeScan = 0x90;
inline constexpr uint8_t kConsoleRunScan = 0x91;
inline constexpr uint8_t kConsoleMessageOpenScan = 0x92;
inline constexpr uint8_t kConsoleMessageCloseScan = 0x93;
// A message's character c (0x20 to 0x7e) is the scan code 0xa0 + (c - 0x20).
inline constexpr uint8_t kConsoleCharacterScan = 0xa0;

inline bool IsConsoleKey(platform::Key key) { return key.Extended() && key.scan >= kConsoleFreezeScan; }

inline std::optional<char> ConsoleCharacter(platform::Key key) {
    if (!key.Extended() || key.scan < kConsoleCharacterScan || key.scan > kConsoleCharacterScan + (0x7e - 0x20))
        return std::nullopt;
    return static_cast<char>(0x20 + (key.scan - kConsoleCharacterScan));
}

// The keys of a message (only its printable ASCII characters are kept).
inline std::vector<platform::Key> ConsoleMessageKeys(const std::string& text) {
    std::vector<platform::Key> keys{platform::ExtendedKey(kConsoleMessageOpenScan)};
    for (unsigned char c : text)
        if (c >= 0x20 && c <= 0x7e) keys.push_back(platform::ExtendedKey(static_cast<uint8_t>(kConsoleCharacterScan + (c - 0x20))));
    keys.push_back(platform::ExtendedKey(kConsoleMessageCloseScan));
    return keys;
}

}  // namespace screen
