/*
 * Turns a run's results into bytes and back, and keeps them under one file name. Encoding and
 * decoding expand the same field list, so a field added or moved there changes both alike.
 * WriteRunFile replaces what is there, while WriteNewRunFile first makes sure that no run is
 * waiting.
 */
#include "common/RunFile.h"

#include <vector>

#include "common/Bytes.h"

namespace common {

// The fields' bytes add up to the file's size.
#define TALVERN_RUN_RECORD_SIZE(type, name) +sizeof(type)
// Each field expands to +sizeof(type), hence the leading 0: 22 bytes of int16_t, 8 of int32_t, 44
// of float and 8 of double make 82.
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
    // Reached only when the name holds something that does not count as a waiting run.
    return platform::ReplaceFileBytes(kRunFile, bytes);
}

platform::FileError ReadRunFile(RunRecord& run) {
    std::vector<uint8_t> bytes;
    platform::FileError e = platform::ReadFileBytes(kRunFile, bytes, true, kRunFileSize);
    // Decoding happens even after a failed read, so run is overwritten either way and e must be
    // checked before its fields are used.
    run = DecodeRunRecord(bytes);
    return e;
}

platform::FileError DeleteRunFile() { return platform::DeleteFile(kRunFile); }

}  // namespace common
