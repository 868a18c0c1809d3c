// The all-in-one report's logical-drive section: per logical drive its list entry, its
// properties and parameters, spans, size, progress and owner, its redundant space and the
// device ids of its drives.
#include "CpMgmt/CmdPro/Reports/AdpAlIInLogCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "DataProvider/DcmdOpcodes.h"
#include "PavUtil/PrintableText.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdInfo.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdList.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdProperties.h"
#include "RaidManager/Zpr/Records/Config/ZprLdRecord.h"

namespace {

// The drive list of one logical drive holds this many drives at most.
const unsigned char LD_DRIVE_ROOM = 32;
// Used by printDriveIds, where ids at positions 0, 16, 32 and so on get no line end written before
// them.
const unsigned DRIVE_IDS_PER_LINE = 16;

// A value's text: the first row whose masked value matches; the last row (mask 0) for the rest.
struct PolicyText {
    // The bits of the policy byte that this row looks at; a mask of 0 makes the row match any
    // value.
    uint8_t mask;
    uint8_t value;
    const char* text;
};
// Rows are tried in order, so the two-bit 0x0C test comes first: 0x0C and 0x0D give "Adaptive Read
// Ahead", 0x04 gives "Read Ahead", and 0x08 falls through to "No Read Ahead".
const PolicyText DEFAULT_READ[] = {{0x0C, 0x0C, "Adaptive Read Ahead"}, {0x0C, 0x04, "Read Ahead"}, {0, 0, "No Read Ahead"}};
const PolicyText CURRENT_READ[] = {{0x0C, 0x0C, "Adaptive Read Ahead"}, {0x0C, 0x04, "Read Ahead"}, {0, 0, "No Read Ahead "}};
// The first row needs both bits. 0x11 gives the bad-BBU text, 0x01 alone gives write back, and
// 0x10 alone falls through to write through.
const PolicyText DEFAULT_WRITE[] = {{0x11, 0x11, "Write caching ok if bad BBU"}, {0x01, 0x01, "WriteBack "}, {0, 0, "Write through"}};
const PolicyText CURRENT_WRITE[] = {{0x11, 0x11, "Write caching ok if bad BBU\n"}, {0x01, 0x01, "Write Back"}, {0, 0, "Write through"}};
// Both bits of 0x60 must be set; 0x20 alone reads as direct I/O.
const PolicyText CACHE_IO[] = {{0x60, 0x60, "Cached IO"}, {0, 0, "Direct IO"}};
// These rows match the whole byte: 0 is "UNCHANGED", 1 is "ENABLED", and every other value is
// "DISABLED".
const PolicyText DISK_CACHE[] = {{0xFF, 0, "UNCHANGED"}, {0xFF, 1, "ENABLED"}, {0, 0, "DISABLED"}};
// 3 is blocked and 2 is read only; every other value, 0 and 1 included, is read/write.
const PolicyText ACCESS[] = {{0xFF, 3, "Blocked"}, {0xFF, 2, "Read Only"}, {0, 0, "Read/Write"}};

// Returns the text of the first matching row. The fallback after the loop is reached only when the
// last row has a non-zero mask, since a mask-0 row always matches.
template <size_t N>
const char* policyText(uint8_t value, const PolicyText (&rows)[N])
{
    for (const PolicyText& row : rows)
        if ((value & row.mask) == row.value)
            return row.text;
    return rows[N - 1].text;
}

// "format" of one value appended to `text`.
void append(std::string& text, const char* format, const char* value)
{
    // format takes exactly one %s, and snprintf cuts any output past 159 characters.
    char line[160];
    snprintf(line, sizeof line, format, value);
    text += line;
}

void appendNumber(std::string& text, const char* format, long long value)
{
    // format takes exactly one long long conversion, such as %lld.
    char line[160];
    snprintf(line, sizeof line, format, value);
    text += line;
}

// A state's word, or the formatted text of a value without one.
struct StateWord {
    int value;
    const char* text;
};
// A state outside the table prints through the caller's format; for example, init state 5 gives
// "Unknown Init State : 5".
const StateWord INIT_STATES[] = {{0, "No init in progress"}, {1, "Quick init in progress"}, {2, "Full init in progress"}};
const StateWord LD_STATES[] = {{0, "OFFLINE"}, {1, "PARTIALLY DEGRADED"}, {2, "DEGRADED"}, {3, "OPTIMAL"}};
const StateWord CONSISTENCY[] = {{0, "Not Consistent or Not Applicable"}, {1, "Consistent"}};

// otherFormat is handed one int, so it must hold a single %d or %X conversion.
template <size_t N>
std::string stateWord(int value, const StateWord (&rows)[N], const char* otherFormat)
{
    for (const StateWord& row : rows)
        if (row.value == value)
            return row.text;
    char text[64];
    snprintf(text, sizeof text, otherFormat, value);
    return text;
}

// The logical drive's operations with their progress entries, in the order shown.
struct LdOperation {
    // Bit of the running-operations word for this operation; the progress entry used has the same
    // index.
    unsigned bit;
    size_t entry;
    const char* format;
};
const LdOperation LD_OPERATIONS[] = {
    {0, 0, "\tCheck Consistency in progress : Progress = %d; Elapsed Secs = %d\n"},
    {1, 1, "\tBackground Initialization in progress : Progress = %d; Elapsed Secs = %d\n"},
    {2, 2, "\tForeground Initialization in progress : Progress = %d; Elapsed Secs = %d\n"},
    {3, 3, "\tReconstruction in progress : Progress = %d; Elapsed Secs = %d\n"},
};
// Bits 0 to 3, the ones LD_OPERATIONS tests; with none of them set, no "Progress Information"
// header is printed.
const uint32_t LD_OPERATION_BITS = 0x0F;

void printLdProgress(const ZprLdInfo& info)
{
    const uint32_t running = info.runningOperations();
    if ((running & LD_OPERATION_BITS) == 0)
        return;
    printMessage(MSG_TEXT, "Progress Information\n");
    for (const LdOperation& op : LD_OPERATIONS) {
        if (((running >> op.bit) & 1u) == 0)
            continue;
        char line[128];
        // 65535 stands for 100 %, so a progress value of 16384 prints 25.
        snprintf(line, sizeof line, op.format, static_cast<int>(info.progress(op.entry) * 100u / 65535u),
                 static_cast<int>(info.elapsedSeconds(op.entry)));
        printMessage(MSG_TEXT, line);
    }
}

} // namespace

