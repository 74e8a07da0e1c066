#include "simulator/Options.h"

#include <charconv>

#include "platform/PrintableText.h"

namespace simulator {
namespace {

constexpr const char* kProgram = "TALVERN.001";

std::string Refusal(const std::string& what) { return std::string(kProgram) + ": " + what + " (see --help)"; }

// A seed is a whole number written in decimal digits only, within 64 bits.
std::optional<uint64_t> SeedValue(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    bool seenFailures = false, seenSeed = false, seenLog = false;
    auto refuse = [&](const std::string& what) {
        parsed.outcome = ParsedOptions::Outcome::Refused;
        parsed.refusal = Refusal(what);
        return parsed;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            parsed.outcome = ParsedOptions::Outcome::Help;
            return parsed;
        }
        const size_t equals = argument.find('=');
        const std::string name = argument.starts_with("--") ? argument.substr(0, equals) : argument;
        std::optional<std::string> value;
        if (equals != std::string::npos && argument.starts_with("--")) value = argument.substr(equals + 1);

        if (name == "--failures") {
            if (value) return refuse("--failures takes no value");
            if (seenFailures) return refuse("--failures is given twice");
            seenFailures = true;
            parsed.options.failures = true;
            continue;
        }
        if (name != "--seed" && name != "--log") {
            return refuse("unknown option '" + platform::PrintableText(argument) + "'");
        }
        bool& seen = name == "--seed" ? seenSeed : seenLog;
        if (seen) return refuse(name + " is given twice");
        seen = true;
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return refuse(name + (name == "--seed" ? " needs a number" : " needs a file name"));
            }
            value = arguments[++i];
        }
        if (name == "--seed") {
            parsed.options.seed = SeedValue(*value);
            if (!parsed.options.seed) {
                return refuse("--seed needs a whole number from 0 to 18446744073709551615, not '" +
                              platform::PrintableText(*value) + "'");
            }
        } else {
            if (value->empty()) return refuse("--log needs a file name");
            parsed.options.logFile = *value;
        }
    }
    return parsed;
}

std::vector<std::string> OptionArguments(const Options& options) {
    std::vector<std::string> arguments;
    if (options.failures) arguments.push_back("--failures");
    if (options.seed) {
        arguments.push_back("--seed");
        arguments.push_back(std::to_string(*options.seed));
    }
    if (!options.logFile.empty()) {
        // One argument with "=", so that a file name beginning with "-" stays a value.
        arguments.push_back("--log=" + options.logFile);
    }
    return arguments;
}

std::string HelpText() {
    return "Usage: TALVERN.001 [--failures] [--seed N] [--log FILE]\n"
           "The control-room simulator. Options, for training:\n"
           "  --failures   the random accident may also be a total loss of pump power, the\n"
           "               failure of one coolant pump or a loss-of-coolant accident\n"
           "               (EMERGENCY POWER runs the pumps for 72 hours after a power loss;\n"
           "               the next outage clears the failure)\n"
           "  --seed N     take the run's random numbers from N (0 to 18446744073709551615)\n"
           "               instead of the clock: the same demand, accident day and\n"
           "               equipment for every run with that N, and the same run again for\n"
           "               the same keys at the same hours\n"
           "  --log FILE   write one CSV line per simulated hour to FILE (created, or\n"
           "               emptied when it is empty or a log written before; never one\n"
           "               of the game's own files)\n"
           "  --help       print this text and end\n"
           "The options stay in force for RESTART and for a new run from the evaluation.\n";
}

}  // namespace simulator
