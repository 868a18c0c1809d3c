// The all-in-one report's device section: one block per device of the controller's drive list,
// with the defect counts each disk reports itself.
#include "CpMgmt/CmdPro/Reports/AdpAlIInLogCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/Drive/PdFirmwareReads.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/ScsiPassThrough.h"
#include "DataProvider/DcmdOpcodes.h"
#include "DataProvider/DpParams.h"
#include "RaidManager/OptionalRecords.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/Drive/ZprScsiPages.h"

namespace {

// Shifting a count right by 20 divides it by 2^20, one MiB; blocksToMb splits block counts at this
// bit width.
const unsigned BYTES_PER_MB_SHIFT = 20;

// The reads named when they fail.
const char* const PD_LIST_READ_NAME = "get PD list";
// The count of a list the drive does not keep.
const char* const NOT_GIVEN = "---";

// A name by value; the last row (value -1) names every other value.
struct ValueName {
    int value;
    const char* name;
};
// Looked up by nameOf. A value not listed here, such as 8, prints "UNKNOWN".
const ValueName DEVICE_TYPES[] = {{1, "TAPE"}, {3, "PROCESSOR"}, {5, "CDROM"}, {13, "SES ENCLOSURE"}, {-1, "UNKNOWN"}};
const ValueName LINK_SPEEDS[] = {{1, "1.5Gb/s"}, {2, "3.0Gb/s"}, {3, "6.0Gb/s"}, {4, "12.0Gb/s"}, {-1, "Unknown"}};
const ValueName INTERFACES[] = {{1, "Parallel SCSI"}, {2, "SAS"}, {3, "SATA"}, {4, "FC"}, {-1, "Unknown"}};
// Firmware state 0 is not listed because printDiskRows words it itself from the power state; any
// other state missing here prints "Unknown".
const ValueName FIRMWARE_STATES[] = {{1, "Unconfigured(bad)"}, {2, "Hotspare"}, {16, "Offline"}, {17, "Failed"},
                                     {20, "Rebuild"},          {24, "Online"},  {32, "Copyback"}, {-1, "Unknown"}};

// Scans the rows in order and returns the first whose value equals the argument; when none does,
// the last row's name is returned, so every table must end with its catch-all row. N is deduced
// from the array, so only real arrays, not pointers, can be passed.
template <size_t N>
const char* nameOf(int value, const ValueName (&names)[N])
{
    for (const ValueName& row : names)
        if (row.value == value)
            return row.name;
    return names[N - 1].name;
}

// The drive's operations with their progress entries, in the order shown.
struct DriveOperation {
    // Bit position in the drive's operations-in-progress byte that marks this operation as
    // running.
    unsigned bit;
    // Index passed to the drive record's progress and elapsedSeconds for this operation.
    size_t entry;
    const char* name;
};
const DriveOperation DRIVE_OPERATIONS[] = {
    {0, ZprDriveInfo::PROGRESS_REBUILD, "Rebuild in progress"},
    {1, ZprDriveInfo::PROGRESS_PATROL_READ, "Patrol Read in progress"},
    {2, ZprDriveInfo::PROGRESS_CLEAR, "Clear in progress"},
};
// Covers bits 0 to 2, the three bits DRIVE_OPERATIONS tests; a byte with none of them set prints
// no progress section at all.
const uint8_t DRIVE_OPERATION_BITS = 0x07;

// An inquiry text: its bytes with every unprintable one shown as a blank.
void inquiryText(const LeView& bytes, size_t offset, size_t width, char* out)
{
    // Writes exactly width characters and then a terminator, so out must hold width + 1 bytes; the
    // bytes read are offset through offset + width - 1 of the view.
    for (size_t i = 0; i < width; ++i) {
        const uint8_t c = bytes.u8(offset + i);
        // Only 0x20 through 0x7E pass. A NUL padding byte, for example, becomes a blank, so the
        // text always keeps its full width.
        out[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
    }
    out[width] = '\0';
}

// format must take a string and then a long long, in that order (for example "%s%lld"); snprintf
// cuts any text past 127 characters.
void printFormatted(const char* format, const char* label, long long value)
{
    char text[128];
    snprintf(text, sizeof text, format, label, value);
    printMessage(MSG_TEXT, text);
}

// The label is printed as plain text and the value under the message kind given by column, so the
// caller chooses whether the value starts the right-hand column or follows inline.
void printSize(const char* label, unsigned int column, uint64_t blocks, uint16_t sectorSize)
{
    char text[48];
    // The size is given in whole MiB, rounded down by blocksToMb.
    snprintf(text, sizeof text, "%lld MB", static_cast<long long>(blocksToMb(blocks, sectorSize)));
    printMessage(MSG_TEXT, label);
    printMessage(column, text);
}

// Addresses in pairs, as far as the path count goes but no further than the record's four.
void printSasAddresses(const ZprDriveInfo& drive)
{
    // Each pass prints the two addresses j and j + 1. A count of 3 makes two passes, j = 0 and j =
    // 2, which print addresses 0 through 3.
    const uint32_t paths = drive.portEntryCount();
    for (uint32_t j = 0; j < paths; j += 2) {
        char text[128];
        // The first address of a pair is left-justified in 23 characters after "0x" so that the
        // second one lines up in the next column.
        snprintf(text, sizeof text, "\n%s %d%s0x%-23llx", "SAS Address", static_cast<int>(j), ":     ",
                 static_cast<unsigned long long>(drive.sasAddress(j)));
        printMessage(MSG_TEXT, text);
        snprintf(text, sizeof text, "%s %d%s0x%llx", "SAS Address", static_cast<int>(j + 1), ":       ",
                 static_cast<unsigned long long>(drive.sasAddress(j + 1)));
        printMessage(MSG_TEXT, text);
    }
}

// 65535 stands for 100 %. The product is computed in unsigned int, so 65535 × 100 fits. Example:
// 32768 gives 3276800 / 65535 = 50.
int percentOf(uint16_t progress)
{
    return static_cast<int>(progress * 100u / 65535u);
}

void printDriveProgress(const ZprDriveInfo& drive)
{
    const uint8_t running = drive.operationsInProgress();
    if ((running & DRIVE_OPERATION_BITS) == 0)
        return;
    char text[160];
    snprintf(text, sizeof text, "\n%-35s :", "Drive Progress Information");
    printMessage(MSG_TEXT, text);
    // Lines follow the order of DRIVE_OPERATIONS, not the bit values; for running = 0x05, Rebuild
    // and then Clear are printed.
    for (const DriveOperation& op : DRIVE_OPERATIONS) {
        if (((running >> op.bit) & 1u) == 0)
            continue;
        snprintf(text, sizeof text, "%-35s : Progress = %d; Elapsed Seconds = %d\n", op.name,
                 percentOf(drive.progress(op.entry)), static_cast<int>(drive.elapsedSeconds(op.entry)));
        printMessage(MSG_TEXT, text);
    }
}

} // namespace

// The high part of the block count times the size is already whole MiB, and only the low part,
// under 2^20 blocks, is multiplied and shifted. The result is rounded down. Example: blocks = 2^21
// + 5 with size 512 gives 2 × 512 + (5 × 512 >> 20) = 1024 + 0 = 1024 MB.
uint64_t blocksToMb(uint64_t blocks, uint16_t sectorSize)
{
    // A sector size of 0 is taken as BASE_BLOCK_SIZE, so a zeroed record still yields a size.
    const uint64_t size = sectorSize == 0 ? BASE_BLOCK_SIZE : sectorSize;
    // blocks x size / 1 MiB without overflow, for every sector size and block count.
    const uint64_t high = blocks >> BYTES_PER_MB_SHIFT;
    const uint64_t low = blocks & ((1ull << BYTES_PER_MB_SHIFT) - 1);
    return high * size + ((low * size) >> BYTES_PER_MB_SHIFT);
}

// Only a failed list read ends the section with an error status. A drive whose information cannot
// be read is noted and skipped, and the section still returns 0.
int AdpAlIInLogCp::printDevices(CpController* cpController)
{
    FirmwareBlock list;
    int status = readFirmwarePdList(cpController, list);
    if (status != 0)
        return readFailed(PD_LIST_READ_NAME, status);
    const ZprPdList drives = pdListOf(list);
    printMessage(MSG_TEXT, "\n                              Device Information");
    printMessage(MSG_TEXT, "\n                              ==================");
    printMessage(MSG_NEWLINE);
    const uint32_t count = drives.entryCount();
    for (uint32_t i = 0; i < count; ++i) {
        // Zeroed for each drive, so no bytes of the previous drive's record carry over into this
        // one.
        uint8_t info[ZprDriveInfo::SIZE] = {};
        const ZprPdListEntry entry = drives.entry(i);
        // The information is requested by the device id taken from the list entry; the enclosure
        // and slot from the same entry are used only to name a drive that fails.
        status = sendDcmdWithWord(cpController, DCMD_PD_GET_INFO, entry.deviceId(), info, 0);
        // A drive whose information cannot be read is named in place of its block; the others
        // follow.
        if (status != 0)
            noteFailure(driveUnreadable(adapter, entry.enclosureId(), entry.slotNumber(), status));
        else
            printDeviceBlock(cpController, info, sizeof info);
    }
    return 0;
}

// Each printed pair puts the left field before column 25 and the right field after it. A SCSI
// device type other than 0 gets the short non-disk block of ids, enclosure, type, paths and
// addresses, while type 0 gets printDiskRows. Two line ends close the block either way.
int AdpAlIInLogCp::printDeviceBlock(CpController* cpController, const uint8_t* info, size_t size)
{
    const ZprDriveInfo drive(info, size);
    const LeView& bytes = drive.view();
    // Sized for the vendor-specific text and reused for the vendor, product and revision texts, so
    // each of those widths must not exceed VENDOR_SPECIFIC_SIZE.
    char text[ZprDriveInfo::VENDOR_SPECIFIC_SIZE + 1];
    inquiryText(bytes, ZprDriveInfo::VENDOR, ZprDriveInfo::VENDOR_SIZE, text);
    printMessage(MSG_TEXT, "\nDevice Name:       ");
    printMessage(MSG_COLUMN_25, text);
    inquiryText(bytes, ZprDriveInfo::PRODUCT, ZprDriveInfo::PRODUCT_SIZE, text);
    printMessage(MSG_TEXT, "Product Id:          ");
    printMessage(MSG_TEXT, text);
    inquiryText(bytes, ZprDriveInfo::REVISION, ZprDriveInfo::REVISION_SIZE, text);
    printMessage(MSG_TEXT, "\nRev:               ");
    printMessage(MSG_COLUMN_25, text);
    inquiryText(bytes, ZprDriveInfo::VENDOR_SPECIFIC, ZprDriveInfo::VENDOR_SPECIFIC_SIZE, text);
    printMessage(MSG_TEXT, "Vendor Specific:     ");
    printMessage(MSG_TEXT, text);
    if (drive.scsiDeviceType() != 0) {
        printFormatted("%-s%-25lld", "\nDevice ID:         ", drive.deviceId());
        printFormatted("%s%lld\n", "Sequence Number:     ", drive.sequenceNumber());
        printFormatted("%s%-25lld", "Enclosure's ID:    ", drive.enclosureDeviceId());
        printFormatted("%s%lld", "Enclosure index:     ", drive.enclosureIndex());
        printMessage(MSG_TEXT, "\nDevice Type:       ");
        printMessage(MSG_COLUMN_25, nameOf(drive.scsiDeviceType(), DEVICE_TYPES));
        printFormatted("%s%lld\n", "Path Count:          ", drive.portCount());
        printSasAddresses(drive);
    } else {
        // The raw bytes are passed on rather than the parsed view; printDiskRows builds its own
        // ZprDriveInfo over the same record.
        printDiskRows(cpController, info, size);
    }
    printMessage(MSG_NEWLINE);
    printMessage(MSG_NEWLINE);
    return 0;
}

// Prints the disk's rows in left and right pairs, then its defect counts, then its sizes,
// enclosure, paths and slot, and ends with any running operations.
void AdpAlIInLogCp::printDiskRows(CpController* cpController, const uint8_t* info, size_t size)
{
    const ZprDriveInfo drive(info, size);
    printMessage(MSG_TEXT, "\nDevice Type:       ");
    printMessage(MSG_COLUMN_25, "DISK");
    printMessage(MSG_TEXT, "Device ID:           ");
    printMessage(MSG_DECIMAL, static_cast<int>(drive.deviceId()));
    printSasAddresses(drive);
    printFormatted("%-s%-25lld", "\nMedia Error:       ", drive.mediaErrors());
    printFormatted("%-s%lld", "Other Error:         ", drive.otherErrors());
    printFormatted("%-s%-25lld", "\nPredictiveFail:    ", drive.predictiveFailures());
    const uint16_t state = drive.firmwareState();
    printMessage(MSG_TEXT, "Firmware State:      ");
    // State 0 is split by power state; any power state other than PD_POWER_SPUN_UP reads as spun
    // down.
    if (state == 0)
        printMessage(MSG_TEXT, drive.powerState() == PD_POWER_SPUN_UP ? "Unconfigured(good), Spun Up" : "Unconfigured(good), Spun down");
    else
        printMessage(MSG_TEXT, nameOf(state, FIRMWARE_STATES));
    printMessage(MSG_TEXT, "\nSpeed:             ");
    printMessage(MSG_COLUMN_25, nameOf(drive.linkSpeed(), LINK_SPEEDS));
    printMessage(MSG_TEXT, "DDF State:           ");
    printMessage(MSG_TEXT, nameOf(drive.interfaceType(), INTERFACES));
    // This is the only part of the block that sends commands to the disk; every other row comes
    // from the record already read.
    printDefectCounts(cpController, drive.deviceId());
    // All three sizes are block counts in this sector size, and blocksToMb uses BASE_BLOCK_SIZE in
    // its place when it is 0.
    const uint16_t sectorSize = drive.logicalSectorSize();
    printSize("\nRaw size:          ", MSG_COLUMN_25, drive.rawSize(), sectorSize);
    printSize("Non-coerced size:    ", MSG_TEXT, drive.nonCoercedSize(), sectorSize);
    printSize("\nCoerced size:      ", MSG_COLUMN_25, drive.coercedSize(), sectorSize);
    printMessage(MSG_TEXT, "Enclosure index:     ");
    printMessage(MSG_DECIMAL, static_cast<int>(drive.enclosureIndex()));
    printFormatted("\n%s%-25lld", "Path Count:        ", drive.portCount());
    printMessage(MSG_TEXT, "Slot Number          ");
    printMessage(MSG_DECIMAL, static_cast<int>(drive.slotNumber()));
    printDriveProgress(drive);
}

void AdpAlIInLogCp::printDefectCounts(CpController* cpController, uint16_t deviceId)
{
    // A list the drive does not give (it refuses the read, or the read fails otherwise) shows
    // "---" for its count. Without the primary list the line is whole at once and nothing more is
    // sent. The pass-through addresses the drive by the low 8 bits of its id; the debug log names
    // it by the whole id, as every other reader of a device page does.
    const uint8_t target = static_cast<uint8_t>(deviceId & 0xFF);
    char text[96];
    // Zeroed so that a reply filling only part of the buffer leaves zeros, not stack bytes, in the
    // header the count is taken from.
    uint8_t primary[ZprDefectListHeader::SIZE] = {};
    // The pass-through is sent while the arguments are evaluated; devicePageGiven then judges from
    // its status whether the list counts as given.
    if (!devicePageGiven(OptionalRecord::PRIMARY_DEFECTS, deviceId,
                         sendScsiPassThrough(cpController, target, DP_DIRECTION_READ, ZprDefectListHeader::CDB_PRIMARY,
                                             sizeof ZprDefectListHeader::CDB_PRIMARY, primary, sizeof primary))) {
        snprintf(text, sizeof text, "\n%-19s%-25s%-21s---", "Primary Defect:", NOT_GIVEN, "Grown Defect:");
        printMessage(MSG_TEXT, text);
        return;
    }
    // The count comes from the header alone; the buffer holds only the header, so the defect
    // entries themselves are never read.
    snprintf(text, sizeof text, "\n%-19s%-25u", "Primary Defect:", ZprDefectListHeader::entryCount(primary, sizeof primary));
    printMessage(MSG_TEXT, text);
    // Requested only once the primary list has been given.
    uint8_t grown[ZprDefectListHeader::SIZE] = {};
    if (devicePageGiven(OptionalRecord::GROWN_DEFECTS, deviceId,
                        sendScsiPassThrough(cpController, target, DP_DIRECTION_READ, ZprDefectListHeader::CDB_GROWN,
                                            sizeof ZprDefectListHeader::CDB_GROWN, grown, sizeof grown)))
        snprintf(text, sizeof text, "%-21s%-25u", "Grown Defect:", ZprDefectListHeader::entryCount(grown, sizeof grown));
    else
        snprintf(text, sizeof text, "%-21s%s", "Grown Defect:", NOT_GIVEN);
    printMessage(MSG_TEXT, text);
}