// Both out values are set before any check, so every caller gets a usable size: BASE_BLOCK_SIZE
// and no unread drive unless the first drive's read fails. Only the first member drive is asked;
// the others are not consulted.
int AdpAlIInLogCp::ldSectorSize(uint8_t targetId, uint16_t* size, PhysicalDevice** unread)
{
    *size = BASE_BLOCK_SIZE;
    *unread = nullptr;
    // Without a model no member drives can be looked up, so -1 is returned with the defaults
    // already set.
    if (raidManager == nullptr)
        return -1;
    ArrayList<PhysicalDevice*> drives(LD_DRIVE_ROOM);
    int status = raidManager->getVdPds(&drives, targetId);
    if (status != 0)
        return status;
    PhysicalDevice* first = drives.count() > 0 ? drives.get(0) : nullptr;
    // A logical drive with no member drives, or a null first entry, counts as success and keeps
    // BASE_BLOCK_SIZE.
    if (first == nullptr)
        return 0;
    status = first->getLogicalSectorSize(size);
    // On failure the size is set back to BASE_BLOCK_SIZE, whatever the read left in it, and the
    // drive is handed back so the caller can name it.
    if (status != 0) {
        *size = BASE_BLOCK_SIZE;
        *unread = first;
    }
    return status;
}

