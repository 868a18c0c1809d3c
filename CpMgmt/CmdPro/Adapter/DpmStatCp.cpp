/*
 * Shows or clears the controller's drive performance monitor statistics for one adapter. process
 * opens the command with a refreshed adapter. It then either clears the statistics selected by the
 * type token through setDpmConfiguration, or reads the monitor configuration and prints a block
 * per drive. The drives come from the -PhysDrv addresses in the given order, or from the whole
 * drive list sorted by enclosure and slot. For each drive, showDrive reads the chosen statistics
 * before printing anything, then one of four printers formats the record; tick counts become
 * milliseconds through the configuration's tick rate.
 */
#include "CpMgmt/CmdPro/Adapter/DpmStatCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "Parser/AdpParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/EnclosureIds.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Controller/ZprDpmConfiguration.h"
#include "RaidManager/Zpr/Records/Controller/ZprDpmStatistics.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "RaidManager/Zpr/Records/ZprTimeStamp.h"
#include "System/PavError.h"

namespace {

// Short alias for the statistics record whose offsets, sizes and type codes the printers use.
typedef ZprDpmStatistics S;

// setDpmConfiguration's action that clears the statistics named by its mask.
const uint8_t DPM_CLEAR = 2;

// Enclosure id printed as "N/A"; as the largest uint16_t it also sorts after every other
// enclosure.
const uint16_t NO_ENCLOSURE = 0xFFFF;
// The address of a drive the display shows: its loop read the drive's information before.
const char* const DRIVE_READ_BY_DISPLAY = "the drive's information, read by the display's loop for its enclosure";
// Size of every line buffer; output past 255 characters is cut by snprintf.
const size_t LINE_SIZE = 256;

// What each statistics word selects: the mask of its clear and the texts of the clear's outcome.
struct StatKind {
    unsigned short token;
    uint8_t clearMask;
    const char* cleared;
    const char* notCleared;
};

// Masks 2, 4, 8 and 16, one bit per type. The cleared text is printed on status 0, and the
// notCleared text on any other status.
const StatKind KINDS[] = {
    {TOKEN_DPM_LCT, 2, "Successfully cleared DPM Logest command statistics\n", "failed to Clear LCT"},
    {TOKEN_DPM_HIST, 4, "Successfully cleared DPM Histogram\n", "failed to Clear HIST"},
    {TOKEN_RA, 8, "Successfully cleared DPM Running average statistics\n", "failed to Clear RA"},
    {TOKEN_DPM_EXT, 16, "Successfully cleared DPM Extended drive statistics\n", "failed to Clear EXT"},
};
// Fallback for any other token: mask 30 is 2|4|8|16, so it clears all four kinds at once. Its
// token 0 is never compared.
const StatKind ALL_KINDS = {0, 30, "Successfully cleared DPM", "failed to Clear all logs"};

const StatKind& kindOf(unsigned short token)
{
    for (const StatKind& kind : KINDS)
        if (kind.token == token)
            return kind;
    return ALL_KINDS;
}

// The response-time bound of histogram bins 1 to 36: nine bins per decade from 1 ms.
int binBound(int bin)
{
    int step = 1;
    // Example: bin 1 gives 1 and bin 9 gives 9; bin 10 has decade 1, so 10*1 = 10; bin 36 has
    // decade 3, so 1000*9 = 9000.
    for (int decade = (bin - 1) / 9; decade > 0; --decade)
        step *= 10;
    return step * ((bin - 1) % 9 + 1);
}

// Milliseconds of `ticks` at `ticksPerSecond`; a monitor that reports no tick rate gives 0
// rather than an infinite time.
double milliseconds(uint32_t ticks, uint32_t ticksPerSecond)
{
    // For example, 250 ticks at 1000 per second give 250.0 ms.
    return ticksPerSecond == 0 ? 0.0 : ticks * 1000.0 / ticksPerSecond;
}

void printText(const char* text)
{
    printMessage(MSG_TEXT, text);
}

// A rule of `width` '-' followed by `tail`.
void printRule(size_t width, const char* tail)
{
    char line[LINE_SIZE];
    // The width is clamped to 255 so the terminator fits, and the tail is cut if the rest does
    // not.
    if (width >= sizeof line)
        width = sizeof line - 1;
    std::memset(line, '-', width);
    std::snprintf(line + width, sizeof line - width, "%s", tail);
    printText(line);
}

int compareEntries(const void* a, const void* b)
{
    // Adapts compareDrives to the void-pointer comparator form: each argument points at an array
    // element holding a PhysicalDevice*.
    return DpmStatCp::compareDrives(const_cast<PhysicalDevice**>(static_cast<PhysicalDevice* const*>(a)),
                                    const_cast<PhysicalDevice**>(static_cast<PhysicalDevice* const*>(b)));
}

// The drives named with -PhysDrv, in order, into `drives`: an address with no drive, by a drive
// list that was read, is reported and passed over. 0, or the status of the enclosure's
// resolution or, after message 0x33006, of the drive list that could not be read.
int namedDrives(CpController* cpController, RaidManager* manager, ArrayList<EnclSlotId*>* named, uint8_t adapterNumber,
                ArrayList<PhysicalDevice*>* drives)
{
    for (unsigned char i = 0; i < named->count(); ++i) {
        EnclSlotId* address = named->get(i);
        // Null addresses are skipped.
        if (address == nullptr)
            continue;
        unsigned short enclosure = address->getEnclosureId();
        // The parsed enclosure id is resolved in place before the lookup; a failure ends the whole
        // list with its status.
        int status = CommandProcessor::resolveEnclosureId(cpController, &enclosure);
        if (status != 0)
            return status;
        PhysicalDevice* drive = nullptr;
        status = lookUpDrive(manager, adapterNumber, enclosure, address->getSlotNumber(), &drive);
        if (status != 0)
            return status;
        // A successful lookup with no drive prints a not-found line and continues, so one bad
        // address does not drop the others.
        if (drive == nullptr) {
            printMessage(MSG_PD_NOT_FOUND, static_cast<int>(adapterNumber), formatEnclosureId(enclosure),
                         static_cast<int>(address->getSlotNumber()));
            continue;
        }
        // An append failure returns -1.
        if (drives->add(drive) != 0)
            return -1;
    }
    return 0;
}

} // namespace

