// The pages a drive or an enclosure may not give: each row names the pass-through that reads it
// (its command block's operation code and the page it asks for). They are display-only: any
// status of the read is the page's absence (the device's own error 0x2d, the firmware refusing
// the frame, a failed ioctl, a status left by a failed transport), and never the run's status.
#include <gtest/gtest.h>

#include "LogsTestUtil.h"
#include "Output/VoError.h"
#include "RaidManager/OptionalRecords.h"
#include "System/PavError.h"

namespace {

struct PageRow {
    OptionalRecord record;
    uint32_t read;          // the page in the second byte, the operation code in the first
    const char* simName;
};

const PageRow PAGES[] = {
    {OptionalRecord::PRIMARY_DEFECTS, 0x15B7, "rejectsPrimaryDefects"},      // READ DEFECT DATA(12), byte 1 0x15
    {OptionalRecord::GROWN_DEFECTS, 0x0DB7, "rejectsGrownDefects"},          // byte 1 0x0D
    {OptionalRecord::ENCLOSURE_IDENTIFICATION, 0xC312, "vpdC3"},             // INQUIRY, VPD 0xC3
    {OptionalRecord::ENCLOSURE_PRODUCT_DATA, 0x0112, "vpd01"},               // INQUIRY, VPD 0x01
    {OptionalRecord::STANDARD_INQUIRY, 0x0012, "rejectsInquiry"},            // INQUIRY, standard data
    {OptionalRecord::ATA_IDENTIFY, 0xECA1, "ataModel"},                      // ATA PASS-THROUGH(12), IDENTIFY DEVICE
    {OptionalRecord::TEMPERATURE_PAGE, 0x0D4D, "rejectsTemperaturePage"},    // LOG SENSE, page 0x0D
    {OptionalRecord::BRIDGE_FIRMWARE_PAGE, 0x354D, "bridgeFirmwareVersion"}, // LOG SENSE, page 0x35
};

} // namespace

TEST(OptionalDevicePages, EachPageNamesItsReadAndTheSimulatedDeviceWithoutIt)
{
    for (const PageRow& page : PAGES) {
        const OptionalRecordRow& row = optionalRecordRow(page.record);
        SCOPED_TRACE(page.simName);
        EXPECT_EQ(row.record, page.record);
        EXPECT_EQ(row.kind, RecordRead::DEVICE_PAGE);
        EXPECT_EQ(row.read, page.read);
        EXPECT_EQ(row.absentStatus, 0x2D);
        EXPECT_STREQ(row.simName, page.simName);
    }
}

TEST(OptionalDevicePages, AnyStatusIsTheAbsence)
{
    logstest::TempDir dir;
    logstest::InDirectory in(dir.path());   // the debug log lands here
    ASSERT_TRUE(in.entered());
    const int statuses[] = {0x2D, 0x02, 0x03, 0x0B, 0x0C, 0x1A, 0xFF, 0xFFFF, -1};
    for (const PageRow& page : PAGES) {
        SCOPED_TRACE(page.simName);
        EXPECT_EQ(optionalRecordRow(page.record).absence, Absence::ANY_STATUS);
        EXPECT_TRUE(devicePageGiven(page.record, 8, 0));
        bool present = false;
        EXPECT_EQ(optionalReadOutcome(page.record, 0, &present), 0);
        EXPECT_TRUE(present);
        EXPECT_FALSE(isRecordAbsent(page.record, 0));
        for (const int status : statuses) {
            setLastErrorCode(PAVERROR_FW_STATUS | (static_cast<uint32_t>(status) & 0xFF));
            EXPECT_FALSE(devicePageGiven(page.record, 8, status)) << status;
            EXPECT_EQ(PavError::takeLastError(), 0u) << "no status of the run: " << status;
            EXPECT_TRUE(isRecordAbsent(page.record, status)) << status;
            present = true;
            EXPECT_EQ(optionalReadOutcome(page.record, status, &present), 0) << status;
            EXPECT_FALSE(present) << status;
        }
    }
}

// A controller's record keeps its one answer: the same statuses stay failures of its read.
TEST(OptionalDevicePages, AControllerRecordKeepsItsOneAnswer)
{
    EXPECT_EQ(optionalRecordRow(OptionalRecord::OEM_DATA).absence, Absence::BY_ANSWER);
    for (const int status : {0x03, 0x0C, 0x2D, -1})
        EXPECT_FALSE(isRecordAbsent(OptionalRecord::OEM_DATA, status)) << status;
    EXPECT_TRUE(isRecordAbsent(OptionalRecord::OEM_DATA, 0x02));
}

// A status other than the device's own refusal goes into the debug log, naming the device and the
// page; the refusal itself does not.
TEST(OptionalDevicePages, TheDebugLogNamesTheDeviceAndThePage)
{
    logstest::TempDir dir;
    logstest::InDirectory in(dir.path());
    ASSERT_TRUE(in.entered());
    EXPECT_FALSE(devicePageGiven(OptionalRecord::TEMPERATURE_PAGE, 9, 0x2D));
    EXPECT_FALSE(logstest::fileExists("VoDbg.log")) << "the device's own refusal is not logged";
    EXPECT_FALSE(devicePageGiven(OptionalRecord::TEMPERATURE_PAGE, 9, 0x03));
    EXPECT_FALSE(devicePageGiven(OptionalRecord::ENCLOSURE_IDENTIFICATION, 252, -1));
    const std::string log = logstest::readFile("VoDbg.log");
    EXPECT_NE(log.find("Device Id 9: temperature log page not read, status 0x00000003; shown as not given\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Device Id 252: VPD page 0xC3 not read, status 0xffffffff; shown as not given\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("0x0000002d"), std::string::npos) << log;
}
