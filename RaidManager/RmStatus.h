// The answers the RAID model gives of its own. They are never the status of a query: a query
// returns the status of its reads (0; a firmware status; 0xFFFF when the ioctl failed, the
// transport's -1 cut to 16 bits; -1 when nothing was sent) and gives its answer through an
// out-value, so a firmware status that happens to equal one of these values (3, 11, 12 and 26
// are firmware statuses too) cannot be taken for an answer. The enums are scoped for that
// reason: an answer neither compares with nor converts to a plain int.
//
// The configuration commands end with several answers as their exit codes, so each value is
// also an exit code: never renumber one. One name per value and meaning; two meanings may
// share a value. exitCodeOf is the one place an answer becomes an int.
#ifndef RMSTATUS_H
#define RMSTATUS_H

#include <cstdint>

enum class RmStatus : int {
    // No answer code: the query's other out-values hold its whole answer.
    NONE = 0,
    // getOnlyEnclosureId: the adapter has several enclosures.
    SEVERAL_ENCLOSURES = 1,
    // getOnlyEnclosureId: a drive is attached without an enclosure.
    DRIVE_WITHOUT_ENCLOSURE = 2,
    // canCreateVdOnFreeSpace: the disk group would hold more virtual drives than systems of 16
    // per disk group accept (part of the interface; the model's own check never answers it).
    BEYOND_16_VDS = 2,
    // canCreateVdOnFreeSpace: an array of the disk group has no free space.
    NO_FREE_SPACE = 3,
    // A listed drive has no element in the model. No query answers it any more (an element
    // that cannot be made is a failure, -1); the value stays taken.
    DRIVE_ELEMENT_MISSING = 3,
    // canCreateVdOnFreshPds: no new virtual drive can be made (no unused drive is unconfigured
    // good). The configuration commands end with it too whenever the model answers "not
    // possible".
    NOT_POSSIBLE = 11,
    // No unused unconfigured-good drive: the configuration commands' exit code for it
    // (getUnconfiguredGoodPdsBySize answers an empty list).
    NO_DRIVE_FOUND = 12,
    // No room for another virtual drive: the controller's or an array's maximum is reached
    // (canCreateVdOnFreshPds, canCreateVdOnFreeSpace), or the array has no free extent.
    NO_ROOM = 26,
    // canCreateVdOnFreeSpace: a drive of the disk group is rebuilding.
    DRIVE_REBUILDING = 28,
};

// The exit code a configuration command ends with when an answer ends it.
constexpr int exitCodeOf(RmStatus answer)
{
    return static_cast<int>(answer);
}

// The result of a change (add, delete, foreign import, controller action), not an answer: the
// change is made, but the operating system's view of the logical drives could not be brought
// up to date. It travels in the change's int result beside the firmware status; a plain int
// serves, because no firmware status is negative, so it is never taken for one.
constexpr int OS_STEP_FAILED = -2;

// The read that stopped a configuration clear, or a logical drive's delete, before anything was
// sent: the SSD-cache association list (which tells whether a plain clear will be refused), or
// a read of the step that takes the logical drives' disks out of the operating system (the
// logical-drive list, a drive's information, the controller information that bounds a drive's
// identification page). `status` is the read's (0 with NONE: no read stopped the change; NONE
// with a status: a failure of that step that does not tell its read).
struct ClearUnread {
    enum class Read { NONE, SSD_CACHE_LIST, LD_LIST, LD_INFO, CONTROLLER_INFO };
    Read read = Read::NONE;
    unsigned targetId = 0;   // the logical drive of LD_INFO
    int status = 0;
};

// The read that stopped a configuration restore (RmData::restoreConfig), with its status: the
// controller information, the drive list, a drive's information (the drive at `enclosureId` and
// `slot` in the drive list), the configuration, the spin-up step (the controller information it
// asks, or the spin-up itself), or the controller properties whose sequence number the saved
// properties are written back with. NONE with status 0: no read stopped the restore (the file or
// the configuration was refused, or a change failed).
struct RestoreUnread {
    enum class Read { NONE, CONTROLLER_INFO, DRIVE_LIST, DRIVE_INFO, CONFIG, SPIN_UP, PROPERTIES };
    Read read = Read::NONE;
    uint16_t enclosureId = 0;   // the drive of DRIVE_INFO
    uint8_t slot = 0;
    int status = 0;
};

// The answers of validateSpanDrives, the check of the spans a configuration command names:
// SPANS_VALID when they make a configuration, else what is wrong with them. The configuration
// commands print one message per code (in code order).
enum class RmSpanCheck : int {
    SPANS_VALID = 0,
    SPANS_MIXED = 1,              // configured and unconfigured drives mixed
    SPANS_NO_ARRAY = 2,           // a span on no array
    SPANS_UNEVEN = 3,             // spans of unequal drive counts
    SPANS_NOT_ARRAY_DRIVES = 5,   // a span names other drives than its array's
    SPANS_MISSING = 6,            // no span list, or a span or drive missing
    SPANS_EMPTY = 7,              // an empty list or span
    SPANS_NO_DISK_GROUP = 8,
    SPANS_GROUP_UNREADABLE = 9,
    SPANS_NOT_GROUP = 10,         // the spans do not make up one disk group
    SPANS_NO_FREE_EXTENTS = 11,
    SPANS_EXTENTS_DIFFER = 12,    // the arrays' free extents differ
};

#endif
