/*
 * The steps the record commands share: reading their arguments, reading the records and wording a
 * refusal. Both readers return nothing when the command may go on, and otherwise a finished
 * outcome that the caller returns as it is.
 */
#include "evaluator/CommandArguments.h"

#include <memory>

#include "platform/Files.h"
#include "platform/PrintableText.h"

namespace evaluator {

CommandOutcome Refused(int status, const std::string& line) { return {status, "", kProgram + line + "\n"}; }

std::string Shown(const std::string& text) { return platform::PrintableText(text, platform::kEveryByteShown); }

std::string WhenText(const std::string& utc) {
    // A shorter text is returned unchanged, since it lacks the minutes and substr throws when it
    // starts past the end.
    if (utc.size() < 16) return utc;
    return utc.substr(0, 10) + " " + utc.substr(11, 5);
}

std::optional<CommandOutcome> ReadRecords(const std::string& location, int status,
                                          const std::function<trainees::StoreStatus(trainees::RecordStore&)>& read) {
    // Only a file location can be tested for being there; a server's must go straight to the
    // opening, or it would be taken for records without sessions.
    if (!trainees::IsServerLocation(location) && !platform::NameTaken(location)) return std::nullopt;
    std::unique_ptr<trainees::RecordStore> store;
    trainees::StoreStatus opened = trainees::OpenRecordStore(location, trainees::StoreSettings{}, store);
    // The read's status replaces the opening's, so one test below covers both failures. The store
    // closes on return, so `read` must copy out what it needs.
    if (opened.Ok()) opened = read(*store);
    if (!opened.Ok()) return Refused(status, Shown(location) + ": " + opened.text);
    return std::nullopt;
}

std::optional<CommandOutcome> ReadCommandArguments(const std::vector<std::string>& arguments, size_t first,
                                                   std::initializer_list<ValueOption> options, size_t mostNames,
                                                   const std::string& usage, std::vector<std::string>& names) {
    const auto refused = [&usage](const std::string& line) {
        return CommandOutcome{2, "", "TALVERN.002: " + line + " (" + usage + ")\n"};
    };
    const auto shown = [](const std::string& text) { return platform::PrintableText(text, platform::kEveryByteShown); };
    for (size_t i = first; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const ValueOption* option = nullptr;
        for (const ValueOption& o : options) {
            // The "=" is part of the comparison so that --class does not match --class-report=X.
            if (a == o.name || a.starts_with(std::string(o.name) + "=")) option = &o;
        }
        if (option) {
            const std::string name = option->name;
            // The caller's optionals must be empty at the start, because a filled one means the
            // option was already given.
            if (option->value->has_value()) return refused(name + " is given twice");
            std::string value;
            if (a == name) {
                if (i + 1 >= arguments.size()) return refused(name + " needs a value");
                // The next argument is taken whatever it looks like, even with a leading dash.
                value = arguments[++i];
            } else {
                value = a.substr(name.size() + 1);
            }
            if (value.empty()) return refused(name + " needs a value");
            *option->value = value;
            continue;
        }
        // A lone "-" passes as a plain name.
        if (a.size() > 1 && a[0] == '-') return refused("unknown option '" + shown(a) + "'");
        if (names.size() >= mostNames) return refused("'" + shown(a) + "' is a name too many");
        names.push_back(a);
    }
    return std::nullopt;
}

}  // namespace evaluator
