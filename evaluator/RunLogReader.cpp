#include "evaluator/RunLogReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "common/NumberText.h"
#include "platform/Files.h"
#include "platform/PrintableText.h"

namespace evaluator {
namespace {

// What a column may hold: a whole number (the plant keeps it in an integer) or a real, in
// the range of the plant's field.
enum class Form { Whole, Real };

// How one column is checked. Hour() tests the form first and then the range, both ends allowed.
// The limits are doubles because each field is parsed as a double, which holds every 32-bit
// integer exactly.
struct ColumnRule {
    LogColumn column;
    Form form;
    double min;
    double max;
    bool required = true;  // a log without it is refused; else its value is 0 when absent
};

constexpr double kRealLimit = 3.5e38;  // past the largest 32-bit real
constexpr double kI16Min = std::numeric_limits<int16_t>::min(), kI16Max = std::numeric_limits<int16_t>::max();
constexpr double kI32Min = std::numeric_limits<int32_t>::min(), kI32Max = std::numeric_limits<int32_t>::max();

// The columns the report reads, each of which a log's header must name (but the grade's), with what a line
// may hold in them (the total damage, which the simulator writes whole, may be any real).
constexpr ColumnRule kRules[] = {
    {LogColumn::Day, Form::Whole, 1, kI16Max},
    {LogColumn::Hour, Form::Whole, 0, 23},
    {LogColumn::Demand, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::Rods, Form::Whole, kI16Min, kI16Max},
    {LogColumn::Pcp, Form::Whole, kI16Min, kI16Max},
    {LogColumn::Scp, Form::Whole, kI16Min, kI16Max},
    {LogColumn::Acp, Form::Whole, kI16Min, kI16Max},
    {LogColumn::CoreTemp, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::ExchangerTemp, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::CondenserTemp, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::TowerTemp, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::OutputPct, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::Fuel, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::Damage, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::Radiation, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::Exposure, Form::Real, -kRealLimit, kRealLimit},
    {LogColumn::NetProfit, Form::Whole, kI32Min, kI32Max},
    {LogColumn::Score, Form::Real, -kRealLimit, kRealLimit},
    // For an exercise's grade, from the logs that have them.
    {LogColumn::PcsLevel, Form::Whole, kI16Min, kI16Max, false},
    {LogColumn::ScsLevel, Form::Whole, kI16Min, kI16Max, false},
    {LogColumn::RcsLevel, Form::Whole, kI16Min, kI16Max, false},
    {LogColumn::PrcpOn, Form::Whole, 0, 1, false},
    {LogColumn::SrcpOn, Form::Whole, 0, 1, false},
    {LogColumn::PprvOpen, Form::Whole, 0, 1, false},
    {LogColumn::SprvOpen, Form::Whole, 0, 1, false},
    {LogColumn::TurbineTrip, Form::Whole, 0, 1, false},
    {LogColumn::SteamValve1Open, Form::Whole, 0, 1, false},
    {LogColumn::SteamValve2Open, Form::Whole, 0, 1, false},
    {LogColumn::Scram, Form::Whole, 0, 1, false},
    {LogColumn::EmergencyPower, Form::Whole, 0, 1, false},
    {LogColumn::AutoControl, Form::Whole, 0, 1, false},
    {LogColumn::Evacuating, Form::Whole, 0, 1, false},
    {LogColumn::Meltdown, Form::Whole, kI16Min, kI16Max, false},
};
// Entries of use_ from 0 up to this bound are indexes into kRules. Columns are matched by name, so
// the order of the rules only decides which missing column a refusal names first.
constexpr size_t kReadColumns = std::size(kRules);
constexpr std::string_view kMessageColumn = common::LogColumnName(LogColumn::Message);
constexpr std::string_view kEventsColumn = common::LogColumnName(LogColumn::Events);
// Negative, like kUnused and kMessage, so that it can share use_ with the rule indexes, which
// start at 0. The three values must stay distinct.
constexpr int kEvents = -3;

std::string Name(const ColumnRule& rule) { return std::string(common::LogColumnName(rule.column)); }

// Where each column of the header is used: a rule of kRules, the message, or nothing.
constexpr int kUnused = -1;
constexpr int kMessage = -2;

// The mask keeps the number to two digits, so the longest result is four characters and its
// terminator.
std::string Hex(unsigned byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte & 0xFFu);
    return text;
}

// A field's text for a refusal: printable and short.
std::string Quoted(std::string_view field) {
    // Counted in bytes of the raw field: one of 30 bytes is shown by its first 24 and three dots.
    // The cut may fall inside a UTF-8 character.
    constexpr size_t kShown = 24;
    std::string shown = platform::PrintableText(field.substr(0, kShown), platform::kEveryByteShown);
    if (field.size() > kShown) shown += "...";
    return "'" + shown + "'";
}

// Serves for one text only: Parse() does not reset line_ or messageIndex_, and a second text would
// get wrong line numbers and message indexes.
class Parser {
  public:
    explicit Parser(RunLog& log) : log_(log) {}

