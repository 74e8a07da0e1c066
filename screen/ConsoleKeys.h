#pragma once
// The instructor's console's actions as they reach the control room: keys of their own in
// the platform's queue for them, so that each is taken at a step boundary like any key, no
// flush of the type-ahead loses one, and a journal records and replays it at the exact call
// that took it. They are extended keys (code 0) with scan codes no keyboard sends: FREEZE,
// RUN, a message to the trainee as a key that opens it, one key for each character
// (printable ASCII) and a key that closes it, and every other action as a command in words
// ("EVENT loss-of-coolant", "BACKTRACK 2") framed the same way by a key of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "screen/Simulator.h"

namespace screen {

inline constexpr uint8_t kConsoleFreezeScan = 0x90;
inline constexpr uint8_t kConsoleRunScan = 0x91;
inline constexpr uint8_t kConsoleMessageOpenScan = 0x92;
inline constexpr uint8_t kConsoleMessageCloseScan = 0x93;  // closes a command as well
inline constexpr uint8_t kConsoleCommandOpenScan = 0x94;
// A message's character c (0x20 to 0x7e) is the scan code 0xa0 + (c - 0x20).
inline constexpr uint8_t kConsoleCharacterScan = 0xa0;
// The longest message (the message line's) and command read; a longer one is cut there.
inline constexpr size_t kConsoleMessageMaxLength = 54;
inline constexpr size_t kConsoleCommandMaxLength = 128;
// The most actions held for the next step boundary; later ones are dropped.
inline constexpr size_t kMostHeldConsoleActions = 64;

inline bool IsConsoleKey(platform::Key key) { return key.Extended() && key.scan >= kConsoleFreezeScan; }

inline std::optional<char> ConsoleCharacter(platform::Key key) {
    if (!key.Extended() || key.scan < kConsoleCharacterScan || key.scan > kConsoleCharacterScan + (0x7e - 0x20))
        return std::nullopt;
    return static_cast<char>(0x20 + (key.scan - kConsoleCharacterScan));
}

// The opening key, the text's printable ASCII characters as keys, the closing key.
inline std::vector<platform::Key> ConsoleFramedKeys(uint8_t open, const std::string& text) {
    std::vector<platform::Key> keys{platform::ExtendedKey(open)};
    for (unsigned char c : text)
        if (c >= 0x20 && c <= 0x7e) keys.push_back(platform::ExtendedKey(static_cast<uint8_t>(kConsoleCharacterScan + (c - 0x20))));
    keys.push_back(platform::ExtendedKey(kConsoleMessageCloseScan));
    return keys;
}
// The keys of a message (only its printable ASCII characters are kept).
inline std::vector<platform::Key> ConsoleMessageKeys(const std::string& text) {
    return ConsoleFramedKeys(kConsoleMessageOpenScan, text);
}
// The keys of a command in words.
inline std::vector<platform::Key> ConsoleCommandKeys(const std::string& text) {
    return ConsoleFramedKeys(kConsoleCommandOpenScan, text);
}

// The console's action that `first` starts, in words: "FREEZE", "RUN", "MESSAGE <text>"
// or the command's own words. The rest of
// its keys follow it in the queue and are read here, up to the closing key. A stray
// character or closing key is no action ("").
inline std::string ReadConsoleAction(platform::Platform& io, platform::Key first) {
    if (first == platform::ExtendedKey(kConsoleFreezeScan)) return "FREEZE";
    if (first == platform::ExtendedKey(kConsoleRunScan)) return "RUN";
    const bool message = first == platform::ExtendedKey(kConsoleMessageOpenScan);
    if (!message && first != platform::ExtendedKey(kConsoleCommandOpenScan)) return "";
    const size_t longest = message ? kConsoleMessageMaxLength : kConsoleCommandMaxLength;
    std::string text;
    while (auto key = io.ReadKey()) {
        const std::optional<char> c = ConsoleCharacter(*key);
        if (!c) break;
        if (text.size() < longest) text += *c;
    }
    return message ? "MESSAGE " + text : text;
}

// A key taken while the control room waits for the trainee (a pause, a prompt): when it is
// the console's, its action is read whole and held, to be taken at the next step boundary
// (op::HandleHeldAction, from desk.heldConsoleActions), and the answer is true.
inline bool HoldConsoleKey(Simulator& sim, platform::Key key) {
    if (!IsConsoleKey(key)) return false;
    std::string action = ReadConsoleAction(sim.io, key);
    if (!action.empty() && sim.desk.heldConsoleActions.size() < kMostHeldConsoleActions)
        sim.desk.heldConsoleActions.push_back({std::move(action), sim.io.LastKeyTaken()});
    return true;
}

}  // namespace screen
