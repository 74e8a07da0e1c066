/*
 * Turns a run's record into the run file's bytes and back, keeps a waiting run from being written
 * over, and works out what an exercise added to its start point. The file and the hexadecimal
 * start argument share one layout, since both go through EncodeRunRecord and DecodeRunRecord. A
 * start record travels from ExerciseStartArgument to ReadExerciseStart, and ExercisePart then
 * subtracts it from the finished run. WriteNewRunFile asks RunFileWaiting before it writes;
 * WriteRunFile replaces the file without asking.
 */
#include "common/RunFile.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include <vector>

#include "common/Bytes.h"

namespace common {

// The fields' bytes add up to the file's size.
#define TALVERN_RUN_RECORD_SIZE(type, name) +sizeof(type)
// Eleven int16_t, two int32_t, eleven floats and one double make 22 + 8 + 44 + 8 = 82. The fields
// are summed because sizeof(RunRecord) may include padding.
static_assert(0 TALVERN_RUN_RECORD_FIELDS(TALVERN_RUN_RECORD_SIZE, TALVERN_RUN_RECORD_SIZE) == kRunFileSize);
#undef TALVERN_RUN_RECORD_SIZE

std::vector<uint8_t> EncodeRunRecord(const RunRecord& r) {
    ByteWriter out;
#define TALVERN_RUN_RECORD_PUT(type, name) out.Put(r.name);
    TALVERN_RUN_RECORD_FIELDS(TALVERN_RUN_RECORD_PUT, TALVERN_RUN_RECORD_PUT)
#undef TALVERN_RUN_RECORD_PUT
    return out.Bytes();
}

RunRecord DecodeRunRecord(const std::vector<uint8_t>& bytes) {
    ByteReader in(bytes);
    RunRecord r;
#define TALVERN_RUN_RECORD_GET(type, name) in.Get(r.name);
    // The bytes carry no field names, so the reads must follow the order of the writes; the shared
    // list ensures that.
    TALVERN_RUN_RECORD_FIELDS(TALVERN_RUN_RECORD_GET, TALVERN_RUN_RECORD_GET)
#undef TALVERN_RUN_RECORD_GET
    return r;
}

platform::FileError WriteRunFile(const RunRecord& run) {
    return platform::ReplaceFileBytes(kRunFile, EncodeRunRecord(run));
}

bool RunFileWaiting() {
    const platform::GameFileFacts facts = platform::InspectGameFile(kRunFile);
    return facts.error == platform::FileError::None && facts.size == kRunFileSize && facts.ownedByUser;
}

platform::FileError WriteNewRunFile(const RunRecord& run) {
    if (RunFileWaiting()) return platform::FileError::AlreadyExists;
    const std::vector<uint8_t> bytes = EncodeRunRecord(run);
    if (platform::InspectGameFile(kRunFile).error == platform::FileError::NotFound) {
        const platform::FileError e = platform::CreateFileBytes(kRunFile, bytes);
        // Something took the name meanwhile: a run is kept, anything else written over.
        if (e != platform::FileError::AlreadyExists || RunFileWaiting()) return e;
    }
    // Reached when the name holds something other than a waiting run, whether from the outset or
    // because the creation above came too late.
    return platform::ReplaceFileBytes(kRunFile, bytes);
}

platform::FileError ReadRunFile(RunRecord& run) {
    std::vector<uint8_t> bytes;
    platform::FileError e = platform::ReadFileBytes(kRunFile, bytes, true, kRunFileSize);
    // Decoded even after a failed read, which leaves fields without bytes at 0; only the returned
    // error tells that from a run of zeros.
    run = DecodeRunRecord(bytes);
    return e;
}

platform::FileError DeleteRunFile() { return platform::DeleteFile(kRunFile); }

std::string ExerciseStartArgument(const RunRecord& start) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = kExerciseStartOption;
    for (uint8_t b : EncodeRunRecord(start)) {
        // High digit first: the byte 0x2A becomes "2a".
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0xF]);
    }
    return text;
}

std::string ExerciseTitleArgument(std::string_view title) { return kExerciseTitleOption + std::string(title); }

std::optional<std::string> ReadExerciseTitle(std::string_view argument) {
    const std::string_view option = kExerciseTitleOption;
    if (!argument.starts_with(option)) return std::nullopt;
    // The option with nothing after it gives an empty title, which differs from no title at all.
    return std::string(argument.substr(option.size()));
}

std::optional<RunRecord> ReadExerciseStart(std::string_view argument) {
    const std::string_view option = kExerciseStartOption;
    if (!argument.starts_with(option)) return std::nullopt;
    const std::string_view hex = argument.substr(option.size());
    if (hex.size() != 2 * static_cast<size_t>(kRunFileSize)) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (char c : hex.substr(i, 2)) {
            // Only lower-case digits count, as ExerciseStartArgument writes them; "2A" makes the
            // whole argument unreadable.
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return DecodeRunRecord(bytes);
}

namespace {

// The growth from `then` to `now`. Integers are subtracted in 64 bits and held to T's range
// instead of wrapping: for int16_t, 30000 less -10000 gives 32767. Reals are subtracted as they
// are.
template <typename T>
T Since(T now, T then) {
    if constexpr (std::is_floating_point_v<T>) {
        return now - then;
    } else {
        const int64_t d = static_cast<int64_t>(now) - static_cast<int64_t>(then);
        return static_cast<T>(std::clamp<int64_t>(d, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
}

}  // namespace

RunRecord ExercisePart(const RunRecord& run, const RunRecord& start) {
    RunRecord r = run;
    // Days count from the exercise's first day, which is its day 1.
    r.day = Since<int16_t>(run.day, static_cast<int16_t>(start.day - 1));
    // Measured from the start's day, not its runLength: a start on day 31 and a run length of 40
    // give 40 - 30 = 10 days.
    r.runLength = Since<int16_t>(run.runLength, static_cast<int16_t>(start.day - 1));
    r.totalPower = Since(run.totalPower, start.totalPower);
    r.score = Since(run.score, start.score);
    r.daysDownMaintenance = Since(run.daysDownMaintenance, start.daysDownMaintenance);
    r.daysAtTarget = Since(run.daysAtTarget, start.daysAtTarget);
    r.powerValue = Since(run.powerValue, start.powerValue);
    r.laborCost = Since(run.laborCost, start.laborCost);
    r.leaseCost = Since(run.leaseCost, start.leaseCost);
    r.overheadCost = Since(run.overheadCost, start.overheadCost);
    r.powerCost = Since(run.powerCost, start.powerCost);
    r.netProfit = Since(run.netProfit, start.netProfit);
    r.radiationExposure = Since(run.radiationExposure, start.radiationExposure);
    r.elapsedSeconds = Since(run.elapsedSeconds, start.elapsedSeconds);
    r.profitDaysInt = Since(run.profitDaysInt, start.profitDaysInt);
    r.maintenanceCount = Since(run.maintenanceCount, start.maintenanceCount);
    r.refuelCount = Since(run.refuelCount, start.refuelCount);
    r.daysDownRefuel = Since(run.daysDownRefuel, start.daysDownRefuel);
    r.nrcEvents = Since(run.nrcEvents, start.nrcEvents);
    r.nrcEmergencies = Since(run.nrcEmergencies, start.nrcEmergencies);
    return r;
}

}  // namespace common