    std::optional<LogRefusal> Parse(std::string_view text) {
        log_ = RunLog{};
        // Without this test an empty text would skip the loop and be refused for having no hours
        // after a header it does not have.
        if (text.empty()) return Refuse(1, "the file is empty, not a run log");
        size_t start = 0;
        while (start < text.size()) {
            // Counted before the checks, so that the refusals in this loop name the line being
            // read, from 1.
            ++line_;
            const size_t end = text.find('\n', start);
            // The line without its '\n'. A carriage return before it stays in and is refused as a
            // control character, so a log with CR LF line ends does not pass.
            const std::string_view rest =
                text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            // Comes before the scan and the split, which bounds their work on a line. A long tail
            // without a line end is therefore reported as too long, not as cut short.
            if (rest.size() > kMaxLogLineBytes) {
                return Refuse(line_,
                              "longer than " + std::to_string(kMaxLogLineBytes) + " bytes, not a line of a run log");
            }
            if (std::string reason = Characters(rest); !reason.empty()) return Refuse(line_, reason);
            // Such a line must not be read: its last number may have lost digits and still parse,
            // as 12 left from 1250.
            if (end == std::string_view::npos) return Refuse(line_, "cut short: the last line has no line end");
            if (std::string reason = Line(rest); !reason.empty()) return Refuse(line_, reason);
            // After the final '\n' start equals the size and the loop ends, so no empty extra line
            // is read.
            start = end + 1;
        }
        // A header alone; line_ + 1 is where the first hour should stand. An accepted log
        // therefore has at least one hour, which the report relies on when it takes front() and
        // back().
        if (log_.hours.empty()) return Refuse(line_ + 1, "no hours after the header");
        return std::nullopt;
    }

  private:
    // A refused log leaves nothing read.
    std::optional<LogRefusal> Refuse(size_t line, std::string reason) {
        log_ = RunLog{};
        return LogRefusal{LogRefusal::Kind::Content, line, std::move(reason)};
    }

    // A line holds no control character: text and the code page's graphics only.
    static std::string Characters(std::string_view line) {
        for (size_t i = 0; i < line.size(); ++i) {
            // The cast matters: where char is signed, bytes from 0x80 up would be negative and be
            // refused below as control characters.
            const auto byte = static_cast<unsigned char>(line[i]);
            if (byte < 0x20 || byte == 0x7F) {
                return "a control character (" + Hex(byte) + ") at column " + std::to_string(i + 1);
            }
        }
        return {};
    }

    std::string Line(std::string_view line) {
        if (std::string reason = Split(line); !reason.empty()) return reason;
        return line_ == 1 ? Header() : Hour();
    }