// Prints the count line and then each logical drive in list order. Per-drive read failures are
// noted inside printLogicalDrive and the loop goes on; only a failure in listing a drive's member
// devices ends the section with its status.
int AdpAlIInLogCp::printLogicalDrives(CpController* cpController)
{
    uint8_t list[ZprLdList::SIZE] = {};
    int status = sendDcmd(cpController, DCMD_LD_GET_LIST, list);
    if (status != 0)
        return vdListUnreadable(status);
    // No more entries than the list has room for (64).
    const uint32_t count = ZprLdList(list, sizeof list).entryCount();
    printMessage(MSG_TEXT, "\n\n# of Logical Drives :");
    printMessage(MSG_DECIMAL, static_cast<int>(count));
    printMessage(MSG_NEWLINE);
    for (uint32_t i = 0; i < count; ++i) {
        status = printLogicalDrive(cpController, list, sizeof list, i);
        if (status != 0)
            return status;
    }
    return 0;
}

// The number after "Logical Drive#" is the position in the list, while the target id that
// addresses the drive comes from the list entry. The two differ when targets are not numbered 0
// upward.
int AdpAlIInLogCp::printLogicalDrive(CpController* cpController, const uint8_t* ldList, size_t listSize, uint32_t index)
{
    const ZprLdList list(ldList, listSize);
    const uint8_t targetId = list.targetId(index);
    printMessage(MSG_TEXT, "\nLogical Drive# ");
    printMessage(MSG_DECIMAL, static_cast<int>(index));
    printMessage(MSG_TEXT, "\n================");
    printMessage(MSG_TEXT, "\n        Target ID            : ");
    printMessage(MSG_DECIMAL, static_cast<int>(targetId));
    printMessage(MSG_TEXT, "\n        Sequence Number      : ");
    printMessage(MSG_DECIMAL, static_cast<int>(list.sequenceNumber(index)));
    // Every size of the drive is counted in its sectors: without their size, the drive's
    // block gives way to the line naming the read, and the next drive follows.
    uint16_t sectorSize = BASE_BLOCK_SIZE;
    PhysicalDevice* unread = nullptr;
    // A nonzero status names the first member drive when one was handed back; otherwise it is
    // reported through vdListUnreadable.
    if (int status = ldSectorSize(targetId, &sectorSize, &unread)) {
        // The sequence line above has no line end of its own.
        printMessage(MSG_NEWLINE);
        noteFailure(unread != nullptr ? driveUnreadable(adapter, unread, status) : vdListUnreadable(status));
        return 0;
    }
    std::string text;
    appendNumber(text, "\n        Size                 : %lld MB",
                 static_cast<long long>(blocksToMb(list.sizeBlocks(index), sectorSize)));
    printMessage(MSG_TEXT, text.c_str());
    uint8_t record[ZprLdInfo::SIZE] = {};
    // The logical drive's information is requested by its target id, not by its position in the
    // list.
    int status = sendDcmdWithWord(cpController, DCMD_LD_GET_INFO, targetId, record, 0);
    if (status != 0) {
        // The size line above has no line end of its own. The drive is named in place of its
        // details; the next drive follows.
        printMessage(MSG_NEWLINE);
        noteFailure(vdUnreadable(adapter, targetId, status));
        return 0;
    }
    const ZprLdInfo info(record, sizeof record);
    // The configuration record is read from the first ZprLdRecord::SIZE bytes of the information
    // record.
    const ZprLdRecord ld(info.view().sub(0, ZprLdRecord::SIZE));
    printMessage(MSG_TEXT, "\n\nDetail Logical Drive Information");
    printMessage(MSG_TEXT, "\n--------------------------------");
    printMessage(MSG_NEWLINE);
    printMessage(MSG_TEXT, "\nTarget ID                      : ");
    printMessage(MSG_DECIMAL, static_cast<int>(ld.targetId()));
    printMessage(MSG_TEXT, "\nSequence Number                : ");
    printMessage(MSG_DECIMAL, static_cast<int>(ld.sequenceNumber()));
    char name[ZprLdRecord::NAME_SIZE + 1];
    ld.name(name, sizeof name);
    printMessage(MSG_TEXT, "\nLogical Drive name             : ");
    printMessage(MSG_TEXT, makePrintable(name));
    // Redundant space is printed before the policy and parameter lines, and each of these helpers
    // parses the raw record again on its own.
    printRedundantSpace(record, sizeof record, sectorSize);
    printLdBlocks(record, sizeof record);
    // Each span's start and length use the same sector size as the drive's total; Array Index is
    // the span's array reference as stored.
    for (uint32_t s = 0; s < ld.spanEntryCount(); ++s) {
        const ZprSpanRecord span = ld.span(s);
        text.clear();
        appendNumber(text, "\nSpan# %lld                        :", s);
        appendNumber(text, "\n Start Block     : %lldMB", static_cast<long long>(blocksToMb(span.startBlock(), sectorSize)));
        appendNumber(text, "\n # blocks        : %lldMB", static_cast<long long>(blocksToMb(span.blockCount(), sectorSize)));
        appendNumber(text, "\n Array Index     : %lld", span.arrayRef());
        printMessage(MSG_TEXT, text.c_str());
    }
    text.clear();
    appendNumber(text, "\n\nTotal size of the logical drive: %lldMB",
                 static_cast<long long>(blocksToMb(info.sizeBlocks(), sectorSize)));
    printMessage(MSG_TEXT, text.c_str());
    printLdProgress(info);
    char owner[96];
    snprintf(owner, sizeof owner, "\n%-30s: %d\n", "Logical Drive owner's Device ID", static_cast<int>(info.ownerDeviceId()));
    printMessage(MSG_TEXT, owner);
    // The member drives come from the RAID manager model, not from the records read above. Its
    // failure is the only one here that ends the whole section.
    status = printLdDrives(cpController, targetId);
    if (status != 0)
        return status;
    printMessage(MSG_NEWLINE);
    printMessage(MSG_NEWLINE);
    return 0;
}

