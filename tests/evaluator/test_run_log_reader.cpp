// The run log read back for the report: a sound log in any order of its columns, with or
// without columns the report does not use, and every damaged, truncated or foreign one
// refused with the line at fault.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunLogText.h"
#include "evaluator/RunLogReader.h"
#include "platform/PrintableText.h"
#include "support/ScratchDirectory.h"

namespace {

using evaluator::LogColumn;
using evaluator::LogRefusal;
using evaluator::ParseRunLog;
using evaluator::RunLog;
using report_testing::Hour;
using report_testing::kHeader;
using report_testing::Line;
using report_testing::LogText;

// The line of a default hour, without its line end, so each case adds "\n" itself or leaves it
// off. It starts with day 1 and hour 0, holds 20 fields and ends with the message.
const std::string kHour = Line(Hour{});

// Two hours on either side of midnight, day 3 hour 23 and day 4 hour 0, differ only in time and in
// the blanks around the message. That checks the day change and the sharing of messages at once.
TEST(RunLogReader, ASoundLogGivesEveryHourWithItsValuesAndMessage) {
    Hour hot;
    hot.day = 3;
    hot.hour = 23;
    hot.rods = 40;
    // 612.5 has an exact binary form, so it can be compared with EXPECT_EQ after its trip through
    // text.
    hot.core = 612.5;
    hot.profit = -1234567;
    hot.message = "  Reduce Power Output!  ";
    Hour next = hot;
    next.day = 4;
    next.hour = 0;
    next.message = "Reduce Power Output!";
    RunLog log;
    // ParseRunLog returns the refusal, so an empty result means the log was read.
    ASSERT_FALSE(ParseRunLog(LogText({hot, next}), log));
    ASSERT_EQ(log.hours.size(), 2u);
    EXPECT_EQ(log.hours[0][LogColumn::Day], 3);
    EXPECT_EQ(log.hours[0][LogColumn::Rods], 40);
    EXPECT_EQ(log.hours[0][LogColumn::CoreTemp], 612.5);
    EXPECT_EQ(log.hours[0][LogColumn::NetProfit], -1234567);
    // Time counts hours from day 1 hour 0: day 3 hour 23 is (3 - 1) * 24 + 23 = 71.
    EXPECT_EQ(log.hours[0].Time(), 2 * 24 + 23);
    // The message without its blanks, kept once for both lines.
    ASSERT_EQ(log.messages.size(), 1u);
    // An hour holds an index into log.messages, not the text itself, so two hours with the same
    // message after trimming hold the same index.
    EXPECT_EQ(log.messages[log.hours[1].message], "Reduce Power Output!");
    EXPECT_EQ(log.hours[0].message, log.hours[1].message);
}

// The columns are found by name: another order, a pass counter in front, an unknown column,
// a quoted message with a comma and a quote, and the code page's degree sign all read.
TEST(RunLogReader, ColumnsAreFoundByNameWhereverTheyStand) {
    // The twenty columns the report needs stand here in reverse, from message to day, with "pass"
    // before them and "future_column" after, so each row below must have 22 fields. The second row
    // leaves the last field empty, which is no fault in a column the reader does not know.
    const std::string header =
        "pass,message,score,net_profit,exposure_rad,radiation_mrad_per_hour,total_damage,fuel_pct,output_pct,"
        "output_mw,tower_temp,condenser_temp,exchanger_temp,core_temp,acp_pct,scp_pct,pcp_pct,rods_pct,demand_pct,"
        "hour,day,future_column";
    const std::string text =
        header + "\n" +
        "1,\"Emergency Power Activated, 72Hours \"\"Remain\"\"\",5,-7,0.5,0.011,2,99.5,70,2100,90,140,"
        "348,591.25,0,77,67,12,70,5,2,x\n" +
        "2,70%   591\xF8,5,-7,0.5,0.011,2,99.5,70,2100,90,140,348,591.25,0,77,67,12,70,6,2,\n";
    RunLog log;
    const auto refusal = ParseRunLog(text, log);
    // The text after << is evaluated only when the assertion fails, which is just when there is a
    // refusal to dereference.
    ASSERT_FALSE(refusal) << refusal->reason;
    ASSERT_EQ(log.hours.size(), 2u);
    const evaluator::LogHour& h = log.hours[0];
    // The values of neighbouring columns differ here (day 2, hour 5, demand 70, rods 12, pcp 67,
    // scp 77), so a reader that took a column one place off would fail.
    EXPECT_EQ(h[LogColumn::Day], 2);
    EXPECT_EQ(h[LogColumn::Hour], 5);
    EXPECT_EQ(h[LogColumn::Demand], 70);
    EXPECT_EQ(h[LogColumn::Rods], 12);
    EXPECT_EQ(h[LogColumn::Pcp], 67);
    EXPECT_EQ(h[LogColumn::Scp], 77);
    EXPECT_EQ(h[LogColumn::CoreTemp], 591.25);
    EXPECT_EQ(h[LogColumn::TowerTemp], 90);
    EXPECT_EQ(h[LogColumn::OutputPct], 70);
    EXPECT_EQ(h[LogColumn::Fuel], 99.5);
    EXPECT_EQ(h[LogColumn::Exposure], 0.5);
    EXPECT_EQ(h[LogColumn::NetProfit], -7);
    // Inside the quoted field the comma belongs to the text and each doubled quote stands for one.
    EXPECT_EQ(log.messages[h.message], "Emergency Power Activated, 72Hours \"Remain\"");
    // The byte 0xF8 is kept as it came; the reader neither converts it nor refuses it as a control
    // character.
    EXPECT_EQ(log.messages[log.hours[1].message], "70%   591\xF8");
}

struct Hostile {
    const char* name;
    std::string text;
    size_t line;
    const char* reason;  // the start of the refusal's reason
};

// Replaces one field of the default line, counted from 0: day is 0, hour 1, rods 3, core
// temperature 7, exposure 16, profit 17, score 18. The loop steps past one comma per field, so
// WithField(1, "24") turns "1,0,..." into "1,24,...". The last field, the message, cannot be
// replaced this way: no comma follows it, and substr would throw.
std::string WithField(int index, const std::string& value) {
    std::string line = kHour;
    size_t start = 0;
    for (int i = 0; i < index; ++i) start = line.find(',', start) + 1;
    const size_t end = line.find(',', start);
    return line.substr(0, start) + value + line.substr(end);
}

TEST(RunLogReader, DamagedTruncatedAndForeignLogsAreRefusedAtTheirLine) {
    const std::string good = kHeader + "\n" + kHour + "\n" + kHour + "\n";
    const Hostile cases[] = {
        {"empty", "", 1, "the file is empty"},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10) +
             "\n",
         1, "a control character (0x7f) at column 1"},
        {"zero bytes", std::string(64, '\0'), 1, "a control character (0x00)"},
        {"header only", kHeader + "\n", 2, "no hours after the header"},
        {"truncated last line", good + kHour.substr(0, 30), 4, "cut short: the last line has no line end"},
        {"no line end at all", kHeader, 1, "cut short"},
        {"another CSV", "name,age\nAnn,32\n", 1, "not the header of a run log (no column 'day')"},
        {"a column missing", kHeader.substr(0, kHeader.rfind(',')) + "\n", 1,
         "not the header of a run log (no column 'message')"},
        {"hours as header", kHour + "\n" + kHour + "\n", 1, "not the header of a run log ('1' is no column name)"},
        {"a column twice", "day," + kHeader + "\n" + kHour + "\n", 1, "the column 'day' is named twice"},
        {"NaN", kHeader + "\n" + WithField(7, "nan") + "\n", 2, "core_temp is 'nan', not a number"},
        {"infinity", kHeader + "\n" + WithField(16, "inf") + "\n", 2, "exposure_rad is 'inf', not a number"},
        {"too large a real", kHeader + "\n" + WithField(18, "1e400") + "\n", 2, "score is '1e400', not a number"},
        {"hex", kHeader + "\n" + WithField(3, "0x10") + "\n", 2, "rods_pct is '0x10', not a number"},
        {"blank in a number", kHeader + "\n" + WithField(3, " 10") + "\n", 2, "rods_pct is ' 10', not a number"},
        {"empty number", kHeader + "\n" + WithField(0, "") + "\n", 2, "day is '', not a number"},
        {"half a rod", kHeader + "\n" + WithField(3, "12.5") + "\n", 2, "rods_pct is '12.5', not a whole number"},
        {"hour 24", kHeader + "\n" + WithField(1, "24") + "\n", 2, "hour is '24', outside 0 to 23"},
        {"day 0", kHeader + "\n" + WithField(0, "0") + "\n", 2, "day is '0', outside 1 to 32767"},
        {"profit past 32 bits", kHeader + "\n" + WithField(17, "3000000000") + "\n", 2,
         "net_profit is '3000000000', outside -2147483648 to 2147483647"},
        {"a field short", good + kHour.substr(0, kHour.rfind(',')) + "\n", 4, "19 fields where the header names 20"},
        {"a field more", good + kHour + ",x\n", 4, "21 fields where the header names 20"},
        {"time goes back", kHeader + "\n" + WithField(0, "5") + "\n" + WithField(0, "4") + "\n", 3,
         "day 4 hour 0 comes before day 5 hour 0 of the line above"},
        {"huge line", good + std::string(5000, '7') + "\n", 4, "longer than 4096 bytes"},
        {"unclosed quote", good + kHour.substr(0, kHour.rfind(',') + 1) + "\"Reduce\n", 4,
         "a quoted field without its closing quote"},
        {"text after a quote", good + kHour.substr(0, kHour.rfind(',') + 1) + "\"a\"b\n", 4,
         "text after the closing quote of field 20"},
        {"quote inside a field", good + kHour.substr(0, kHour.rfind(',') + 1) + "a\"b\n", 4, "a quote inside field 20"},
        {"terminal escape in the message", good + kHour.substr(0, kHour.rfind(',') + 1) + "\x1b]0;owned\x07\n", 4,
         "a control character (0x1b) at column"},
        {"carriage return", kHeader + "\r\n" + kHour + "\r\n", 1, "a control character (0x0d)"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        RunLog log;
        const std::optional<LogRefusal> refusal = ParseRunLog(c.text, log);
        // ASSERT leaves the test here, since the lines below dereference the refusal.
        ASSERT_TRUE(refusal);
        // Content marks a fault in the text itself; File, used further down, marks a log that
        // could not be read at all.
        EXPECT_EQ(refusal->kind, LogRefusal::Kind::Content);
        EXPECT_EQ(refusal->line, c.line);
        EXPECT_TRUE(refusal->reason.starts_with(c.reason)) << refusal->reason;
        // A refused log hands over nothing, not even the sound hours read before the fault, as in
        // the cases built on `good`.
        EXPECT_TRUE(log.hours.empty() && log.messages.empty());
        // Whatever the log held, the refusal is printable.
        EXPECT_EQ(platform::PrintableText(refusal->reason, platform::kEveryByteShown), refusal->reason);
    }
}

