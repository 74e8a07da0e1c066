// The two binary files shared by the programs: the high-score file (12 bytes) and the run
// file (82 bytes), field by field, little-endian; missing or short files read as zeros.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/HighScores.h"
#include "common/RunFile.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchDirectory.h"

namespace {

using platform::FileError;
using testing_files::ReadBytes;
using testing_files::ScratchDirectory;
using testing_files::WriteBytes;

TEST(HighScores, MissingFileReadsZerosAndIsCreatedEmpty) {
    ScratchDirectory dir;
    // Starts with values other than zero, so the zeros seen afterwards must come from the read and
    // not from the initial state.
    common::HighScores scores{1, 2, 3};
    EXPECT_EQ(common::ReadHighScores(scores), FileError::None);
    EXPECT_EQ(scores, (common::HighScores{0, 0, 0}));
    ASSERT_TRUE(std::filesystem::exists("TALVERN.DAT"));
    EXPECT_EQ(std::filesystem::file_size("TALVERN.DAT"), 0u);
}

TEST(HighScores, ShortFileLeavesTheMissingValuesAtZero) {
    ScratchDirectory dir;
    // Each value takes four bytes, lowest first: 39 30 00 00 is 0x3039, or 12345. A value cut
    // short is dropped whole, so the lone FF FF in the third row counts as 0, whereas four FF
    // bytes give -1.
    const struct {
        std::vector<uint8_t> bytes;
        common::HighScores expected;
    } cases[] = {
        {{}, {0, 0, 0}},
        {{0x39, 0x30, 0x00}, {0, 0, 0}},                        // not even one whole value
        {{0x39, 0x30, 0x00, 0x00, 0xFF, 0xFF}, {12345, 0, 0}},  // the second value cut short
        {{0x39, 0x30, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, {12345, -1, 0}},
        {{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 9, 9}, {1, 2, 3}},  // extra bytes ignored
    };
    for (const auto& c : cases) {
        WriteBytes("TALVERN.DAT", c.bytes);
        // The sevens would show up in any value that the read failed to reset.
        common::HighScores scores{7, 7, 7};
        EXPECT_EQ(common::ReadHighScores(scores), FileError::None);
        EXPECT_EQ(scores, c.expected) << c.bytes.size() << " bytes";
    }
}

TEST(HighScores, WriteGivesTwelveLittleEndianBytesAndReadsBack) {
    ScratchDirectory dir;
    WriteBytes("TALVERN.DAT", std::vector<uint8_t>(14, 0xAA));  // a longer old file: its tail stays
    common::HighScores scores{1234567, -2, 0x01020304};
    ASSERT_EQ(common::WriteHighScores(scores), FileError::None);
    // 1234567 is 0x12D687 and so begins 87 D6 12 00, and -2 is FE FF FF FF. The two AA bytes at
    // the end come from the longer old file, because a write replaces only the first 12 bytes.
    EXPECT_EQ(ReadBytes("TALVERN.DAT"), (std::vector<uint8_t>{0x87, 0xD6, 0x12, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x04,
                                                              0x03, 0x02, 0x01, 0xAA, 0xAA}));
    common::HighScores back;
    EXPECT_EQ(common::ReadHighScores(back), FileError::None);
    EXPECT_EQ(back, scores);
    // No file with the .new name may be left behind after a successful write.
    EXPECT_FALSE(std::filesystem::exists("TALVERN.DAT.new"));
}

TEST(HighScores, FailedWriteKeepsTheOldRecords) {
    ScratchDirectory dir;
    ASSERT_EQ(common::WriteHighScores({10, 20, 30}), FileError::None);
    const std::vector<uint8_t> old = ReadBytes("TALVERN.DAT");
    {
        // The limit of 4 bytes is less than the 12 a write needs. It holds only inside this block,
        // so the checks that follow run without it. The old bytes must survive, which rules out
        // overwriting the records in place before all the new ones are known to fit.
        testing_files::FileSizeLimit full(4);  // the new bytes do not fit on the disk
        EXPECT_EQ(common::WriteHighScores({11, 21, 31}), FileError::DiskFull);
    }
    EXPECT_EQ(ReadBytes("TALVERN.DAT"), old);
    common::HighScores scores;
    EXPECT_EQ(common::ReadHighScores(scores), FileError::None);
    EXPECT_EQ(scores, (common::HighScores{10, 20, 30}));
}

TEST(HighScores, FileThatIsADirectoryReportsAccessDenied) {
    ScratchDirectory dir;
    std::filesystem::create_directory("TALVERN.DAT");
    common::HighScores scores;
    EXPECT_EQ(common::ReadHighScores(scores), FileError::AccessDenied);
    EXPECT_EQ(scores, (common::HighScores{0, 0, 0}));
    EXPECT_EQ(common::WriteHighScores({1, 2, 3}), FileError::AccessDenied);
    EXPECT_TRUE(std::filesystem::is_directory("TALVERN.DAT"));
    EXPECT_FALSE(std::filesystem::exists("TALVERN.DAT.new"));
}

// One run with a distinct value in every field, as the 82 bytes the simulator writes.
const std::vector<uint8_t> kGoldenRunFile = {
    0x02, 0x00,                                      //  0 meltdownCode 2
    0x15, 0xCD, 0x5B, 0x07,                          //  2 totalPower 123456789
    0xF4, 0x01,                                      //  6 day 500
    0xE8, 0x03,                                      //  8 runLength 1000
    0x00, 0x20, 0x4B, 0x44,                          // 10 mwOutput 812.5
    0xC0, 0xE6, 0xC0, 0x47,                          // 14 score 98765.5
    0x00, 0x00, 0x79, 0x42,                          // 18 coreTemp 62.25
    0x0C, 0x00,                                      // 22 daysDownMaintenance 12
    0xFD, 0xFF,                                      // 24 daysToRepair -3
    0x00, 0xE0, 0xA0, 0x43,                          // 26 daysAtTarget 321.75
    0x00, 0x00, 0xAF, 0x42,                          // 30 averageOutput 87.5
    0x18, 0x0D, 0x0F, 0x4D,                          // 34 powerValue 1.5e8
    0x20, 0xBC, 0xBE, 0xCB,                          // 38 laborCost -2.5e7
    0x80, 0x96, 0x98, 0xC9,                          // 42 leaseCost -1.25e6
    0x08, 0x1B, 0x37, 0xC9,                          // 46 overheadCost -750000.5
    0x00, 0x00, 0x80, 0x54, 0x34, 0x6F, 0x9D, 0xC1,  // 50 powerCost -123456789.125 (double)
    0x4F, 0x34, 0x8B, 0xFF,                          // 58 netProfit -7654321
    0x00, 0x00, 0x1E, 0x41,                          // 62 radiationExposure 9.875
    0x00, 0xD8, 0x68, 0x45,                          // 66 elapsedSeconds 3725.5
    0x41, 0x01,                                      // 70 profitDaysInt 321
    0x04, 0x00,                                      // 72 maintenanceCount 4
    0x02, 0x00,                                      // 74 refuelCount 2
    0x1E, 0x00,                                      // 76 daysDownRefuel 30
    0x07, 0x00,                                      // 78 nrcEvents 7
    0x03, 0x00,                                      // 80 nrcEmergencies 3
};

// Exact comparison is sound here because the chosen values have no rounding error in their field's
// type. powerCost shows why its field is a double: -123456789.125 would lose its fraction in a
// float.
void ExpectGoldenFields(const common::RunRecord& r) {
    EXPECT_EQ(r.meltdownCode, 2);
    EXPECT_EQ(r.totalPower, 123456789);
    EXPECT_EQ(r.day, 500);
    EXPECT_EQ(r.runLength, 1000);
    EXPECT_EQ(r.mwOutput, 812.5f);
    EXPECT_EQ(r.score, 98765.5f);
    EXPECT_EQ(r.coreTemp, 62.25f);
    EXPECT_EQ(r.daysDownMaintenance, 12);
    EXPECT_EQ(r.daysToRepair, -3);
    EXPECT_EQ(r.daysAtTarget, 321.75f);
    EXPECT_EQ(r.averageOutput, 87.5f);
    EXPECT_EQ(r.powerValue, 1.5e8f);
    EXPECT_EQ(r.laborCost, -2.5e7f);
    EXPECT_EQ(r.leaseCost, -1.25e6f);
    EXPECT_EQ(r.overheadCost, -750000.5f);
    EXPECT_EQ(r.powerCost, -123456789.125);
    EXPECT_EQ(r.netProfit, -7654321);
    EXPECT_EQ(r.radiationExposure, 9.875f);
    EXPECT_EQ(r.elapsedSeconds, 3725.5f);
    EXPECT_EQ(r.profitDaysInt, 321);
    EXPECT_EQ(r.maintenanceCount, 4);
    EXPECT_EQ(r.refuelCount, 2);
    EXPECT_EQ(r.daysDownRefuel, 30);
    EXPECT_EQ(r.nrcEvents, 7);
    EXPECT_EQ(r.nrcEmergencies, 3);
}

TEST(RunFile, GoldenFileReadsFieldByField) {
    // Checks the byte table itself before it is used; a byte too many or too few would move the
    // fields after it and give misleading failures.
    ASSERT_EQ(kGoldenRunFile.size(), static_cast<size_t>(common::kRunFileSize));
    ScratchDirectory dir;
    WriteBytes("TALVERNS.COR", kGoldenRunFile);
    common::RunRecord run;
    ASSERT_EQ(common::ReadRunFile(run), FileError::None);
    ExpectGoldenFields(run);
    // Reading leaves the file alone; deleting is a step of its own.
    EXPECT_EQ(ReadBytes("TALVERNS.COR"), kGoldenRunFile);
}

TEST(RunFile, WritingTheGoldenRunGivesTheGoldenBytes) {
    ScratchDirectory dir;
    common::RunRecord run = common::DecodeRunRecord(kGoldenRunFile);
    // Encoding is compared in memory before the file is written, so a failure tells a wrong layout
    // apart from a wrong write.
    EXPECT_EQ(common::EncodeRunRecord(run), kGoldenRunFile);
    ASSERT_EQ(common::WriteRunFile(run), FileError::None);
    EXPECT_EQ(ReadBytes("TALVERNS.COR"), kGoldenRunFile);
}

TEST(RunFile, LongerFileIsReadForItsFirst82Bytes) {
    ScratchDirectory dir;
    std::vector<uint8_t> longer = kGoldenRunFile;
    // Eight more bytes make the file 90 long. They must neither cause an error nor reach the
    // record.
    longer.insert(longer.end(), {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
    WriteBytes("TALVERNS.COR", longer);
    common::RunRecord run;
    ASSERT_EQ(common::ReadRunFile(run), FileError::None);
    ExpectGoldenFields(run);
}

TEST(RunFile, MissingEmptyAndShortFilesReadZerosForTheMissingFields) {
    ScratchDirectory dir;
    common::RunRecord run;
    // A leftover value in the record: it has to be gone after the read, since a missing file
    // counts as a run of all zeros. Encoding the record and comparing 82 zero bytes checks all
    // fields at once.
    run.day = 99;
    ASSERT_EQ(common::ReadRunFile(run), FileError::None);  // missing: created empty
    EXPECT_EQ(common::EncodeRunRecord(run), std::vector<uint8_t>(82, 0));
    ASSERT_TRUE(std::filesystem::exists("TALVERNS.COR"));
    EXPECT_EQ(std::filesystem::file_size("TALVERNS.COR"), 0u);

    WriteBytes("TALVERNS.COR", {});
    // Set again because the previous read has cleared it; otherwise this case could pass without
    // the read doing anything.
    run.day = 99;
    ASSERT_EQ(common::ReadRunFile(run), FileError::None);
    EXPECT_EQ(common::EncodeRunRecord(run), std::vector<uint8_t>(82, 0));

    // Ten bytes hold the first four fields; everything after them reads 0.
    WriteBytes("TALVERNS.COR", std::vector<uint8_t>(kGoldenRunFile.begin(), kGoldenRunFile.begin() + 10));
    ASSERT_EQ(common::ReadRunFile(run), FileError::None);
    // The expected bytes are the first ten of the golden run, holding the fields of 2, 4, 2 and 2
    // bytes, followed by 72 zeros. runLength is the last field that is complete, and mwOutput the
    // first that is missing.
    std::vector<uint8_t> expected(82, 0);
    std::copy(kGoldenRunFile.begin(), kGoldenRunFile.begin() + 10, expected.begin());
    EXPECT_EQ(common::EncodeRunRecord(run), expected);
    EXPECT_EQ(run.runLength, 1000);
    EXPECT_EQ(run.mwOutput, 0.0f);

    // A file that ends inside the double leaves it and every later field at 0.
    WriteBytes("TALVERNS.COR", std::vector<uint8_t>(kGoldenRunFile.begin(), kGoldenRunFile.begin() + 54));
    ASSERT_EQ(common::ReadRunFile(run), FileError::None);
    // The file stops at 54 bytes. overheadCost occupies bytes 46 to 49 and is whole; powerCost
    // would need bytes 50 to 57 and has only four of its eight, so it reads as 0 and not as a
    // half-filled number.
    EXPECT_EQ(run.overheadCost, -750000.5f);
    EXPECT_EQ(run.powerCost, 0.0);
    EXPECT_EQ(run.netProfit, 0);
}

TEST(RunFile, DeleteRemovesTheFileAndReportsAMissingOne) {
    ScratchDirectory dir;
    WriteBytes("TALVERNS.COR", kGoldenRunFile);
    EXPECT_EQ(common::DeleteRunFile(), FileError::None);
    EXPECT_FALSE(std::filesystem::exists("TALVERNS.COR"));
    // Deleting treats a missing file as an error to report, whereas reading accepts one and
    // creates it empty.
    EXPECT_EQ(common::DeleteRunFile(), FileError::NotFound);
}

TEST(RunFile, WriteOverALongerFileKeepsItsTail) {
    ScratchDirectory dir;
    // The old file is eight bytes longer than a record. Writing must not shorten it: the size
    // stays 90 and only the first 82 bytes take the new run, the same rule as for the high scores.
    WriteBytes("TALVERNS.COR", std::vector<uint8_t>(90, 0xEE));
    ASSERT_EQ(common::WriteRunFile(common::DecodeRunRecord(kGoldenRunFile)), FileError::None);
    std::vector<uint8_t> bytes = ReadBytes("TALVERNS.COR");
    ASSERT_EQ(bytes.size(), 90u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 82), kGoldenRunFile);
}

}  // namespace
