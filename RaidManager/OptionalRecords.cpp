/*
 * Holds one row per optional record, in the enum's order, and decides from a row whether a read's
 * status means that record is absent. A row is found by indexing with the enum value, so the row
 * order and the enum must agree. isRecordAbsent applies the row's Absence rule.
 * optionalReadOutcome turns that into a result and a present flag, and clears the last-error word
 * for an absence. devicePageGiven logs a device page's unexpected statuses and then asks
 * optionalReadOutcome.
 */
#include "RaidManager/OptionalRecords.h"

#include "DataProvider/DcmdOpcodes.h"
#include "Output/PavaneLog.h"
#include "Output/VoError.h"
#include "RaidManager/Zpr/Records/Drive/ZprScsiPages.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"

namespace {

// Packs a device read into one word: the operation code in bits 0-7 and the page in bits 8-15. For
// example, operation 0x12 with page 0xC3 gives 0xC312.
constexpr uint32_t devicePage(uint8_t operation, uint8_t page)
{
    return static_cast<uint32_t>(operation) | static_cast<uint32_t>(page) << 8;
}

// A device page's read, from the command block its reader sends: the operation code, and the page
// at `pageByte` (masked with `pageBits`).
template <size_t N>
constexpr uint32_t devicePage(const uint8_t (&cdb)[N], size_t pageByte, uint8_t pageBits = 0xFF)
{
    // The mask drops the bits of the page byte that do not name the page. For example, a log page
    // byte of 0x4D masked with 0x3F keeps 0x0D.
    return devicePage(cdb[0], static_cast<uint8_t>(cdb[pageByte] & pageBits));
}

// These are where each reader's command block holds the page, the list or the ATA command; they
// are used only to build the rows' `read` words.
constexpr size_t VPD_PAGE_BYTE = 2;
constexpr size_t LOG_PAGE_BYTE = 2;
constexpr uint8_t LOG_PAGE_CODE_BITS = 0x3F;     // the page control above them
constexpr size_t DEFECT_LIST_BYTE = 1;           // the list asked for and its format
constexpr size_t ATA_COMMAND_BYTE = 9;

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
    {OptionalRecord::PRIMARY_DEFECTS, RecordRead::DEVICE_PAGE,
     devicePage(ZprDefectListHeader::CDB_PRIMARY, DEFECT_LIST_BYTE), STATUS_DEVICE_ERROR, "rejectsPrimaryDefects",
     "\"Primary Defect:\" and \"Grown Defect:\" show \"---\"; the grown list is not asked for", Absence::ANY_STATUS,
     "primary defect list"},
    {OptionalRecord::GROWN_DEFECTS, RecordRead::DEVICE_PAGE,
     devicePage(ZprDefectListHeader::CDB_GROWN, DEFECT_LIST_BYTE), STATUS_DEVICE_ERROR, "rejectsGrownDefects",
     "\"Grown Defect:\" shows \"---\"", Absence::ANY_STATUS, "grown defect list"},
    {OptionalRecord::ENCLOSURE_IDENTIFICATION, RecordRead::DEVICE_PAGE, devicePage(ZprVpdPageC3::CDB, VPD_PAGE_BYTE),
     STATUS_DEVICE_ERROR, "vpdC3",
     "the four identification lines show \"N/A\", the partner id \"Unavailable\"", Absence::ANY_STATUS,
     "VPD page 0xC3"},
    {OptionalRecord::ENCLOSURE_PRODUCT_DATA, RecordRead::DEVICE_PAGE, devicePage(ZprVpdPage01::CDB, VPD_PAGE_BYTE),
     STATUS_DEVICE_ERROR, "vpd01",
     "the four identification lines show \"N/A\", the partner id \"Unavailable\"", Absence::ANY_STATUS,
     "VPD page 0x01"},
    {OptionalRecord::STANDARD_INQUIRY, RecordRead::DEVICE_PAGE, devicePage(ZprInquiry::CDB, VPD_PAGE_BYTE),
     STATUS_DEVICE_ERROR, "rejectsInquiry",
     "a SAS drive's block shows no FRU/CRU line; an enclosure's four identification lines show \"N/A\", its "
     "partner id \"Unavailable\"",
     Absence::ANY_STATUS, "standard inquiry data"},
    {OptionalRecord::ATA_IDENTIFY, RecordRead::DEVICE_PAGE, devicePage(ZprAtaIdentify::CDB, ATA_COMMAND_BYTE),
     STATUS_DEVICE_ERROR, "ataModel", "the drive's block shows the inquiry text of its drive information", Absence::ANY_STATUS,
     "ATA identify data"},
    {OptionalRecord::TEMPERATURE_PAGE, RecordRead::DEVICE_PAGE,
     devicePage(ZprTemperaturePage::CDB, LOG_PAGE_BYTE, LOG_PAGE_CODE_BITS), STATUS_DEVICE_ERROR,
     "rejectsTemperaturePage", "\"Drive Temperature : N/A\"", Absence::ANY_STATUS, "temperature log page"},
    {OptionalRecord::BRIDGE_FIRMWARE_PAGE, RecordRead::DEVICE_PAGE,
     devicePage(ZprBridgeFirmwarePage::CDB, LOG_PAGE_BYTE, LOG_PAGE_CODE_BITS), STATUS_DEVICE_ERROR,
     "bridgeFirmwareVersion", "no bridge firmware, boot-loader or configuration version lines", Absence::ANY_STATUS,
     "SAS-SATA bridge firmware log page"},
};