    // The line's fields into fields_: separated by commas; a field that begins with a quote
    // runs to the next lone quote, with doubled quotes standing for one.
    std::string Split(std::string_view line) {
        fields_.clear();
        size_t i = 0;
        // One turn for each field. The field is added before the end of the line is tested, so
        // "a," gives two fields, the second empty, and an empty line gives one empty field.
        for (;;) {
            std::string& field = fields_.emplace_back();
            if (i < line.size() && line[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= line.size()) return "a quoted field without its closing quote";
                    if (line[i] == '"') {
                        // A doubled quote is a quote in the text, a lone one ends the field:
                        // "a""b",5 gives the fields a"b and 5.
                        if (i + 1 < line.size() && line[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += line[i++];
                }
                if (i < line.size() && line[i] != ',')
                    return "text after the closing quote of field " + std::to_string(fields_.size());
            } else {
                const size_t comma = line.find(',', i);
                const size_t end = comma == std::string_view::npos ? line.size() : comma;
                field.assign(line.substr(i, end - i));
                if (field.find('"') != std::string::npos)
                    return "a quote inside field " + std::to_string(fields_.size());
                i = end;
            }
            if (i >= line.size()) return {};
            ++i;  // the comma
        }
    }

    // Fills use_ with one entry for each column in the file's order. Names that match nothing the
    // report reads stay kUnused and are accepted.
    std::string Header() {
        use_.assign(fields_.size(), kUnused);
        std::array<bool, kReadColumns> found{};
        bool message = false;
        for (size_t i = 0; i < fields_.size(); ++i) {
            const std::string& name = fields_[i];
            // A line of numbers where the header should be fails here at its first field, before
            // the search for missing columns.
            const bool named = !name.empty() && name[0] >= 'a' && name[0] <= 'z' &&
                               name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
            if (!named) {
                return "not the header of a run log (" + Quoted(name) + " is no column name)";
            }
            // With two columns of one name, the later field would silently overwrite the earlier
            // one in Hour().
            for (size_t j = 0; j < i; ++j) {
                if (fields_[j] == name) return "the column " + Quoted(name) + " is named twice";
            }
            if (name == kMessageColumn) {
                use_[i] = kMessage;
                message = true;
            }
            if (name == kEventsColumn) {
                use_[i] = kEvents;
                // Decided by the header alone, even if the events field of each line is empty.
                log_.namesSources = true;
            }
            // kRules has no rule for the message or the events, so this search leaves the entries
            // set above alone.
            for (size_t c = 0; c < kReadColumns; ++c) {
                if (name == Name(kRules[c])) {
                    use_[i] = static_cast<int>(c);
                    found[c] = true;
                }
            }
        }
        // Only after the whole header is seen, as columns may stand in any order. An absent column
        // that is not required leaves its value at 0 in each hour.
        for (size_t c = 0; c < kReadColumns; ++c) {
            if (!found[c] && kRules[c].required) return "not the header of a run log (no column '" + Name(kRules[c]) + "')";
        }
        if (!message) return "not the header of a run log (no column '" + std::string(kMessageColumn) + "')";
        return {};
    }

    std::string Hour() {
        // The equal counts are what allow use_ to be indexed by the field number below.
        if (fields_.size() != use_.size()) {
            return std::to_string(fields_.size()) + " fields where the header names " + std::to_string(use_.size());
        }
        LogHour hour;
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (use_[i] == kMessage) {
                hour.message = Message(fields_[i]);
            } else if (use_[i] == kEvents) {
                hour.events = fields_[i];
            } else if (use_[i] >= 0) {
                const ColumnRule& rule = kRules[use_[i]];
                const std::string& text = fields_[i];
                double value = 0;
                // from_chars ignores the locale and takes no leading blank or plus sign.
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                // The end must be the field's end, or 12x would pass as 12. The finite test is
                // needed because from_chars also reads inf and nan.
                if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
                    return Name(rule) + " is " + Quoted(text) + ", not a number";
                }
                // Goes by the value, not the spelling: 12.0 is whole, 12.5 is not.
                if (rule.form == Form::Whole && value != std::floor(value)) {
                    return Name(rule) + " is " + Quoted(text) + ", not a whole number";
                }
                if (value < rule.min || value > rule.max) {
                    return Name(rule) + " is " + Quoted(text) + ", outside " + LogNumber(rule.min) + " to " +
                           LogNumber(rule.max);
                }
                // Stored under the column's own number, not its place in the file or in kRules.
                hour.values[static_cast<size_t>(rule.column)] = value;
            }
        }
        double markDay = 0, markHour = 0;
        // Without an events column hour.events is empty and the result is 0, so such a log has no
        // backtracks.
        const int mark = BacktrackMark(hour.events, markDay, markHour);
        if (mark < 0) return "a backtrack mark that names no day and hour";
        // A mark on the first logged hour has nothing before it to abandon; that hour is taken as
        // an ordinary line.
        if (mark > 0 && !log_.hours.empty()) {
            const LogHour& before = log_.hours.back();
            // The same scale as LogHour::Time(): day 3 hour 5 is 2 * 24 + 5 = 53.
            const double to = (markDay - 1) * 24 + markHour;
            const std::string where = "day " + LogNumber(markDay) + " hour " + LogNumber(markHour);
            if (to > before.Time())
                return "backtracked to " + where + ", after " + DayHourText(before) + " of the line above";
            if (markDay < log_.hours.front()[LogColumn::Day])
                return "backtracked to " + where + ", before the run's start on " + DayHourText(log_.hours.front());
            if (hour.Time() < to) return DayHourText(hour) + " comes before " + where + " it backtracked to";
            // The hours after the point gone back to are abandoned: the run goes on from it.
            Backtrack b;
            b.day = markDay;
            b.hour = markHour;
            // Walks back over the hours later than the point, which works because hours are in
            // time order. With times 50, 51, 51, 52 and a return to 51, keep ends at 3: both
            // passes at 51 stay and the one at 52 is abandoned.
            size_t keep = log_.hours.size();
            while (keep > 0 && log_.hours[keep - 1].Time() > to) --keep;
            // Must be copied before the resize below destroys them.
            b.abandoned.assign(log_.hours.begin() + static_cast<long>(keep), log_.hours.end());
            log_.hours.resize(keep);
            b.at = keep;
            log_.backtracks.push_back(std::move(b));
            log_.hours.push_back(hour);
            return {};
        }
        // Equal times pass, as several passes may share an hour; only a step back without a mark
        // is refused.
        if (!log_.hours.empty() && hour.Time() < log_.hours.back().Time()) {
            const LogHour& before = log_.hours.back();
            return DayHourText(hour) + " comes before " + DayHourText(before) + " of the line above";
        }
        log_.hours.push_back(hour);
        return {};
    }

