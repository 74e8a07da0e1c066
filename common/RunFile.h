#pragma once
// The run file TALVERNS.COR: the results of one finished run, 82 bytes of 25 little-endian
// fields, written by the simulator at the end of a run and read and deleted by the
// evaluation program.

#include <cstdint>
#include <vector>

#include "platform/Files.h"

namespace common {

inline constexpr const char* kRunFile = "TALVERNS.COR";
inline constexpr int kRunFileSize = 82;

struct RunRecord {
    int16_t meltdownCode = 0;
    int32_t totalPower = 0;
    int16_t day = 0;
    int16_t runLength = 0;
    float mwOutput = 0;
    float score = 0;
    float coreTemp = 0;
    int16_t daysDownMaintenance = 0;
    int16_t daysToRepair = 0;
    float daysAtTarget = 0;
    float averageOutput = 0;
    float powerValue = 0;
    float laborCost = 0;
    float leaseCost = 0;
    float overheadCost = 0;
    double powerCost = 0;
    int32_t netProfit = 0;
    float radiationExposure = 0;
    float elapsedSeconds = 0;
    int16_t profitDaysInt = 0;
    int16_t maintenanceCount = 0;
    int16_t refuelCount = 0;
    int16_t daysDownRefuel = 0;
    int16_t nrcEvents = 0;
    int16_t nrcEmergencies = 0;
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
platform::FileError DeleteRunFile();

}  // namespace common