int DpmStatCp::process(CpController* cpController, ParsedObject* request)
{
    // The model is refreshed before anything else, and its failure returns -1.
    CpPlainStart start(cpController, request, CP_NEEDS_REFRESHED_ADAPTER);
    if (!start)
        return -1;
    Adapter* adapter = start.adapter();
    // The request's class is checked after the model is read, with the command's own message.
    DpmStatParsedObject* own = dynamic_cast<DpmStatParsedObject*>(request);
    // A wrong request class goes through the start's failed routine with the command's name and
    // -1.
    if (own == nullptr)
        return start.failed(" Dpm stat", -1);
    if (own->getAction() == TOKEN_DISPLAY)
        return display(cpController, start.manager(), adapter, own, start.number());
    if (own->getAction() == TOKEN_CLEAR)
        return clear(adapter, own->getStatType());
    // Actions other than display and clear do nothing and succeed.
    return 0;
}

int DpmStatCp::clear(Adapter* adapter, unsigned short statType)
{
    const StatKind& kind = kindOf(statType);
    // kindOf falls back to all kinds for any other token, so the clear never sends an empty mask.
    int status = adapter->setDpmConfiguration(DPM_CLEAR, kind.clearMask);
    printText(status == 0 ? kind.cleared : kind.notCleared);
    return status;
}

