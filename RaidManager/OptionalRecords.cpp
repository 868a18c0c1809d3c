#include "RaidManager/OptionalRecords.h"

#include "DataProvider/DcmdOpcodes.h"
#include "Output/VoError.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"

namespace {

constexpr uint32_t devicePage(uint8_t operation, uint8_t page)
{
    return static_cast<uint32_t>(operation) | static_cast<uint32_t>(page) << 8;
}

constexpr uint8_t SCSI_INQUIRY = 0x12;
constexpr uint8_t SCSI_READ_DEFECT_DATA_12 = 0xB7;

// The rows, in the order of the enum.
const OptionalRecordRow ROWS[] = {
    {OptionalRecord::OEM_DATA, RecordRead::FIRMWARE_COMMAND, DCMD_ADP_MFC_GET_OEM_DATA, STATUS_INVALID_COMMAND,
     "oemData",
     "an OEM id that is none of the special ones; \"Cluster Disable\" Yes, \"SAS Disable\" No (-AdpSetVerify, which "
     "compares a file with the record itself, fails for want of it)"},
    {OptionalRecord::KEY_VALUES, RecordRead::FIRMWARE_COMMAND, DCMD_ADP_GET_KEY_VALUES, STATUS_INVALID_COMMAND,
     "keyValues", "the POST delay stays 90 seconds"},
    {OptionalRecord::FRU_DATA, RecordRead::FIRMWARE_COMMAND, DCMD_ADP_MFC_GET_FRU_DATA, STATUS_INVALID_COMMAND,
     "fruData", "the FRU fields show \"N/A\""},
    {OptionalRecord::CC_SCHEDULE, RecordRead::FIRMWARE_COMMAND, DCMD_ADP_CC_SCHEDULE_GET_PROPERTIES,
     STATUS_INVALID_COMMAND, "ccSchedule", "no scheduled consistency check: -AdpCcSched says it is not supported"},
    {OptionalRecord::BBU_MODES, RecordRead::FIRMWARE_COMMAND, DCMD_BBU_GET_DATA_RECORDS, STATUS_INVALID_COMMAND,
     "bbuModes",
     "no mode information: the mode list says it is not available (and ends with that status), the battery's "
     "status shows no design mode"},
    {OptionalRecord::PRESERVED_CACHE, RecordRead::FIRMWARE_COMMAND, DCMD_LD_GET_PRESERVED_CACHE_LIST,
     STATUS_INVALID_COMMAND, "preservedCache", "no virtual drive has preserved cache"},
    {OptionalRecord::SSD_CACHE_ASSOCIATIONS, RecordRead::FIRMWARE_COMMAND, DCMD_LD_TIDEWELL_GET_ASSOCIATIONS,
     STATUS_INVALID_COMMAND, "ssdCacheAssociations",
     "an empty association list: a plain configuration clear takes the disks out of the operating system"},
    {OptionalRecord::DRIVER_PCI_INFO, RecordRead::DRIVER_COMMAND, DCMD_DRIVER_GET_INFO, STATUS_INVALID_COMMAND,
     "driverPciInfo", "the zeroed record: the summary shows bus 0, device 0, no message"},
    {OptionalRecord::PATROL_READ_STATUS, RecordRead::FIRMWARE_COMMAND, DCMD_ADP_PR_GET_STATUS,
     STATUS_INVALID_COMMAND, "patrolReadStatus",
     "state 3 (unknown), 0 iterations, no completed-drives count; a stop is sent"},
    {OptionalRecord::DRIVE_LIST_QUERY, RecordRead::FIRMWARE_COMMAND, DCMD_PD_LIST_QUERY, STATUS_INVALID_COMMAND,
     "driveListQuery", "the refresh goes on without the JBOD drives"},
    {OptionalRecord::ALARM, RecordRead::FIRMWARE_COMMAND, DCMD_ADP_ALARM_GET, STATUS_HARDWARE_NOT_PRESENT,
     "alarm", "the alarm's state is 3: \"Missing\""},
    {OptionalRecord::BATTERY, RecordRead::FIRMWARE_COMMAND, DCMD_BBU_GET_STATUS, STATUS_HARDWARE_NOT_PRESENT,
     "battery", "the summary shows no battery block (the battery commands ask the controller information first)"},
    {OptionalRecord::PRIMARY_DEFECTS, RecordRead::DEVICE_PAGE, devicePage(SCSI_READ_DEFECT_DATA_12, 0),
     STATUS_DEVICE_ERROR, "rejectsPrimaryDefects", "\"Primary Defect:\" shows \"---\""},
    {OptionalRecord::GROWN_DEFECTS, RecordRead::DEVICE_PAGE, devicePage(SCSI_READ_DEFECT_DATA_12, 0),
     STATUS_DEVICE_ERROR, "rejectsGrownDefects", "\"Grown Defect:\" shows \"---\""},
    {OptionalRecord::ENCLOSURE_IDENTIFICATION, RecordRead::DEVICE_PAGE, devicePage(SCSI_INQUIRY, 0xC3),
     STATUS_DEVICE_ERROR, "vpdC3", "the four identification lines show \"N/A\""},
};

static_assert(sizeof ROWS / sizeof ROWS[0] == static_cast<size_t>(OptionalRecord::ENCLOSURE_IDENTIFICATION) + 1,
              "one row per optional record");

} // namespace

const OptionalRecordRow* optionalRecordRows(size_t* count)
{
    *count = sizeof ROWS / sizeof ROWS[0];
    return ROWS;
}

const OptionalRecordRow& optionalRecordRow(OptionalRecord record)
{
    return ROWS[static_cast<size_t>(record)];
}

bool isRecordAbsent(OptionalRecord record, int status)
{
    return status != 0 && status == optionalRecordRow(record).absentStatus;
}

int optionalReadOutcome(OptionalRecord record, int status, bool* present)
{
    const bool absent = isRecordAbsent(record, status);
    if (status != 0 && !absent)
        return status;
    if (absent)
        setLastErrorCode(0);
    if (present != nullptr)
        *present = status == 0;
    return 0;
}