TEST(RunLogReader, OnlyARegularFileOfAtMost64MiBIsRead) {
    testing_files::ScratchDirectory dir;
    { std::ofstream("run.csv") << LogText({Hour{}}); }
    RunLog log;
    EXPECT_FALSE(evaluator::ReadRunLog("run.csv", log));
    EXPECT_EQ(log.hours.size(), 1u);

    std::filesystem::create_directory("folder.csv");
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. The reader has to refuse it without such a wait, or the test would hang.
    ASSERT_EQ(::mkfifo("fifo.csv", 0600), 0);
    // /dev/zero gives bytes without end, so a reader that followed the link and read to the end of
    // the file would never finish.
    std::filesystem::create_symlink("/dev/zero", "device.csv");
    for (const char* name : {"missing.csv", "folder.csv", "fifo.csv", "device.csv"}) {
        SCOPED_TRACE(name);
        const std::optional<LogRefusal> refusal = evaluator::ReadRunLog(name, log);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->kind, LogRefusal::Kind::File);
        // Lines count from 1, so 0 says that no line is at fault.
        EXPECT_EQ(refusal->line, 0u);
        EXPECT_TRUE(refusal->reason.starts_with("cannot be read (")) << refusal->reason;
    }

    // A sound start and a file that goes on past the bound: not read to its end.
    {
        // The inner block closes the stream, so the text is on disk before resize_file changes the
        // length.
        std::ofstream big("big.csv");
        big << LogText({Hour{}});
    }
    // Growing a file fills it with zero bytes, which would be refused as control characters if
    // they were parsed. The reason expected below therefore also shows that the size is judged
    // first.
    std::filesystem::resize_file("big.csv", evaluator::kMaxLogBytes + 1);
    const std::optional<LogRefusal> refusal = evaluator::ReadRunLog("big.csv", log);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, LogRefusal::Kind::Content);
    EXPECT_EQ(refusal->reason, "larger than 64 MiB, more than the log of any run");
}