int DpmStatCp::display(CpController* cpController, RaidManager* manager, Adapter* adapter,
                       DpmStatParsedObject* request, uint8_t adapterNumber)
{
    uint8_t record[ZprDpmConfiguration::SIZE] = {};
    // Nothing is printed before the configuration is read; a failure prints the operation line and
    // returns the read's status.
    if (const int read = adapter->getDpmConfiguration(nullptr, record)) {
        printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber),
                     "get DPM performance monitoring configuration");
        return read;
    }
    const ZprDpmConfiguration config(record, sizeof record);
    char line[LINE_SIZE];
    std::snprintf(line, sizeof line,
                  "Drive Performance Monitor Configuration for %d\nPerformance Monitor: %s\n"
                  "Max commands for averaging: %d\nMax latency commands to save: %d\n",
                  static_cast<int>(adapterNumber), config.configuration() != 0 ? "ON" : "OFF",
                  static_cast<int>(config.maxAveragingCommands()), static_cast<int>(config.maxLatencyCommands()));
    printText(line);
    printMessage(MSG_NEWLINE);
    const unsigned short statType = request->getStatType();
    // Running averages are one row per drive, so this table header is printed once here; other
    // types print a head per drive in showDrive.
    if (statType == TOKEN_RA) {
        printText("Requested data: Running Average Drive Statistics\n");
        printText("\n");
        printText("Enclosure   Slot                           Queue      Xfer       Resp\n");
        printText("Device ID | Number | Device Id |  IOPs  |  Depth  |   Rate    |  Time\n");
        printText("          |        |           |        |         |   (MB/s)  |  (ms)\n");
        printText("\n");
    }

    ArrayList<PhysicalDevice*> drives(4);
    ArrayList<EnclSlotId*>* named = request->getDriveList();
    if (named != nullptr) {
        // Named drives keep the order of the addresses and are not sorted.
        if (int status = namedDrives(cpController, manager, named, adapterNumber, &drives))
            return status;
    } else {
        ArrayList<PhysicalDevice*>* all = nullptr;
        if (int status = takeAllDrives(manager, adapterNumber, &all))
            return status;
        // The model's list keeps its order; the display sorts a list of its own.
        for (unsigned char i = 0; all != nullptr && i < all->count(); ++i)
            if (all->get(i) != nullptr && drives.add(all->get(i)) != 0)
                return -1;
        // Sorted by enclosure, then slot, through compareDrives.
        drives.sort(compareEntries);
    }
    // A drive whose information or statistics cannot be read is named in place of its block and
    // passed over; the display ends with the first such read's status.
    FirstFailure failures;
    for (unsigned char i = 0; i < drives.count(); ++i) {
        uint16_t enclosure = 0;
        // This read checks each drive before showDrive, whose own reads of the same information
        // ignore their status.
        const int read = drives.get(i)->getEnclosureDeviceId(&enclosure);
        if (read != 0) {
            failures.note(driveUnreadable(adapterNumber, drives.get(i), read));
            continue;
        }
        // A failed statistics read prints the operation line and is noted, and the loop goes on
        // with the next drive.
        if (const int shown = showDrive(drives.get(i), statType, config.ticksPerSecond())) {
            printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get DPM data");
            failures.note(shown);
        }
    }
    return failures.end(0);
}

int DpmStatCp::showDrive(PhysicalDevice* drive, unsigned short statType, uint32_t ticksPerSecond)
{
    uint16_t enclosure = 0;
    ignoreStatus(drive->getEnclosureDeviceId(&enclosure), DRIVE_READ_BY_DISPLAY);
    // Any other type prints the drive's head and "Invalid Option" and still counts as success.
    if (statType != TOKEN_RA && statType != TOKEN_DPM_LCT && statType != TOKEN_DPM_HIST && statType != TOKEN_DPM_EXT) {
        printDriveHead(drive, enclosure);
        printText("Invalid Option");
        return 0;
    }
    // The statistics are read before the drive's lines: a block is shown whole or not at all.
    Statistics stats;
    if (const int read = readStatistics(drive, statType, &stats))
        return read;
    // The running-average row carries its own place columns, so no head is printed for it.
    if (statType != TOKEN_RA)
        printDriveHead(drive, enclosure);
    switch (statType) {
    case TOKEN_RA: printRunningAverage(drive, stats, ticksPerSecond); break;
    case TOKEN_DPM_LCT: printLongestCommands(stats, ticksPerSecond); break;
    case TOKEN_DPM_HIST: printHistogram(stats); break;
    // The default branch handles TOKEN_DPM_EXT, the only type left after the check above.
    default: printExtended(stats); break;
    }
    return 0;
}