// Builds the eight policy lines into one string and prints it at once, then does the same for the
// parameter lines. The default and current lines read separate bytes with the same bit tests.
void AdpAlIInLogCp::printLdBlocks(const uint8_t* ldInfo, size_t size)
{
    const ZprLdRecord ld(LeView(ldInfo, size).sub(0, ZprLdRecord::SIZE));
    const LeView& bytes = ld.view();
    std::string policy;
    append(policy, "\nDefault Read Policy            : %s", policyText(ld.defaultCachePolicy(), DEFAULT_READ));
    append(policy, "\nDefault Write Policy           : %s", policyText(ld.defaultCachePolicy(), DEFAULT_WRITE));
    append(policy, "\nDefault Cache Policy           : %s", policyText(ld.defaultCachePolicy(), CACHE_IO));
    append(policy, "\nCurrent Read Policy            : %s", policyText(ld.currentCachePolicy(), CURRENT_READ));
    append(policy, "\nCurrent Write Policy           : %s", policyText(ld.currentCachePolicy(), CURRENT_WRITE));
    append(policy, "\nCurrent Cache Policy           : %s", policyText(ld.currentCachePolicy(), CACHE_IO));
    append(policy, "\nPD Cache Policy                : %s", policyText(ld.diskCachePolicy(), DISK_CACHE));
    append(policy, "\nAccess Policy                  : %s", policyText(ld.accessPolicy(), ACCESS));
    printMessage(MSG_TEXT, policy.c_str());
    std::string parameters;
    append(parameters, "\nBackground Initialization      : %s",
           bytes.u8(ZprLdProperties::BGI_DISABLED) != 0 ? "Disabled" : "Enabled");
    appendNumber(parameters, "\nPrimary RAID Level             : %lld", ld.primaryRaidLevel());
    appendNumber(parameters, "\nRAID Level Qualifier           : %lld", ld.raidQualifier());
    appendNumber(parameters, "\nSecondary RAID Level           : %lld", ld.secondaryRaidLevel());
    // The strip is 2^e / 2 KB; an exponent past the word's width shows 0 KB.
    const uint8_t exponent = ld.stripExponent();
    // Example: exponent 7 gives 128 / 2 = 64K, and exponent 0 gives 0K because 1 / 2 rounds down
    // to 0.
    const long long strip = exponent < 40 ? (1ll << exponent) / 2 : 0;
    char line[96];
    snprintf(line, sizeof line, "\nStrip Size per DDF            : %d (%lldK)", static_cast<int>(exponent), strip);
    parameters += line;
    appendNumber(parameters, "\n# of drivers per span          : %lld", ld.drivesPerSpan());
    appendNumber(parameters, "\n# of spans                     : %lld", ld.spanCount());
    // The line appears only when the byte is nonzero; no line is printed for the other case.
    if (bytes.u8(ZprLdRecord::PRESERVED_CACHE) != 0)
        parameters += "\nPreserved Cache Data\t\t   : Yes";
    append(parameters, "\nInit Progress State            : %s",
           stateWord(bytes.u8(ZprLdRecord::INIT_STATE), INIT_STATES, "Unknown Init State : %d").c_str());
    // An unlisted state prints in hex with its own line end; for example, 5 gives "Undefined; val
    // = 0x5".
    append(parameters, "\nState                          : %s",
           stateWord(ld.state(), LD_STATES, "Undefined; val = 0x%X\n").c_str());
    append(parameters, "\nConsistentcy                   : %s",
           stateWord(bytes.u8(ZprLdRecord::CONSISTENT), CONSISTENCY, "Unknown State : %d").c_str());
    printMessage(MSG_TEXT, parameters.c_str());
}

