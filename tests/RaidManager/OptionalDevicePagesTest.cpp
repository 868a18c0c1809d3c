// The pages a drive or an enclosure may not give: each row names the pass-through that reads it
// (its command block's operation code and the page it asks for). They are display-only: any
// status of the read is the page's absence (the device's own error 0x2d, the firmware refusing
// the frame, a failed ioctl, which the readers get as 0xFFFF, a read never sent, -1), and never
// the run's status.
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
    const int statuses[] = {0x2D, 0x02, 0x03, 0x0B, 0x0C, 0x1A, 0xFF, 0xFFFF /* a failed ioctl */, -1};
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

// A status other than the device's own refusal goes into the debug log, naming the device by its
// whole id and the page, the status in eight hex digits; the refusal itself does not.
TEST(OptionalDevicePages, TheDebugLogNamesTheDeviceAndThePage)
{
    struct Case {
        const char* what;
        OptionalRecord record;
        uint16_t deviceId;
        int status;
        const char* logged;   // "": nothing
    };
    const Case cases[] = {
        {"the device's own refusal", OptionalRecord::TEMPERATURE_PAGE, 9, 0x2D, ""},
        {"the firmware refuses the frame", OptionalRecord::TEMPERATURE_PAGE, 9, 0x03,
         "Device Id 9: temperature log page not read, status 0x00000003; shown as not given\n"},
        {"a failed ioctl", OptionalRecord::ENCLOSURE_IDENTIFICATION, 252, 0xFFFF,
         "Device Id 252: VPD page 0xC3 not read, status 0x0000ffff; shown as not given\n"},
        {"a device id above 255", OptionalRecord::PRIMARY_DEFECTS, 300, 0x0C,
         "Device Id 300: primary defect list not read, status 0x0000000c; shown as not given\n"},
        {"the highest device id", OptionalRecord::GROWN_DEFECTS, 0xFFFE, 0xFFFF,
         "Device Id 65534: grown defect list not read, status 0x0000ffff; shown as not given\n"},
        {"a read never sent", OptionalRecord::STANDARD_INQUIRY, 8, -1,
         "Device Id 8: standard inquiry data not read, status 0xffffffff; shown as not given\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logstest::TempDir dir;
        logstest::InDirectory in(dir.path());
        ASSERT_TRUE(in.entered());
        EXPECT_FALSE(devicePageGiven(c.record, c.deviceId, c.status));
        if (*c.logged == '\0') {
            EXPECT_FALSE(logstest::fileExists("VoDbg.log")) << "the device's own refusal is not logged";
            continue;
        }
        const std::string log = logstest::readFile("VoDbg.log");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(log.find("Device Id"), log.rfind("Device Id")) << "one line:\n" << log;
    }
}