int DpmStatCp::compareDrives(PhysicalDevice** a, PhysicalDevice** b)
{
    // Null entries compare equal.
    if (a == nullptr || b == nullptr || *a == nullptr || *b == nullptr)
        return 0;
    uint16_t enclosureA = 0;
    uint16_t enclosureB = 0;
    uint8_t slotA = 0;
    uint8_t slotB = 0;
    sortPlace(*a, &enclosureA, &slotA);
    sortPlace(*b, &enclosureB, &slotB);
    if (enclosureA != enclosureB)
        return enclosureA < enclosureB ? -1 : 1;
    // Slots are 8-bit, so the difference lies within -255 to 255 and cannot overflow, e.g. slots 3
    // and 10 give -7.
    return static_cast<int>(slotA) - static_cast<int>(slotB);
}

void DpmStatCp::sortPlace(PhysicalDevice* drive, uint16_t* enclosure, uint8_t* slot)
{
    // Both reads must succeed, or the place is taken from the drive's id below.
    if (drive->getEnclosureDeviceId(enclosure) == 0 && drive->getSlotNumber(slot) == 0)
        return;
    // The drive's information cannot be read: the place the drive list gave it keeps the order
    // of the others, which a drive that compared equal to every other would break.
    const PdIdZpr* id = dynamic_cast<const PdIdZpr*>(drive->getId());
    *enclosure = id != nullptr ? id->getEnclosureDeviceId() : NO_ENCLOSURE;
    *slot = id != nullptr ? id->getSlotNumber() : 0;
}

int DpmStatCp::readStatistics(PhysicalDevice* drive, unsigned short statType, Statistics* out)
{
    int status = 0;
    // The histogram reads counters into counts; other types read statistics into stats, with LCT
    // using the extended-long type.
    if (statType == TOKEN_DPM_HIST)
        status = drive->getDpmCounters(out->counts);
    else
        status = drive->getDpmStatistics(statType == TOKEN_DPM_LCT ? S::TYPE_EXTENDED_LONG : S::TYPE_DRIVE, out->stats);
    if (status != 0)
        return status;
    // Second read per type: LCT uses TYPE_EXTENDED_LONG, HIST uses TYPE_COUNTERS, and RA and EXT
    // use TYPE_DRIVE. Both reads must succeed before anything prints.
    const uint32_t extendedType = statType == TOKEN_DPM_LCT    ? S::TYPE_EXTENDED_LONG
                                  : statType == TOKEN_DPM_HIST ? S::TYPE_COUNTERS
                                                               : S::TYPE_DRIVE;
    return drive->getDpmStatisticsEx(extendedType, out->extended);
}

void DpmStatCp::printDriveHead(PhysicalDevice* drive, uint16_t enclosure)
{
    uint8_t slot = 0;
    uint16_t deviceId = 0;
    // The status is ignored because the display's loop already read the drive's information.
    ignoreStatus(drive->getSlotNumber(&slot), DRIVE_READ_BY_DISPLAY);
    ignoreStatus(drive->getDeviceId(&deviceId), DRIVE_READ_BY_DISPLAY);
    char line[LINE_SIZE];
    // NO_ENCLOSURE prints as N/A instead of 65535.
    if (enclosure == NO_ENCLOSURE)
        std::snprintf(line, sizeof line, "Enclosure Device ID: %s\n", "N/A");
    else
        std::snprintf(line, sizeof line, "Enclosure Device ID: %d\n", static_cast<int>(enclosure));
    printText(line);
    std::snprintf(line, sizeof line, "Slot Number: %d\n", static_cast<int>(slot));
    printText(line);
    std::snprintf(line, sizeof line, "Device Id: %d\n", static_cast<int>(deviceId));
    printText(line);
}

