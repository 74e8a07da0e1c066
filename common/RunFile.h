#pragma once
// The run file TALVERNS.COR: the results of one finished run, 82 bytes of 25 little-endian
// fields, written by the simulator at the end of a run and read and deleted by the
// evaluation program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace common {

inline constexpr const char* kRunFile = "TALVERNS.COR";
inline constexpr int kRunFileSize = 82;

// The run file's fields in the order of the file, each with its type and the PlantState
// field it is taken from at the end of a run: PLANT(type, name) is the plant's field of the
// same name, CLOCK(type, name) the run's wall-clock duration, which the control room keeps.
// The record, its encoding and decoding, and plant::MakeRunRecord all follow this one list.
#define TALVERN_RUN_RECORD_FIELDS(PLANT, CLOCK) \
    PLANT(int16_t, meltdownCode)                \
    PLANT(int32_t, totalPower)                  \
    PLANT(int16_t, day)                         \
    PLANT(int16_t, runLength)                   \
    PLANT(float, mwOutput)                      \
    PLANT(float, score)                         \
    PLANT(float, coreTemp)                      \
    PLANT(int16_t, daysDownMaintenance)         \
    PLANT(int16_t, daysToRepair)                \
    PLANT(float, daysAtTarget)                  \
    PLANT(float, averageOutput)                 \
    PLANT(float, powerValue)                    \
    PLANT(float, laborCost)                     \
    PLANT(float, leaseCost)                     \
    PLANT(float, overheadCost)                  \
    PLANT(double, powerCost)                    \
    PLANT(int32_t, netProfit)                   \
    PLANT(float, radiationExposure)             \
    CLOCK(float, elapsedSeconds)                \
    PLANT(int16_t, profitDaysInt)               \
    PLANT(int16_t, maintenanceCount)            \
    PLANT(int16_t, refuelCount)                 \
    PLANT(int16_t, daysDownRefuel)              \
    PLANT(int16_t, nrcEvents)                   \
    PLANT(int16_t, nrcEmergencies)

struct RunRecord {
#define TALVERN_RUN_RECORD_MEMBER(type, name) type name = 0;
    TALVERN_RUN_RECORD_FIELDS(TALVERN_RUN_RECORD_MEMBER, TALVERN_RUN_RECORD_MEMBER)
#undef TALVERN_RUN_RECORD_MEMBER
};

std::vector<uint8_t> EncodeRunRecord(const RunRecord& run);
// Fields past the end of the bytes read as 0; bytes past 82 are ignored.
RunRecord DecodeRunRecord(const std::vector<uint8_t>& bytes);

// Puts the 25 fields at the start of the file (created if absent) through a temporary file
// renamed over it, so that no one ever finds a partial run file.
platform::FileError WriteRunFile(const RunRecord& run);
// Whether a run the evaluation has not judged is waiting in the run file: a regular file of
// the run's size that the user owns (the user's own link to one counts).
bool RunFileWaiting();
// The end of a run's write: the run file is created only where no run is waiting, never put
// over one (AlreadyExists, the waiting run kept); a name that holds something else is
// written as WriteRunFile does.
platform::FileError WriteNewRunFile(const RunRecord& run);
// Reads the fields from offset 0 (the file is created empty if absent); at most 82 bytes
// are read, and only from a regular file.
platform::FileError ReadRunFile(RunRecord& run);

// An exercise (a run from a snapshot or a scenario) is judged on what happened since its
// start: the simulator hands the evaluation the record of the start point as one argument,
// kExerciseStartOption followed by the record's 82 bytes in 164 hexadecimal digits.
inline constexpr const char* kExerciseStartOption = "--exercise-start=";
std::string ExerciseStartArgument(const RunRecord& start);
// The start record from such an argument; nothing for any other text.
std::optional<RunRecord> ReadExerciseStart(std::string_view argument);
// The exercise's name for its report, one more argument after the start point: the
// scenario's title, else the snapshot's file name, after kExerciseTitleOption.
inline constexpr const char* kExerciseTitleOption = "--exercise-title=";
std::string ExerciseTitleArgument(std::string_view title);
// The title from such an argument; nothing for any other text.
std::optional<std::string> ReadExerciseTitle(std::string_view argument);
// The exercise's own part of a run: the counts, sums and days since `start` (the days of
// the exercise from its first day, its length to the run's last day), with the plant's
// state (the ending, output, core temperature, repairs, average output) as the run ended.
RunRecord ExercisePart(const RunRecord& run, const RunRecord& start);
platform::FileError DeleteRunFile();

}  // namespace common
