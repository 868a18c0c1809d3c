// The outcome of a read of a record a controller may be without: its own answer for the absence
// is no failure of the run (the last-error word, which would become the exit code, is cleared);
// the same status on another record's read, and every other status, stays the read's failure.
#include <gtest/gtest.h>

#include "RaidManager/OptionalRecords.h"
#include "System/PavError.h"

namespace {

TEST(OptionalRecords, OnlyTheRecordsOwnAnswerIsItsAbsence)
{
    const int UNTOUCHED = -1;
    struct Case {
        const char* what;
        OptionalRecord record;
        int status;
        int result;
        int present;   // 1, 0 or UNTOUCHED
        bool wordCleared;
    } cases[] = {
        {"the patrol-read status read", OptionalRecord::PATROL_READ_STATUS, 0, 0, 1, false},
        {"the patrol-read status, 0x02", OptionalRecord::PATROL_READ_STATUS, 0x02, 0, 0, true},
        {"the patrol-read status, 0x03", OptionalRecord::PATROL_READ_STATUS, 0x03, 0x03, UNTOUCHED, false},
        {"the patrol-read status, 0x22", OptionalRecord::PATROL_READ_STATUS, 0x22, 0x22, UNTOUCHED, false},
        {"the drive list's query, 0x02", OptionalRecord::DRIVE_LIST_QUERY, 0x02, 0, 0, true},
        {"the drive list's query, 0x0C", OptionalRecord::DRIVE_LIST_QUERY, 0x0C, 0x0C, UNTOUCHED, false},
        {"the drive list's query, a failed ioctl", OptionalRecord::DRIVE_LIST_QUERY, -1, -1, UNTOUCHED, false},
        {"the alarm, 0x22", OptionalRecord::ALARM, 0x22, 0, 0, true},
        {"the alarm, 0x02", OptionalRecord::ALARM, 0x02, 0x02, UNTOUCHED, false},
        {"the battery, 0x22", OptionalRecord::BATTERY, 0x22, 0, 0, true},
        {"the battery, 0x1A", OptionalRecord::BATTERY, 0x1A, 0x1A, UNTOUCHED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t word = c.status < 0 ? 0xFFFFFFFFu : PAVERROR_FW_STATUS | static_cast<uint32_t>(c.status);
        bool present = false;
        bool untouched = true;
        for (const bool start : {false, true}) {
            present = start;
            PavError::setLastError(word);
            EXPECT_EQ(optionalReadOutcome(c.record, c.status, &present), c.result);
            untouched = untouched && present == start;
        }
        if (c.present == UNTOUCHED)
            EXPECT_TRUE(untouched);
        else
            EXPECT_EQ(present, c.present == 1);
        EXPECT_EQ(PavError::takeLastError(), c.wordCleared ? 0u : word);
        EXPECT_EQ(isRecordAbsent(c.record, c.status), c.wordCleared);
    }
    EXPECT_EQ(optionalReadOutcome(OptionalRecord::BBU_MODES, 0x02, nullptr), 0) << "the answer needs no out-value";
}

} // namespace