void DpmStatCp::printRunningAverage(PhysicalDevice* drive, const Statistics& stats, uint32_t ticksPerSecond)
{
    uint16_t enclosure = 0;
    uint8_t slot = 0;
    uint16_t deviceId = 0;
    ignoreStatus(drive->getEnclosureDeviceId(&enclosure), DRIVE_READ_BY_DISPLAY);
    ignoreStatus(drive->getSlotNumber(&slot), DRIVE_READ_BY_DISPLAY);
    ignoreStatus(drive->getDeviceId(&deviceId), DRIVE_READ_BY_DISPLAY);
    char line[LINE_SIZE];
    // N/A is right-aligned in 12 characters and numbers are left-aligned in 12, so the row keeps
    // the header's columns.
    int used = enclosure == NO_ENCLOSURE ? std::snprintf(line, sizeof line, "%12s", "N/A")
                                         : std::snprintf(line, sizeof line, "%-12d", static_cast<int>(enclosure));
    used += std::snprintf(line + used, sizeof line - used, "%-9d", static_cast<int>(slot));
    used += std::snprintf(line + used, sizeof line - used, "%-11d", static_cast<int>(deviceId));
    // IOPS and queue depth print as integers, the transfer rate is divided by 1024, and the
    // response time goes from ticks to milliseconds.
    const LeView v(stats.stats, sizeof stats.stats);
    std::snprintf(line + used, sizeof line - used, "%-9d%-10d%-12.4f %-10.4f \n", static_cast<int>(v.u32(S::IOPS)),
                  static_cast<int>(v.u32(S::QUEUE_DEPTH)), v.u32(S::TRANSFER_RATE) / 1024.0,
                  milliseconds(v.u32(S::RESPONSE_TIME), ticksPerSecond));
    printText(line);
}

