// The records a controller or one of its devices may be without, and the answer that says so.
//
// A controller whose firmware does not have a command answers its read with "invalid command"
// (0x02); a controller without an alarm or a battery answers their reads with "hardware not
// present" (0x22). For the controller's records of this table, and only for them, that answer is
// the record's absence: the command does what it does for a controller without the record and
// names no failure of the read (a command whose work is the record itself says that there is
// none; every other goes on without it). Any other status of these reads, and every status of
// every other read, stays the read's failure.
//
// A device's own pages (a drive's or an enclosure's, read with a SCSI pass-through) are
// display-only: what the command shows without one is said (the count shown as "---", the
// identification as "N/A", a line left out or taken from the drive's own record), and nothing
// else depends on it. For them any status of the read is the page's absence, whoever gave it: the
// device ending the command with an error (0x2d, `absentStatus`: the device does not give the
// page), the firmware refusing the frame, or an ioctl that failed (0xFFFF: the transport's -1
// cut to 16 bits by the data provider, of which the bridge page's reader keeps the low 8 bits,
// 0xFF; -1 itself is a read that was never sent, for want of a controller or a data provider). Which status a controller answers for a page its
// devices lack is its own; the block, the walk and the report go on whatever it is, and the
// status never reaches the exit code. A status other than the device's own refusal goes into the
// debug log, naming the device by its whole 16-bit device id (never the 8-bit target the
// pass-through is addressed to) and the page (devicePageGiven).
//
// A record belongs here only where what the command shows or does without it is said: the
// words for its read's failure name the absence ("not supported", "a controller without", the
// device's page shown as "---" or "N/A", its lines left out or taken from the drive's own
// record), or every reader goes on with a default shown without a message. Where the controller
// information announces a record (a capability bit), that bit is the word for its absence, and
// the record is not in this table. A device page whose failure is named and ends the command
// (an enclosure's diagnostic pages) is not here either: its refusal is a failure like any other.
//
// Every reader of one of these records asks this table; the simulated host's names for a
// controller or device without them and the read sweep's answers name the same records, and a
// test holds the three to each other.
#ifndef OPTIONALRECORDS_H
#define OPTIONALRECORDS_H

#include <cstddef>
#include <cstdint>

enum class OptionalRecord : uint8_t {
    OEM_DATA,
    KEY_VALUES,
    FRU_DATA,
    CC_SCHEDULE,
    BBU_MODES,
    PRESERVED_CACHE,
    SSD_CACHE_ASSOCIATIONS,
    DRIVER_PCI_INFO,
    PATROL_READ_STATUS,
    DRIVE_LIST_QUERY,
    ALARM,
    BATTERY,
    PRIMARY_DEFECTS,
    GROWN_DEFECTS,
    ENCLOSURE_IDENTIFICATION,       // an enclosure model's zoning page (VPD 0xC3)
    ENCLOSURE_PRODUCT_DATA,         // an enclosure model's FRU part number and ESM serial (VPD 0x01)
    STANDARD_INQUIRY,               // a device's standard inquiry data, asked of the device itself
    ATA_IDENTIFY,                   // a SATA drive's identify data
    TEMPERATURE_PAGE,               // a drive's temperature log page
    BRIDGE_FIRMWARE_PAGE,           // the firmware log page of a drive's SAS-SATA bridge
};

// How the record is read.
enum class RecordRead : uint8_t {
    FIRMWARE_COMMAND,   // a command to the controller's firmware (`read`: its opcode)
    DRIVER_COMMAND,     // a command the driver answers itself (`read`: its opcode)
    DEVICE_PAGE,        // a SCSI pass-through to the device (`read`: the command block's operation
                        // code in the low byte, the page it asks for in the next one: the VPD or
                        // log page, 0 for the standard inquiry data, READ DEFECT DATA's byte 1
                        // (the list and its format), the ATA command of an ATA PASS-THROUGH)
};

// Which answers of its read say that the record is absent.
enum class Absence : uint8_t {
    BY_ANSWER,      // `absentStatus` alone; any other status is the read's failure
    ANY_STATUS,     // display-only: every status, a failed ioctl's 0xFFFF among them (`absentStatus` is
                    // the device's own refusal, the one that is not logged)
};

struct OptionalRecordRow {
    OptionalRecord record;
    RecordRead kind;
    uint32_t read;
    uint8_t absentStatus;   // the answer that says the record is absent
    const char* simName;    // the simulated host's word for a controller or device without it
    const char* without;    // what its readers do then
    Absence absence = Absence::BY_ANSWER;
    const char* page = nullptr;   // a device page: how the debug log names it
};

// Every row, in the order of the enum; `count` receives their number.
const OptionalRecordRow* optionalRecordRows(size_t* count);

// The row of `record`.
const OptionalRecordRow& optionalRecordRow(OptionalRecord record);

// True when `status`, the status the read of `record` ended with, says that the record is absent
// (for a display-only page: any status but 0).
bool isRecordAbsent(OptionalRecord record, int status);

// The outcome of a read of `record` that ended with `status`: 0 with `*present` true when the
// record was read; 0 with `*present` false when the answer says it is absent (the status is then
// no failure of the run: the last-error word is cleared, so that it never becomes the exit code);
// any other status is returned as it is, with `*present` left alone. `present` may be null.
[[nodiscard]] int optionalReadOutcome(OptionalRecord record, int status, bool* present);

// Whether the device `deviceId` (its whole device id) gave the display-only page `record`
// (Absence::ANY_STATUS), whose read ended with `status`: true for 0. Any other status is the
// page's absence (the last-error word is cleared, so that it never becomes the exit code); one
// other than the device's own refusal is written to the debug log, with the device, the page and
// the status in eight hex digits (a failed ioctl's as 0x0000ffff, the bridge page's 0x000000ff),
// and never to the console.
[[nodiscard]] bool devicePageGiven(OptionalRecord record, uint16_t deviceId, int status);

#endif
