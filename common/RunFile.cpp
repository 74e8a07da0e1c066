#include "common/RunFile.h"

#include <vector>

#include "common/Bytes.h"

namespace common {

std::vector<uint8_t> EncodeRunRecord(const RunRecord& r) {
    ByteWriter out;
    out.I16(r.meltdownCode);
    out.I32(r.totalPower);
    out.I16(r.day);
    out.I16(r.runLength);
    out.F32(r.mwOutput);
    out.F32(r.score);
    out.F32(r.coreTemp);
    out.I16(r.daysDownMaintenance);
    out.I16(r.daysToRepair);
    out.F32(r.daysAtTarget);
    out.F32(r.averageOutput);
    out.F32(r.powerValue);
    out.F32(r.laborCost);
    out.F32(r.leaseCost);
    out.F32(r.overheadCost);
    out.F64(r.powerCost);
    out.I32(r.netProfit);
    out.F32(r.radiationExposure);
    out.F32(r.elapsedSeconds);
    out.I16(r.profitDaysInt);
    out.I16(r.maintenanceCount);
    out.I16(r.refuelCount);
    out.I16(r.daysDownRefuel);
    out.I16(r.nrcEvents);
    out.I16(r.nrcEmergencies);
    return out.Bytes();
}

RunRecord DecodeRunRecord(const std::vector<uint8_t>& bytes) {
    ByteReader in(bytes);
    RunRecord r;
    r.meltdownCode = in.I16();
    r.totalPower = in.I32();
    r.day = in.I16();
    r.runLength = in.I16();
    r.mwOutput = in.F32();
    r.score = in.F32();
    r.coreTemp = in.F32();
    r.daysDownMaintenance = in.I16();
    r.daysToRepair = in.I16();
    r.daysAtTarget = in.F32();
    r.averageOutput = in.F32();
    r.powerValue = in.F32();
    r.laborCost = in.F32();
    r.leaseCost = in.F32();
    r.overheadCost = in.F32();
    r.powerCost = in.F64();
    r.netProfit = in.I32();
    r.radiationExposure = in.F32();
    r.elapsedSeconds = in.F32();
    r.profitDaysInt = in.I16();
    r.maintenanceCount = in.I16();
    r.refuelCount = in.I16();
    r.daysDownRefuel = in.I16();
    r.nrcEvents = in.I16();
    r.nrcEmergencies = in.I16();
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
    return platform::ReplaceFileBytes(kRunFile, bytes);
}

platform::FileError ReadRunFile(RunRecord& run) {
    std::vector<uint8_t> bytes;
    platform::FileError e = platform::ReadFileBytes(kRunFile, bytes, true, kRunFileSize);
    run = DecodeRunRecord(bytes);
    return e;
}

platform::FileError DeleteRunFile() { return platform::DeleteFile(kRunFile); }

}  // namespace common