// Derives the redundant blocks from the drive's total size and its span layout, then shows them in
// MiB using the given sector size. Levels 1 and 17 count the total size times the span count, and
// any level not in the switch shows 0.
void AdpAlIInLogCp::printRedundantSpace(const uint8_t* ldInfo, size_t size, uint16_t sectorSize)
{
    const ZprLdInfo info(ldInfo, size);
    const ZprLdRecord ld(info.view().sub(0, ZprLdRecord::SIZE));
    const uint64_t blocks = info.sizeBlocks();
    const uint64_t spans = ld.spanCount();
    const uint64_t perSpan = ld.drivesPerSpan();
    // A RAID 5 span of one drive or a RAID 6 span of two or fewer has no room for parity to
    // divide by: it shows 0.
    uint64_t redundant = 0;
    switch (ld.primaryRaidLevel()) {
    case 1:
    case 17:
        redundant = blocks * spans;
        break;
    case 5:
        // Example: 3000 blocks, 4 drives per span and 2 spans give 3000 / 3 × 2 = 2000 blocks. The
        // division comes first, so any remainder is dropped before the multiply.
        redundant = perSpan > 1 ? blocks / (perSpan - 1) * spans : 0;
        break;
    case 6:
        // Example: 4000 blocks, 6 drives per span and 1 span give 4000 / 4 × 1 × 2 = 2000 blocks
        // for the two parity shares.
        redundant = perSpan > 2 ? blocks / (perSpan - 2) * spans * 2 : 0;
        break;
    default:
        break;
    }
    char line[96];
    snprintf(line, sizeof line, "\n%s %u\n", "Total Redundant space(MB)       :",
             static_cast<unsigned>(blocksToMb(redundant, sectorSize)));
    printMessage(MSG_TEXT, line);
}

