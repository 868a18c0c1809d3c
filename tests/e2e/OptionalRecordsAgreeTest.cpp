// The records a controller or a device may be without are named in three places: the product's
// table (the read and the answer that says the record is absent), the simulated host's words for
// a controller without them (`lacks`) or a device that refuses a page (a drive's key), and the
// read sweep's answers, which let a run on that answer show what a controller without the record
// shows (for a device's display-only page, on every fault of its read). The three must name the
// same records with the same read and answer: a record the
// product takes as absent that no host can lack is never tried end to end, and an absence the
// host or the sweep knows and the product does not is a failure the product reports wrongly.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "RaidManager/OptionalRecords.h"
#include "ReadSweep.h"
#include "Simulator/Description/SimDescription.h"
#include "Simulator/Firmware/SimLackedRecords.h"

namespace {

std::vector<OptionalRecordRow> tableRows()
{
    size_t count = 0;
    const OptionalRecordRow* rows = optionalRecordRows(&count);
    return std::vector<OptionalRecordRow>(rows, rows + count);
}

// The opcode a sweep answer names for the read of a row: a firmware or driver command's own
// opcode; a device page's pass-through by its operation code.
uint32_t sweptOpcode(const OptionalRecordRow& row)
{
    return row.kind == RecordRead::DEVICE_PAGE ? (row.read & 0xFFu) : row.read;
}

uint32_t number(const char* text)
{
    return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

const sim::LackableRecord* lackable(const std::string& name)
{
    for (const sim::LackableRecord& r : sim::lackableRecords())
        if (name == r.name)
            return &r;
    return nullptr;
}

// The answer of the sweep for the row's read: its status, and every fault of the read where
// every status of it is the record's absence.
bool swept(const OptionalRecordRow& row)
{
    const AnswerFaults faults = row.absence == Absence::ANY_STATUS ? AnswerFaults::EVERY_FAULT : AnswerFaults::STATUS;
    return std::any_of(SWEEP_ANSWERS.begin(), SWEEP_ANSWERS.end(), [&row, faults](const SweepAnswer& a) {
        return number(a.opcode) == sweptOpcode(row) && number(a.status) == row.absentStatus && a.faults == faults;
    });
}

TEST(OptionalRecordsAgree, TheTableIsInTheOrderOfItsRecords)
{
    const std::vector<OptionalRecordRow> rows = tableRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(rows[i].record), i) << rows[i].simName;
        EXPECT_EQ(optionalRecordRow(rows[i].record).read, rows[i].read) << rows[i].simName;
        EXPECT_NE(rows[i].absentStatus, 0) << rows[i].simName;
    }
}

// Every controller record of the table is one a simulated controller can lack, by the same read
// and with the same answer; every device page is a key of a simulated drive.
TEST(OptionalRecordsAgree, EveryRecordOfTheTableCanBeLackedBySimulatedHost)
{
    for (const OptionalRecordRow& row : tableRows()) {
        SCOPED_TRACE(row.simName);
        if (row.kind == RecordRead::DEVICE_PAGE) {
            // A drive key the description knows is refused for its value, never as unknown.
            const std::string text = std::string(R"({"controllers": [{"host": 2, "drives": [{"deviceId": 8, ")") +
                                     row.simName + R"(": null}]}]})";
            sim::HostModel model;
            std::string error;
            EXPECT_FALSE(sim::readDescription(text, model, error));
            EXPECT_EQ(error.find("unknown key"), std::string::npos) << error;
            continue;
        }
        const sim::LackableRecord* lacked = lackable(row.simName);
        ASSERT_NE(lacked, nullptr) << "no simulated controller can lack it";
        EXPECT_NE(std::find(lacked->opcodes.begin(), lacked->opcodes.end(), row.read), lacked->opcodes.end())
            << "the simulated record does not own the read";
        EXPECT_EQ(lacked->status, row.absentStatus);
    }
}

// Every record a simulated controller can lack is a record of the table, with its answer.
TEST(OptionalRecordsAgree, EveryRecordTheSimulatedHostCanLackIsInTheTable)
{
    const std::vector<OptionalRecordRow> rows = tableRows();
    for (const sim::LackableRecord& lacked : sim::lackableRecords()) {
        SCOPED_TRACE(lacked.name);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&lacked](const OptionalRecordRow& r) { return std::string(r.simName) == lacked.name; });
        ASSERT_NE(row, rows.end()) << "the product does not know that a controller may lack it";
        EXPECT_EQ(row->absentStatus, lacked.status);
    }
}

// Every record of the table has a sweep answer on its read with its answer. A sweep answer
// names a pass-through by its operation code alone, whichever page or list it asks for.
TEST(OptionalRecordsAgree, EveryRecordOfTheTableHasASweepAnswer)
{
    for (const OptionalRecordRow& row : tableRows()) {
        SCOPED_TRACE(row.simName);
        EXPECT_TRUE(swept(row)) << "no sweep answer with the read and the answer that says it is absent";
    }
}

// Every sweep answer that takes every fault of its read for an answer names a display-only record
// of the table (a device page): anywhere else a failed read is a failure.
TEST(OptionalRecordsAgree, EverySweepAnswerForEveryFaultIsADisplayOnlyRecord)
{
    const std::vector<OptionalRecordRow> rows = tableRows();
    for (const SweepAnswer& answer : SWEEP_ANSWERS) {
        if (answer.faults != AnswerFaults::EVERY_FAULT)
            continue;
        SCOPED_TRACE(std::string(answer.opcode) + " " + answer.status + " on " + answer.args);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&answer](const OptionalRecordRow& row) {
            return row.absence == Absence::ANY_STATUS && sweptOpcode(row) == number(answer.opcode) &&
                   row.absentStatus == number(answer.status);
        })) << "the sweep takes every failure of a read for an absence the product's table does not";
    }
}

// The display-only records are the device pages, and only they: a controller's record has one
// answer for its absence.
TEST(OptionalRecordsAgree, TheDisplayOnlyRecordsAreTheDevicePages)
{
    for (const OptionalRecordRow& row : tableRows()) {
        SCOPED_TRACE(row.simName);
        EXPECT_EQ(row.absence == Absence::ANY_STATUS, row.kind == RecordRead::DEVICE_PAGE);
        EXPECT_EQ(row.page != nullptr, row.kind == RecordRead::DEVICE_PAGE) << "the debug log names every page";
    }
}

// Every sweep answer with a status that says a record is absent names a record of the table.
TEST(OptionalRecordsAgree, EveryAbsenceTheSweepAnswersIsInTheTable)
{
    const std::vector<OptionalRecordRow> rows = tableRows();
    std::set<uint32_t> absentStatuses;
    for (const OptionalRecordRow& row : rows)
        absentStatuses.insert(row.absentStatus);
    for (const SweepAnswer& answer : SWEEP_ANSWERS) {
        if (absentStatuses.count(number(answer.status)) == 0)
            continue;
        SCOPED_TRACE(std::string(answer.opcode) + " " + answer.status + " on " + answer.args);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&answer](const OptionalRecordRow& row) {
            return sweptOpcode(row) == number(answer.opcode) && row.absentStatus == number(answer.status);
        })) << "the sweep takes it for an absence the product's table does not name";
    }
}

} // namespace
