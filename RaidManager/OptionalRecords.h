// The records a controller or one of its devices may be without, and the answer that says so.
//
// A controller whose firmware does not have a command answers its read with "invalid command"
// (0x02); a controller without an alarm or a battery answers their reads with "hardware not
// present" (0x22); a drive or an enclosure that does not give a page ends the pass-through that
// asks for it with a device error (0x2d). For the records of this table, and only for them, that
// answer is the record's absence: the command does what it does for a controller or a device
// without the record and names no failure of the read (a command whose work is the record itself
// says that there is none; every other goes on without it). Any other status of these reads,
// and every status of every other read, stays the read's failure.
//
// A record belongs here only where what the command shows or does without it is said: the
// words for its read's failure name the absence ("not supported", "a controller without", the
// device's page shown as "---" or "N/A"), or every reader goes on with a default shown without a
// message. Where the controller information announces a record (a capability bit), that bit is
// the word for its absence, and the record is not in this table.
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
    ENCLOSURE_IDENTIFICATION,
};

// How the record is read.
enum class RecordRead : uint8_t {
    FIRMWARE_COMMAND,   // a command to the controller's firmware (`read`: its opcode)
    DRIVER_COMMAND,     // a command the driver answers itself (`read`: its opcode)
    DEVICE_PAGE,        // a SCSI pass-through to the device (`read`: the command block's operation
                        // code in the low byte, the page it asks for in the next one)
};

struct OptionalRecordRow {
    OptionalRecord record;
    RecordRead kind;
    uint32_t read;
    uint8_t absentStatus;   // the answer that says the record is absent
    const char* simName;    // the simulated host's word for a controller or device without it
    const char* without;    // what its readers do then
};

// Every row, in the order of the enum; `count` receives their number.
const OptionalRecordRow* optionalRecordRows(size_t* count);

// The row of `record`.
const OptionalRecordRow& optionalRecordRow(OptionalRecord record);

// True when `status`, the status the read of `record` ended with, says that the record is absent.
bool isRecordAbsent(OptionalRecord record, int status);

// The outcome of a read of `record` that ended with `status`: 0 with `*present` true when the
// record was read; 0 with `*present` false when the answer says it is absent (the status is then
// no failure of the run: the last-error word is cleared, so that it never becomes the exit code);
// any other status is returned as it is, with `*present` left alone. `present` may be null.
[[nodiscard]] int optionalReadOutcome(OptionalRecord record, int status, bool* present);

#endif