// Refreshes the model for this controller, then walks every disk group and each of its arrays,
// handing each array to printArrayDrives. The first failing step ends the walk with its status, or
// with -1 when a call succeeds but gives no list.
int AdpAlIInLogCp::printLdDrives(CpController* cpController, uint8_t targetId)
{
    if (raidManager == nullptr)
        return -1;
    if (int status = refreshModel(raidManager, adapterNumberOf(cpController)))
        return status;
    ArrayList<DiskGroup*>* groups = nullptr;
    int status = raidManager->getDiskGroups(&groups);
    if (status != 0 || groups == nullptr) {
        printMessage(MSG_DISK_GROUP_LIST_FAILED);
        return status != 0 ? status : -1;
    }
    // Every array of every group is offered, because printArrayDrives returns 0 both when it
    // prints and when it finds no match.
    for (unsigned char g = 0; g < groups->count(); ++g) {
        ArrayList<Array*>* arrays = nullptr;
        DiskGroup* group = groups->get(g);
        status = group != nullptr ? group->getArrays(&arrays) : -1;
        if (status != 0 || arrays == nullptr) {
            printMessage(MSG_GET_FAILED, "Array List");
            return status != 0 ? status : -1;
        }
        for (unsigned char a = 0; a < arrays->count(); ++a) {
            status = printArrayDrives(arrays->get(a), targetId);
            if (status != 0)
                return status;
        }
    }
    return 0;
}

int AdpAlIInLogCp::printArrayDrives(Array* array, uint8_t targetId)
{
    if (array == nullptr) {
        printMessage(MSG_GET_FAILED, "Array");
        return -1;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    int status = array->getVdList(&vds);
    if (status != 0 || vds == nullptr) {
        printMessage(MSG_GET_FAILED, "VD");
        return status != 0 ? status : -1;
    }
    for (unsigned char v = 0; v < vds->count(); ++v) {
        // A null disk, or an id that is not a VdId, is passed over in the same way as one with
        // another target.
        VdId* id = vds->get(v) != nullptr ? dynamic_cast<VdId*>(vds->get(v)->getId()) : nullptr;
        if (id == nullptr || id->getTargetId() != targetId)
            continue;
        ArrayList<PhysicalDevice*>* drives = nullptr;
        // The list printed is the array's whole drive list, not only the drives this logical drive
        // uses.
        status = array->getPdList(&drives);
        if (status != 0 || drives == nullptr) {
            printMessage(MSG_GET_FAILED, "PD");
            return status != 0 ? status : -1;
        }
        printMessage(MSG_TEXT, "Number of Physical Devices  : ");
        printMessage(MSG_DECIMAL, static_cast<int>(drives->count()));
        printMessage(MSG_NEWLINE);
        printDriveIds(*drives);
        // The array's other logical drives are not looked at.
        return 0;
    }
    return 0;
}

void AdpAlIInLogCp::printDriveIds(ArrayList<PhysicalDevice*>& drives)
{
    // Whether a line is open: a drive whose id cannot be read is named on a line of its own in
    // place of its id, and the next id begins a line.
    bool lineOpen = false;
    for (unsigned char j = 0; j < drives.count(); ++j) {
        uint16_t deviceId = 0;
        PhysicalDevice* drive = drives.get(j);
        // A null entry counts as an unreadable id with status -1.
        const int status = drive != nullptr ? drive->getDeviceId(&deviceId) : -1;
        if (status != 0) {
            if (lineOpen)
                printMessage(MSG_NEWLINE);
            noteFailure(driveUnreadable(adapter, drive, status));
            lineOpen = false;
            continue;
        }
        // A line end is written before each id while a line is open, except at positions 0, 16, 32
        // and so on; the ids of drives 15 and 16, for example, share a line.
        if (j % DRIVE_IDS_PER_LINE != 0 && lineOpen)
            printMessage(MSG_NEWLINE);
        printMessage(MSG_TEXT, "Device IDs:     ");
        printMessage(MSG_DECIMAL, static_cast<int>(deviceId));
        lineOpen = true;
    }
}