void DpmStatCp::formatTimestamp(uint32_t stamp, char* out)
{
    if (out == nullptr)
        return;
    // Since-boot example: 3725 seconds prints "1:2:5 ", with no zero padding.
    if (isSinceBootStamp(stamp)) {
        // Seconds since the controller started: hours, minutes and seconds of that time.
        const uint32_t seconds = secondsSinceBoot(stamp);
        std::snprintf(out, TIMESTAMP_SIZE, "%d:%d:%d ", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
        return;
    }
    // Otherwise the stamp counts seconds from the start of STAMP_EPOCH_YEAR; e.g. 90061 gives day
    // 1 and second 3661, that is January 2 of that year at 01:01:01.
    uint32_t days = stamp / 86400;
    const uint32_t secondOfDay = stamp % 86400;
    unsigned year = STAMP_EPOCH_YEAR;
    for (;;) {
        // Gregorian leap rule: 2000 is a leap year, 1900 is not.
        const bool leap = (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0);
        const uint32_t yearDays = leap ? 366 : 365;
        if (days < yearDays)
            break;
        days -= yearDays;
        ++year;
    }
    static const uint8_t MONTH_DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0);
    unsigned month = 0;
    // The walk stops at month 11, so December takes whatever days remain.
    while (month < 11) {
        const uint32_t monthDays = MONTH_DAYS[month] + (month == 1 && leap ? 1 : 0);
        if (days < monthDays)
            break;
        days -= monthDays;
        ++month;
    }
    // Prints "YY-MM-DD,hh:mm:ss ": the date fills the first 8 characters, a comma sits at index 8
    // and the time starts at index 9, which printLongestCommands relies on.
    std::snprintf(out, TIMESTAMP_SIZE, "%02d-%02d-%02d,%02d:%02d:%02d ", static_cast<int>(year % 100),
                  static_cast<int>(month + 1), static_cast<int>(days + 1), static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
}

void DpmStatCp::printLongestCommands(const Statistics& stats, uint32_t ticksPerSecond)
{
    printText("                    Resp \n");
    printText("Date    |   Time  | Time(ms) | CDB/ATA Task File(hex)\n");
    printRule(77, "\n");
    printText("\n");
    const LeView v(stats.extended, sizeof stats.extended);
    for (size_t i = 0; i < S::LONGEST_ENTRIES; ++i) {
        // Entries are fixed-size, each at i*LONGEST_ENTRY_SIZE within the extended record.
        const size_t at = i * S::LONGEST_ENTRY_SIZE;
        char line[LINE_SIZE];
        int used = 0;
        const uint32_t stamp = v.u32(at + S::LONGEST_TIMESTAMP);
        // A zero stamp marks an empty entry, printed as zeros.
        if (stamp != 0) {
            char text[TIMESTAMP_SIZE] = {};
            formatTimestamp(stamp, text);
            // Splits the formatted stamp: the time starts at index 9, and the date is cut at index
            // 8, where the comma was.
            const char* time = std::strlen(text) > 9 ? text + 9 : "";
            text[8] = '\0';
            used = std::snprintf(line, sizeof line, "%-9s %-9s", text, time);
        } else {
            used = std::snprintf(line, sizeof line, "%-9d %-9d", 0, 0);
        }
        // Unsigned subtraction wraps modulo 2^32, so an end past a counter wrap still gives the
        // span, e.g. start 0xFFFFFF00 and end 0x100 give 0x200 ticks.
        const uint32_t elapsed = v.u32(at + S::LONGEST_END) - v.u32(at + S::LONGEST_START);
        used += std::snprintf(line + used, sizeof line - used, " %-10.4f", milliseconds(elapsed, ticksPerSecond));
        // Each command byte prints as two hex digits followed by a space.
        for (size_t b = 0; b < S::LONGEST_COMMAND_SIZE; ++b)
            used += std::snprintf(line + used, sizeof line - used, "%02x ", v.u8(at + S::LONGEST_COMMAND + b));
        std::snprintf(line + used, sizeof line - used, "\n");
        printText(line);
    }
    printText("\n");
}

void DpmStatCp::printHistogram(const Statistics& stats)
{
    const char* const RULE = "------------------------------------------  \n";
    printText("\n");
    printText(RULE);
    printText("Bin       Respose Time (ms)   IO Count \n");
    printText(RULE);
    const LeView v(stats.counts, sizeof stats.counts);
    for (int bin = 1; bin <= static_cast<int>(S::HISTOGRAM_BINS); ++bin) {
        char line[LINE_SIZE];
        int used = std::snprintf(line, sizeof line, "%-4d     ", bin);
        // Bins 1 to 36 print their bound from binBound; bin 37 prints 10000 and higher bins print
        // "10000+".
        if (bin <= 36)
            used += std::snprintf(line + used, sizeof line - used, " %-10d   ", binBound(bin));
        else
            used += std::snprintf(line + used, sizeof line - used, bin == 37 ? " %d  %-6s" : " %d+ %-6s", 10000, " ");
        // Counts are 32-bit values, 4 bytes per bin, starting with bin 1 at offset 0.
        std::snprintf(line + used, sizeof line - used, "       %d\n", static_cast<int>(v.u32(4 * (bin - 1))));
        printText(line);
    }
    printText(RULE);
    for (int i = 0; i < 3; ++i)
        printText("\n");
}

void DpmStatCp::printExtended(const Statistics& stats)
{
    printText("  Sectors                                      Commands\n");
    printRule(79, "\n");
    printText("Read        Write       Write-FUA      Read        Write       Write-FUA  Flush \n");
    printRule(79, " \n");
    const LeView v(stats.stats, sizeof stats.stats);
    char line[LINE_SIZE];
    // Sector counts are read as 64-bit values, command counts as 32-bit.
    int used = std::snprintf(line, sizeof line, "%-12llu%-12llu%-15llu",
                             static_cast<unsigned long long>(v.u64(S::SECTORS_READ)),
                             static_cast<unsigned long long>(v.u64(S::SECTORS_WRITTEN)),
                             static_cast<unsigned long long>(v.u64(S::SECTORS_WRITTEN_FUA)));
    // A command count equal to NOT_AVAILABLE prints as "########" in place of a number.
    for (size_t offset : {S::READ_COMMANDS, S::WRITE_COMMANDS, S::FUA_WRITE_COMMANDS}) {
        const uint32_t count = v.u32(offset);
        if (count == S::NOT_AVAILABLE)
            used += std::snprintf(line + used, sizeof line - used, "%-12s", "########");
        else
            used += std::snprintf(line + used, sizeof line - used, "%-12d", static_cast<int>(count));
    }
    std::snprintf(line + used, sizeof line - used, "%-10d\n", static_cast<int>(v.u32(S::FLUSH_COMMANDS)));
    printText(line);
    printText("\n");
}

namespace {

// Namespace-scope object, constructed during static initialization before main runs.
const CpRegistration<DpmStatCp> registration;

} // namespace