// The row count must equal the last enumerator plus one (19 + 1 = 20). An enumerator added without
// a row, or a row added without an enumerator, stops the build.
static_assert(sizeof ROWS / sizeof ROWS[0] == static_cast<size_t>(OptionalRecord::BRIDGE_FIRMWARE_PAGE) + 1,
              "one row per optional record");

} // namespace

// `count` must not be null; it receives 20, and the rows are static and never freed.
const OptionalRecordRow* optionalRecordRows(size_t* count)
{
    *count = sizeof ROWS / sizeof ROWS[0];
    return ROWS;
}

const OptionalRecordRow& optionalRecordRow(OptionalRecord record)
{
    // Indexes by the enum value with no range check, so `record` must be a declared enumerator and
    // each row must sit at its enumerator's position.
    return ROWS[static_cast<size_t>(record)];
}

bool isRecordAbsent(OptionalRecord record, int status)
{
    const OptionalRecordRow& row = optionalRecordRow(record);
    // Status 0 is never an absence. A BY_ANSWER row accepts only its `absentStatus`: for the
    // alarm, 0x22 is an absence and 0x02 a failure. An ANY_STATUS row accepts every nonzero
    // status, including -1 and 0xFFFF.
    return status != 0 && (row.absence == Absence::ANY_STATUS || status == row.absentStatus);
}

int optionalReadOutcome(OptionalRecord record, int status, bool* present)
{
    // A failure that is not an absence returns first, so `*present` and the last-error word stay
    // as they were.
    const bool absent = isRecordAbsent(record, status);
    if (status != 0 && !absent)
        return status;
    // Only an absence clears the last-error word; a success leaves it alone.
    if (absent)
        setLastErrorCode(0);
    // Reached only with status 0 or an absence, so `*present` is true exactly for status 0.
    if (present != nullptr)
        *present = status == 0;
    return 0;
}

bool devicePageGiven(OptionalRecord record, uint16_t deviceId, int status)
{
    const OptionalRecordRow& row = optionalRecordRow(record);
    // The device's own refusal is not logged. Every other failure is logged before the outcome is
    // decided, naming the page by `page`, or by `simName` for a row whose `page` is null (every
    // BY_ANSWER row). The status is cast to unsigned, so -1 is written as 0xffffffff.
    if (status != 0 && status != row.absentStatus)
        debugLog(__FILE__, __LINE__, LOG_MODULE_VOLANT, LOGLEVEL_WARNING, LOG_ID_DEVICE_PAGE_NOT_READ,
                 static_cast<int>(deviceId), row.page != nullptr ? row.page : row.simName,
                 static_cast<unsigned>(status));
    bool present = false;
    if (optionalReadOutcome(record, status, &present) != 0)
        return false;   // a record read by answer: its failure is no page the device gave
    // For an ANY_STATUS row every nonzero status is an absence, so optionalReadOutcome returns 0
    // and this is true only for status 0.
    return present;
}