TEST(RunLogReader, TextFromOutsideIsMadePrintableForTheTerminal) {
    EXPECT_EQ(platform::PrintableText("run.csv", platform::kEveryByteShown), "run.csv");
    // The backslash is doubled so that a real one cannot be taken for the start of an escape. With
    // kEveryByteShown the two UTF-8 bytes of the accented letter are written out as well, one
    // escape per byte.
    EXPECT_EQ(platform::PrintableText("a\x1b[2Jb\\c\n\xC3\xA9", platform::kEveryByteShown),
              "a\\x1b[2Jb\\\\c\\x0a\\xc3\\xa9");
}

}  // namespace

namespace {

// A log with the events column: each hour's line, then what acted in it.
std::string EventsLog(const std::vector<std::pair<Hour, std::string>>& lines) {
    // Puts the events after the message as a 21st column. They are written without quotes, so the
    // text passed in must hold no comma or quote; several events in one hour are parted by "; ".
    std::string text = kHeader + ",events\n";
    for (const auto& [hour, events] : lines) text += Line(hour) + "," + events + "\n";
    return text;
}

Hour At(int day, int hour) {
    Hour h;
    h.day = day;
    h.hour = hour;
    return h;
}

// The sixth hour goes back to day 3 hour 1 and carries a mark naming day 3 hour 0. The hours after
// that point, the first 3 1 and 3 2, move to the backtrack's abandoned list, and the marked line
// follows 3 0. The mark is found although another event shares its field.
TEST(RunLogReader, AMarkedBacktrackAbandonsTheHoursAfterItsPointAndGoesOn) {
    RunLog log;
    const std::string text = EventsLog({{At(2, 22), ""},
                                        {At(2, 23), "scenario: turbine-trip"},
                                        {At(3, 0), ""},
                                        {At(3, 1), "operator: pcp set to 40"},
                                        {At(3, 2), ""},
                                        {At(3, 1), "instructor: BACKTRACK to day 3 hour 0; controller: rods 1 to 2"},
                                        {At(3, 2), ""}});
    ASSERT_EQ(ParseRunLog(text, log), std::nullopt);
    ASSERT_EQ(log.hours.size(), 5u);  // 2 22, 2 23, 3 0, then the new branch's 3 1 and 3 2
    // Index 3 is the marked line itself, day 3 hour 1.
    EXPECT_EQ(log.hours[3].Time(), 2 * 24 + 1);
    EXPECT_EQ(log.hours[1].events, "scenario: turbine-trip");
    ASSERT_EQ(log.backtracks.size(), 1u);
    // `at` is the index in log.hours of the first hour of the new branch, while `day` and `hour`
    // name the point gone back to.
    EXPECT_EQ(log.backtracks[0].at, 3u);
    EXPECT_EQ(log.backtracks[0].day, 3);
    EXPECT_EQ(log.backtracks[0].hour, 0);
    ASSERT_EQ(log.backtracks[0].abandoned.size(), 2u);
    // Abandoned hours keep their own events, so the report can still show what was done in them.
    EXPECT_EQ(log.backtracks[0].abandoned[0].events, "operator: pcp set to 40");
}

TEST(RunLogReader, TimeGoingBackWithoutAMatchingMarkIsRefusedWithTheLine) {
    // Each case gives the events of the last line and the whole reason expected for it.
    const struct {
        const char* name;
        std::string events;
        std::string reason;
    } cases[] = {
        {"no mark", "", "day 3 hour 1 comes before day 3 hour 2 of the line above"},
        {"a mark after the line above", "instructor: BACKTRACK to day 4 hour 0",
         "backtracked to day 4 hour 0, after day 3 hour 2 of the line above"},
        {"a mark before the run's start", "instructor: BACKTRACK to day 1 hour 0",
         "backtracked to day 1 hour 0, before the run's start on day 2 hour 23"},
        {"a damaged mark", "instructor: BACKTRACK to day x", "a backtrack mark that names no day and hour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunLog log;
        const auto refusal = ParseRunLog(
            EventsLog({{At(2, 23), ""}, {At(3, 0), ""}, {At(3, 1), ""}, {At(3, 2), ""}, {At(3, 1), c.events}}), log);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->line, 6u);
        EXPECT_EQ(refusal->reason, c.reason);
        EXPECT_TRUE(log.hours.empty());
    }
}

}  // namespace