    // Whether the events hold the instructor's backtrack mark: 1 with its day and hour, 0
    // when they hold none, -1 when the mark is damaged.
    static int BacktrackMark(const std::string& events, double& day, double& hour) {
        const std::string start = std::string(common::LogSourceName(common::LogSource::Instructor)) + ": " +
                                  std::string(common::kBacktrackMarkStart);
        const size_t at = events.find(start);
        if (at == std::string::npos || (at > 0 && events.compare(at - 2, 2, common::kLogEntrySeparator) != 0)) return 0;
        const char* p = events.data() + at + start.size();
        const char* end = events.data() + events.size();
        int d = 0, h = 0;
        auto r = std::from_chars(p, end, d);
        if (r.ec != std::errc{}) return -1;
        const std::string_view middle = " hour ";
        // The length is tested first, so that the view never reaches past the end of the events.
        if (static_cast<size_t>(end - r.ptr) < middle.size() || std::string_view(r.ptr, middle.size()) != middle)
            return -1;
        r = std::from_chars(r.ptr + middle.size(), end, h);
        if (r.ec != std::errc{} || d < 1 || h < 0 || h > 23) return -1;
        // The hour must end the events or be followed by a separator; anything else, as in 17x,
        // makes the mark damaged.
        if (r.ptr != end && std::string_view(r.ptr, end - r.ptr).substr(0, 2) != common::kLogEntrySeparator) return -1;
        // Written only for a complete mark; with 0 or -1 the caller's values stay as they were.
        day = d;
        hour = h;
        return 1;
    }

    // Trims the blanks and returns the text's index in log_.messages, adding it the first time it
    // is seen. Equal messages thus have equal indexes, and lines with a blank message share one
    // entry too.
    uint32_t Message(const std::string& field) {
        const size_t first = field.find_first_not_of(' ');
        const std::string text =
            first == std::string::npos ? std::string() : field.substr(first, field.find_last_not_of(' ') - first + 1);
        const auto [at, added] = messageIndex_.try_emplace(text, static_cast<uint32_t>(log_.messages.size()));
        if (added) log_.messages.push_back(text);
        return at->second;
    }

    RunLog& log_;
    size_t line_ = 0;
    std::vector<std::string> fields_;
    // For each field of the header, an index into kRules or one of the negative marks.
    std::vector<int> use_;
    std::unordered_map<std::string, uint32_t> messageIndex_;
};

}  // namespace

std::optional<LogRefusal> ParseRunLog(std::string_view text, RunLog& log) { return Parser(log).Parse(text); }

std::optional<LogRefusal> ReadRunLog(const std::string& name, RunLog& log) {
    std::vector<uint8_t> bytes;
    const platform::RegularFileRead read = platform::ReadRegularFile(name, kMaxLogBytes, bytes);
    if (read.error != platform::FileError::None) {
        return LogRefusal{LogRefusal::Kind::File, 0,
                          std::string("cannot be read (") + platform::FileErrorText(read.error) + ")"};
    }
    // Tested before parsing, since the bytes that were read would most likely be refused for a cut
    // last line, which hides the real reason.
    if (read.truncated) {
        return LogRefusal{LogRefusal::Kind::Content, 0,
                          "larger than " + std::to_string(kMaxLogBytes >> 20) + " MiB, more than the log of any run"};
    }
    // The log keeps its own strings, so nothing in it points into bytes once this returns.
    return ParseRunLog(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), log);
}

size_t LoggedHours(const RunLog& log) {
    size_t hours = 0;
    // Equal times stand next to each other because hours never go back in time, so comparing
    // neighbours is enough: times 5, 5, 6 count 1 + 0 + 1 = 2.
    for (size_t i = 0; i < log.hours.size(); ++i) hours += i == 0 || log.hours[i].Time() != log.hours[i - 1].Time();
    return hours;
}

std::string LogNumber(double value) { return common::ShortestText(value); }

std::string DayHourText(const LogHour& hour) {
    return "day " + LogNumber(hour[LogColumn::Day]) + " hour " + LogNumber(hour[LogColumn::Hour]);
}

}  // namespace evaluator
