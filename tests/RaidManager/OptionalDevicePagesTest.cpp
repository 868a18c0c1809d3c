// The pages a drive or an enclosure may not give: each row names the pass-through that reads it
// (its command block's operation code and the page it asks for) and takes only the device's own
// error, 0x2d, for the page's absence; the firmware refusing the frame, a failed ioctl and a
// status left by a failed transport stay failures.
#include <gtest/gtest.h>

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

TEST(OptionalDevicePages, OnlyTheDevicesOwnErrorIsTheAbsence)
{
    const int failures[] = {0x02, 0x03, 0x0B, 0x0C, 0x1A, 0xFF, 0xFFFF, -1};
    for (const PageRow& page : PAGES) {
        SCOPED_TRACE(page.simName);
        bool present = true;
        setLastErrorCode(PAVERROR_FW_STATUS | 0x2D);
        EXPECT_EQ(optionalReadOutcome(page.record, 0x2D, &present), 0);
        EXPECT_FALSE(present);
        EXPECT_EQ(PavError::takeLastError(), 0u) << "the refusal is no status of the run";
        present = false;
        EXPECT_EQ(optionalReadOutcome(page.record, 0, &present), 0);
        EXPECT_TRUE(present);
        for (const int status : failures) {
            present = true;
            setLastErrorCode(PAVERROR_FW_STATUS | (static_cast<uint32_t>(status) & 0xFF));
            EXPECT_EQ(optionalReadOutcome(page.record, status, &present), status) << status;
            EXPECT_TRUE(present) << "left alone: " << status;
            EXPECT_NE(PavError::takeLastError(), 0u) << "kept for the exit code: " << status;
            EXPECT_FALSE(isRecordAbsent(page.record, status)) << status;
        }
    }
}
