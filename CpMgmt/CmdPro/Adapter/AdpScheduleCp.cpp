/*
 * Carries out two adapter commands against the RAID model: one that configures, runs and shows the
 * patrol read, and one that configures and shows the scheduled consistency check. Each process
 * call opens the command through a refreshed start object that yields the adapter number, the
 * RaidManager and the Adapter. It then dispatches on the parsed request's action to a setter, a
 * control call or a display routine. Every outcome prints its message line before returning, and
 * the value returned is 0, -1 for a failure found here, or the status the adapter gave. The
 * display routines read each value before printing it, so a failed read ends the output with a
 * line naming that read.
 */
#include "CpMgmt/CmdPro/Adapter/AdpScheduleCp.h"

#include <cstdio>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Output/VoMessage.h"
#include "Parser/AdpParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "RaidManager/Zpr/Records/Controller/ZprPatrolReadProperties.h"
#include "RaidManager/Zpr/Records/Drive/ZprPdProgressBlock.h"

namespace {

// Sentinel for a consistency-check delay the request did not give; setMode passes it to the
// adapter unchanged instead of multiplying it into seconds.
const uint32_t DELAY_NOT_GIVEN = 0xFFFFFFFF;
// Hours given on the command line are turned into the seconds the adapter takes, and seconds read
// back are divided into whole hours for display.
const uint32_t SECONDS_PER_HOUR = 3600;
// Patrol-read state values: 0 to 2 index PR_STATE_NAMES and 255 prints as "Aborted". Any other
// value prints as "Unknown" unless a drive reports its patrol read suspended.
const uint8_t PR_STATE_STOPPED = 0;
const uint8_t PR_STATE_ACTIVE = 2;
const uint8_t PR_STATE_ABORTED = 255;

// The words that set one patrol-read setting: the setter, its value, and the messages.
struct PatrolReadSetting {
    // The parsed action token that selects this row; process compares it against the request's
    // action.
    unsigned short action;
    // Adapter member that writes the setting; it is called on the adapter with value as its only
    // argument, and its status becomes the command's result.
    int (Adapter::*set)(uint8_t);
    // Argument for the setter; for the mode rows it equals the index of the same mode in
    // PR_MODE_NAMES (0 Auto, 1 Manual, 2 Disabled).
    uint8_t value;
    // Printed with the adapter number and name on success, while failed is printed with the
    // adapter number alone.
    uint32_t done;
    uint32_t failed;
    // Word inserted into the success message.
    const char* name;
};

// process scans these rows before its switch, so an action listed here is handled by the table
// alone, with one setter call and one message.
const PatrolReadSetting PATROL_READ_SETTINGS[] = {
    {TOKEN_PRENABLEAUTO, &Adapter::setPatrolReadMode, 0, MSG_PR_MODE_SET, MSG_PR_MODE_FAILED, "AUTO"},
    {TOKEN_PRENABLEMANUAL, &Adapter::setPatrolReadMode, 1, MSG_PR_MODE_SET, MSG_PR_MODE_FAILED, "MANUAL"},
    {TOKEN_DISABLE, &Adapter::setPatrolReadMode, 2, MSG_PR_MODE_SET, MSG_PR_MODE_FAILED, "DISABLED"},
    {TOKEN_PR_SSD_ENABLE, &Adapter::setPatrolReadOnSsdMode, 1, MSG_PR_SSD_SET, MSG_PR_SSD_FAILED, "ENABLED"},
    {TOKEN_PR_SSD_DISABLE, &Adapter::setPatrolReadOnSsdMode, 0, MSG_PR_SSD_SET, MSG_PR_SSD_FAILED, "DISABLED"},
};

// Indexed by the mode the adapter reports; showInfo checks the bound and prints "Unknown" for any
// mode from 3 up.
const char* const PR_MODE_NAMES[] = {"Auto", "Manual", "Disabled"};
const char* const PR_STATE_NAMES[] = {"Stopped", "Ready", "Active"};
// CC_MODE_INVALID and CC_STATE_UNKNOWN are the indexes of these arrays' last entries, used as the
// fallback for values the adapter reports out of range.
const char* const CC_MODE_NAMES[] = {"Disabled", "Sequential", "Concurrent", "Invalid"};
const char* const CC_STATE_NAMES[] = {"Stopped", "Ready", "Active", "Aborted", "Unknown"};
const uint8_t CC_MODE_INVALID = 3;
const uint8_t CC_STATE_UNKNOWN = 4;

const char* ccModeName(uint8_t mode)
{
    // Clamps out-of-range modes to the last entry, e.g. mode 7 prints "Invalid" instead of reading
    // past the array.
    return CC_MODE_NAMES[mode < CC_MODE_INVALID ? mode : CC_MODE_INVALID];
}

// Whether a drive of the list that is online has its patrol read suspended: 0 with the answer;
// else, after the line that names it, the status of the drive list or of the first drive whose
// state or progress cannot be read while no drive read says "suspended" (then the answer is
// unknown). The walk goes on past such a drive.
int patrolReadSuspended(RaidManager* manager, uint8_t adapterNumber, bool* suspended)
{
    *suspended = false;
    ArrayList<PhysicalDevice*>* pds = nullptr;
    if (const int listed = takeAllDrives(manager, adapterNumber, &pds))
        return listed;
    // A success status with no list still cannot answer the question, so it is reported as an
    // unreadable drive list with status -1.
    if (pds == nullptr)
        return driveListUnreadable(adapterNumber, -1);
    int firstFailure = 0;
    bool progressFailed = false;   // the line names the read that failed: the drive's record or its progress
    PhysicalDevice* failedDrive = nullptr;
    for (unsigned char i = 0; i < pds->count(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        if (pd == nullptr)
            continue;
        uint16_t state = 0;
        uint8_t block[PdProgressBlock::SIZE] = {};
        // Drives whose state reads as anything but online are skipped; a drive whose state cannot
        // be read is kept as a failure instead.
        int read = pd->getFirmwareState(&state);
        if (read == 0 && state != PD_STATE_ONLINE)
            continue;
        const bool stateRead = read == 0;
        // Progress is read only after the state was read, so progressFailed true means the state
        // read succeeded and the progress read failed.
        if (stateRead)
            read = pd->getProgress(block);
        if (read != 0) {
            // Only the first failure is kept for the report. The walk continues because a later
            // drive with a suspended patrol read makes the answer known and discards the failure.
            if (firstFailure == 0) {
                firstFailure = read;
                progressFailed = stateRead;
                failedDrive = pd;
            }
            continue;
        }
        const PdProgressBlock progress(block, sizeof block);
        // Patrol read counts as suspended only when its bit is set in both the running and the
        // suspended masks; the first such drive answers true and returns 0, whatever failed before
        // it.
        if ((progress.running() & progress.suspended() & PdProgressBlock::OP_PATROL_READ) != 0) {
            *suspended = true;
            return 0;
        }
    }
    if (firstFailure == 0)
        return 0;
    // progressFailed chooses which read the line names for the failed drive.
    return progressFailed ? driveProgressUnreadable(adapterNumber, failedDrive, firstFailure)
                          : driveUnreadable(adapterNumber, failedDrive, firstFailure);
}

// The consistency-check schedule could not be read: its line, on a line of its own (the adapter
// before this one may have left its last line open), and the read's status.
int ccScheduleUnreadable(uint8_t adapterNumber, int status)
{
    startOwnLine();
    printMessage(MSG_CC_INFO_FAILED, static_cast<int>(adapterNumber));
    // A zero status would read as success, so it becomes -1 and the command fails even when the
    // adapter gave no code.
    return status != 0 ? status : -1;
}

}  // namespace

int AdpPatrolReadCp::process(CpController* cpController, ParsedObject* request)
{
    // The start fails on a wrong request class or a model that cannot be read; -1 is returned
    // without more output here.
    CpQuietRefresh<CpStart<AdpPrParsedObject>> start(cpController, request, "AdpPrParsedObject *");
    if (!start)
        return -1;
    const uint8_t adapterNumber = start.number();
    const int number = static_cast<int>(adapterNumber);
    AdpPrParsedObject* own = start.request();
    const unsigned short action = own->getAction();
    RaidManager* manager = start.manager();
    Adapter* adapter = start.adapter();

    for (const PatrolReadSetting& setting : PATROL_READ_SETTINGS)
        if (setting.action == action) {
            // Calls the member pointer on this adapter, e.g. TOKEN_PRENABLEMANUAL calls
            // setPatrolReadMode(1) and, on status 0, prints MSG_PR_MODE_SET with "MANUAL".
            const int status = (adapter->*setting.set)(setting.value);
            if (status != 0)
                printMessage(setting.failed, number);
            else
                printMessage(setting.done, number, setting.name);
            return status;
        }

    int status = 0;
    char text[32];
    switch (action) {
    case TOKEN_START:
        status = adapter->startPatrolRead();
        // STATUS_NO_PATROL_READ_DRIVES gets a message of its own, but its status is still returned
        // as the command's result.
        printMessage(status == 0                             ? MSG_PR_STARTED
                     : status == STATUS_NO_PATROL_READ_DRIVES ? MSG_PR_NO_DRIVES
                                                              : MSG_PR_START_FAILED,
                     number);
        return status;
    case TOKEN_STOP:
        return stop(adapter, adapterNumber);
    case TOKEN_SUSPEND:
    case TOKEN_RESUME: {
        // Nothing is sent to a patrol read whose permission could not be read.
        if (const int refused = checkBackgroundSuspendResume(adapter, adapterNumber))
            return refused;
        return suspendOrResume(adapter, action == TOKEN_SUSPEND);
    }
    case TOKEN_PRSETDELAY: {
        const uint16_t hours = own->getValue();
        if (hours == 0)
            snprintf(text, sizeof text, "Immediate");
        else
            snprintf(text, sizeof text, "%d hours", static_cast<int>(hours));
        // Zero hours maps to DELAY_CONTINUOUS and is shown as "Immediate"; otherwise hours become
        // seconds, e.g. 168 becomes 604800. Since hours is 16 bits, the product is at most
        // 235,926,000 and fits the uint32_t argument.
        status = adapter->setPatrolReadExecutionDelay(hours == 0 ? DELAY_CONTINUOUS : hours * SECONDS_PER_HOUR);
        if (status != 0)
            printMessage(MSG_PR_DELAY_FAILED, number);
        else
            printMessage(MSG_PR_DELAY_SET, number, text);
        return status;
    }
    case TOKEN_START_TIME: {
        struct tm start = *own->getStartTime();
        status = adapter->setPatrolReadStartTime(&start);
        printMessage(status != 0 ? MSG_PR_START_TIME_FAILED : MSG_PR_START_TIME_SET, number);
        return status;
    }
    case TOKEN_MAXCONCURRENT_PD:
        // The parsed value is narrowed to 8 bits, so larger counts wrap, e.g. 300 becomes 44.
        status = adapter->setPatrolReadMaxConcurrentPds(static_cast<uint8_t>(own->getValue()));
        printMessage(status != 0 ? MSG_PR_CONCURRENT_FAILED : MSG_PR_CONCURRENT_SET, number);
        return status;
    case TOKEN_PRINFO:
        return showInfo(manager, adapter, adapterNumber);
    default:
        // Actions found neither in the table nor in this switch print a generic invalid-option
        // message.
        printMessage(MSG_INVALID_OPTION);
        return -1;
    }
}

int AdpPatrolReadCp::stop(Adapter* adapter, uint8_t adapterNumber)
{
    // Nothing is sent to a patrol read whose state could not be read.
    uint8_t state = 0;
    // The state is read first so that a patrol read already stopped is reported without sending a
    // stop.
    if (const int read = adapter->getPatrolReadState(&state))
        return patrolReadUnreadable(adapterNumber, read);
    if (state == PR_STATE_STOPPED) {
        printMessage(MSG_TEXT, "No Patrol Read is in progress\n");
        return 0;
    }
    const int status = adapter->stopPatrolRead();
    // A disabled patrol read is stopped as well; the status still tells so.
    const bool stopped = status == 0 || status == STATUS_PATROL_READ_DISABLED;
    printMessage(stopped ? MSG_PR_STOPPED : MSG_PR_STOP_FAILED, static_cast<int>(adapterNumber));
    return status;
}

int AdpPatrolReadCp::suspendOrResume(Adapter* adapter, bool suspend)
{
    const int status = suspend ? adapter->suspendPatrolRead() : adapter->resumePatrolRead();
    if (status != 0) {
        // The failure text ends in "0x", and MSG_HEX16 prints the status right after it on the
        // same line.
        printMessage(MSG_TEXT, suspend ? "Patrol Read Suspend Fail retCode = 0x" : "Patrol Read Resume Fail retCode = 0x");
        printMessage(MSG_HEX16, status);
    } else {
        printMessage(MSG_TEXT, suspend ? "Patrol Read Suspend Successfull." : "Patrol Read Resume Successfull.");
    }
    // Both outcomes end on this one newline.
    printMessage(MSG_NEWLINE);
    return status;
}

// Each read in the order the display prints it; a failed one ends the display with the line
// that names it and its status, never a mode, delay, count or state it did not give.
int AdpPatrolReadCp::showInfo(RaidManager* manager, Adapter* adapter, uint8_t adapterNumber)
{
    const int number = static_cast<int>(adapterNumber);
    int result = 0;
    printMessage(MSG_PR_INFO_HEADER, number);
    uint8_t mode = 0;
    if (const int read = adapter->getPatrolReadMode(&mode))
        return patrolReadUnreadable(adapterNumber, read);
    // An out-of-range mode is shown as "Unknown" and makes the result -1, but the display still
    // goes on to the other values.
    if (mode >= sizeof PR_MODE_NAMES / sizeof PR_MODE_NAMES[0])
        result = -1;
    printMessage(MSG_PR_INFO_MODE, result == 0 ? PR_MODE_NAMES[mode] : "Unknown");

    uint32_t delay = 0;
    if (const int read = adapter->getPatrolReadExecutionDelay(&delay))
        return patrolReadUnreadable(adapterNumber, read);
    // Delay 0 is shown as "Unknown" and counts as a failure, and DELAY_CONTINUOUS prints
    // "Continuous". Any other value prints whole hours, truncated, e.g. 5400 seconds shows 1.
    if (delay == 0) {
        printMessage(MSG_PR_INFO_DELAY_TEXT, "Unknown");
        result = -1;
    } else if (delay == DELAY_CONTINUOUS) {
        printMessage(MSG_PR_INFO_DELAY_TEXT, "Continuous");
    } else {
        printMessage(MSG_PR_INFO_DELAY_HOURS, static_cast<int>(delay / SECONDS_PER_HOUR));
    }
    uint32_t iterations = 0;
    if (const int read = adapter->getPatrolReadIterations(&iterations))
        return patrolReadUnreadable(adapterNumber, read);
    printMessage(MSG_PR_INFO_ITERATIONS, static_cast<unsigned long>(iterations));

    // The state line may need the drive list; its failure ends the display before the SSD line.
    const int stateShown = showState(manager, adapter, adapterNumber);
    if (stateShown != 0)
        return stateShown;
    uint8_t onSsd = 0;
    if (const int read = adapter->getPatrolReadOnSsdMode(&onSsd))
        return patrolReadUnreadable(adapterNumber, read);
    printMessage(MSG_PR_INFO_SSD, onSsd != 0 ? "Enabled" : "Disabled");
    // Every read succeeded by here, so result is -1 only when the mode or delay was out of range.
    return result;
}

// The state line, with the count of drives done while a run is active: 0, or the status of
// the read that failed after its line.
int AdpPatrolReadCp::showState(RaidManager* manager, Adapter* adapter, uint8_t adapterNumber)
{
    uint8_t state = 0;
    if (const int read = adapter->getPatrolReadState(&state))
        return patrolReadUnreadable(adapterNumber, read);
    bool suspended = false;
    // Only states outside 0 to 2 and other than 255 lead to the drive walk, where a suspended
    // patrol read turns an otherwise unknown state into "Suspend".
    if (state > PR_STATE_ACTIVE && state != PR_STATE_ABORTED) {
        const int unread = patrolReadSuspended(manager, adapterNumber, &suspended);
        if (unread != 0)
            return unread;
    }
    if (suspended) {
        printMessage(MSG_PR_INFO_STATE, "Suspend");
        return 0;
    }
    // Here state is 0 to 2, 255, or another value with no suspended drive found, which prints
    // "Unknown".
    printMessage(MSG_PR_INFO_STATE, state <= PR_STATE_ACTIVE    ? PR_STATE_NAMES[state]
                                    : state == PR_STATE_ABORTED ? "Aborted"
                                                                : "Unknown");
    // The completed-drives count is read and printed only for an active run.
    if (state != PR_STATE_ACTIVE)
        return 0;
    uint8_t completed = 0;
    if (const int read = adapter->getPatrolReadPdsCompleted(&completed))
        return patrolReadUnreadable(adapterNumber, read);
    printMessage(MSG_PR_INFO_PDS_COMPLETED, static_cast<int>(adapterNumber), static_cast<int>(completed));
    return 0;
}

// ---------------------------------------------------------------------------------------------

int AdpCCSchedulingCp::process(CpController* cpController, ParsedObject* request)
{
    // This start only opens the model; the request's class is checked below, after support is
    // known.
    CpQuietRefresh<CpPlainStart> start(cpController, request);
    if (!start)
        return -1;
    // A schedule that cannot be read is not "not supported": its line, its status.
    uint8_t supported = 0;
    // reloadCcSchedule also reports whether the adapter supports scheduling, and an unsupported
    // adapter gets its message and -1.
    if (const int read = start.adapter()->reloadCcSchedule(&supported))
        return ccScheduleUnreadable(start.number(), read);
    if (supported == 0) {
        printMessage(MSG_CC_NOT_SUPPORTED, static_cast<int>(start.number()));
        return -1;
    }
    // The request's class is checked only after the schedule was read.
    CpStart<AdpCCSchedParsedObject> typed(cpController, request, "AdpCcScParsedObject *");
    if (!typed)
        return -1;
    AdpCCSchedParsedObject* own = typed.request();
    // Actions 0 to 3 select show, mode, start time and delay; any other returns -1 without a
    // message.
    switch (own->getAction()) {
    case 0:
        return showInfo(cpController, own);
    case 1:
        return setMode(cpController, own);
    case 2:
        return setStartTime(cpController, own);
    case 3:
        return setDelay(cpController, own);
    default:
        return -1;
    }
}

int AdpCCSchedulingCp::showInfo(CpController* cpController, AdpCCSchedParsedObject*)
{
    // Opened again with no request, so only the model and adapter number are used and the request
    // argument is ignored.
    CpQuietRefresh<CpPlainStart> model(cpController, nullptr);
    if (!model)
        return -1;
    const int number = static_cast<int>(model.number());
    Adapter* adapter = model.adapter();
    uint8_t mode = 0;
    uint32_t delay = 0;
    struct tm start = {};
    uint8_t state = 0;
    uint32_t iterations = 0;
    uint8_t completed = 0;
    ArrayList<unsigned short> excluded;
    // Every value is read before anything prints. The chain stops at the first failing read, and
    // that status goes to ccScheduleUnreadable, so no partial display appears.
    int read = adapter->getCcMode(&mode);
    if (read == 0)
        read = adapter->getCcExecutionDelay(&delay);
    if (read == 0)
        read = adapter->getCcNextStartTime(&start);
    if (read == 0)
        read = adapter->getCcState(&state);
    if (read == 0)
        read = adapter->getCcIterations(&iterations);
    if (read == 0)
        read = adapter->getCcVdsCompleted(&completed);
    if (read == 0)
        read = adapter->getCcExcludedVirtualDrives(&excluded);
    if (read != 0)
        return ccScheduleUnreadable(model.number(), read);
    printMessage(MSG_ADAPTER_HEADER, number);
    printMessage(MSG_CC_INFO_MODE, ccModeName(mode));
    char hours[24];
    // The delay is shown in whole hours, truncated, e.g. 9000 seconds prints 2.
    snprintf(hours, sizeof hours, "%lu", static_cast<unsigned long>(delay / SECONDS_PER_HOUR));
    printMessage(MSG_CC_INFO_DELAY, hours);
    // struct tm counts months from 0 and years from 1900, hence the +1 and +1900.
    printMessage(MSG_CC_INFO_START, start.tm_mon + 1, start.tm_mday, start.tm_year + 1900, start.tm_hour);
    // 255 and 3 both map to row 3, "Aborted". Values 0 to 2 index directly, and any other value
    // maps to row 4, "Unknown".
    const uint8_t stateRow = state == PR_STATE_ABORTED ? 3 : state < CC_STATE_UNKNOWN ? state : CC_STATE_UNKNOWN;
    printMessage(MSG_CC_INFO_STATE, CC_STATE_NAMES[stateRow]);
    printMessage(MSG_CC_INFO_ITERATIONS, static_cast<unsigned long>(iterations));
    printMessage(MSG_CC_INFO_COMPLETED, static_cast<int>(completed));
    printMessage(MSG_CC_INFO_EXCLUDED);
    // An empty exclusion list prints "None" and returns without the trailing newline the list form
    // ends with.
    if (excluded.count() == 0) {
        printMessage(MSG_TEXT, "None");
        return 0;
    }
    for (unsigned char i = 0; i < excluded.count(); ++i) {
        if (i > 0)
            printMessage(MSG_TEXT, ", ");
        printMessage(MSG_DECIMAL, static_cast<int>(excluded.get(i)));
    }
    printMessage(MSG_NEWLINE);
    return 0;
}

int AdpCCSchedulingCp::setMode(CpController* cpController, AdpCCSchedParsedObject* request)
{
    // setMode checks the request's class itself and, on failure, returns the start object's result
    // instead of -1.
    const CpStart<AdpCCSchedParsedObject> opening(cpController, request, "AdpCcScParsedObject *");
    if (!opening)
        return opening.result();
    const int number = static_cast<int>(opening.number());
    const int mode = request->getMode();
    // Only modes 0 to 2 (Disabled, Sequential, Concurrent) are accepted; this is checked before
    // the model is opened.
    if (mode < 0 || mode > 2) {
        printMessage(MSG_CC_MODE_INVALID);
        return -1;
    }
    CpQuietRefresh<CpPlainStart> model(cpController, nullptr);
    if (!model)
        return -1;
    RaidManager* manager = model.manager();
    Adapter* adapter = model.adapter();

    ArrayList<unsigned short> excluded;
    ArrayList<unsigned char>* wanted = request->getLdList();
    // A list is used only when the mode is not 0 and has entries; otherwise nullptr goes to
    // setCcSchedule, and a list given with mode 0 is ignored.
    const bool listGiven = mode != 0 && wanted != nullptr && wanted->count() > 0;
    if (listGiven) {
        const int status = collectExcluded(manager, wanted, &excluded, number);
        if (status != 0)
            return status;
    }
    const uint32_t hours = static_cast<uint32_t>(request->getDelay());
    // DELAY_NOT_GIVEN is passed through unchanged; other hours become seconds, e.g. 4 becomes
    // 14400.
    const uint32_t delay = hours == DELAY_NOT_GIVEN ? DELAY_NOT_GIVEN : hours * SECONDS_PER_HOUR;
    struct tm start = *request->getStartTime();
    const int status = adapter->setCcSchedule(static_cast<uint8_t>(mode), listGiven ? &excluded : nullptr, &start, delay);
    if (status != 0)
        printMessage(MSG_CC_MODE_FAILED, number);
    else
        printMessage(MSG_CC_MODE_SET, number, ccModeName(static_cast<uint8_t>(mode)));
    return status;
}

int AdpCCSchedulingCp::setStartTime(CpController* cpController, AdpCCSchedParsedObject* request)
{
    CpQuietRefresh<CpPlainStart> model(cpController, nullptr);
    if (!model)
        return -1;
    struct tm start = *request->getStartTime();
    const int status = model.adapter()->setCcStartTime(&start);
    printMessage(status != 0 ? MSG_CC_START_FAILED : MSG_CC_START_SET, static_cast<int>(model.number()));
    return status;
}

int AdpCCSchedulingCp::setDelay(CpController* cpController, AdpCCSchedParsedObject* request)
{
    CpQuietRefresh<CpPlainStart> model(cpController, nullptr);
    if (!model)
        return -1;
    const int number = static_cast<int>(model.number());
    Adapter* adapter = model.adapter();
    // Hours become seconds, e.g. 24 becomes 86400, while 0 stays 0 and prints "Continuous". The
    // text is built only after the write succeeds, from the seconds sent.
    const uint32_t seconds = static_cast<uint32_t>(request->getDelay()) * SECONDS_PER_HOUR;
    const int status = adapter->setCcExecutionDelay(seconds);
    if (status != 0) {
        printMessage(MSG_CC_DELAY_FAILED, number);
        return status;
    }
    char text[32];
    if (seconds == 0)
        snprintf(text, sizeof text, "Continuous");
    else
        snprintf(text, sizeof text, "%d hours", static_cast<int>(seconds / SECONDS_PER_HOUR));
    printMessage(MSG_CC_DELAY_SET, number, text);
    return 0;
}

int AdpCCSchedulingCp::collectExcluded(RaidManager* manager, ArrayList<unsigned char>* wanted,
                                       ArrayList<unsigned short>* excluded, int number)
{
    // Walks the wanted target ids; a nonzero status from counting ends the collection with that
    // status.
    VdWalk walk(manager, static_cast<uint8_t>(number), wanted, false);
    if (const int counted = walk.count())
        return counted;
    // A configuration that cannot be read holds drives unknown, not none: its read's status
    // ends the command after its line.
    ArrayList<VirtualDisk*>* vds = nullptr;
    // The drive list is read only when the walk counts virtual drives; with none, listed stays 0
    // and the no-virtual-drive message follows.
    const int listed = walk.vdCount() != 0 ? manager->getVds(&vds) : 0;
    if (listed != 0)
        return vdListUnreadable(listed);
    if (walk.vdCount() == 0 || vds == nullptr) {
        printMessage(MSG_NO_VIRTUAL_DRIVE, number);
        return -1;
    }
    // The first drive not configured, or not excluded, ends the command.
    int result = 0;
    // Second callback for forEach; it sets -1 and ends the walk without a message of its own.
    const auto absent = [&result](uint8_t, unsigned) {
        result = -1;
        return VdWalk::Go::END;
    };
    const int stop = walk.forEach([&](uint8_t targetId, unsigned) {
        VirtualDisk* vd = findVdByTargetId(vds, targetId);
        // A virtual disk whose id is not a VdId is treated the same as one not found.
        VdId* found = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (found == nullptr) {
            printMessage(MSG_VD_NOT_FOUND, number, static_cast<int>(targetId));
            result = -1;
            return VdWalk::Go::END;
        }
        // A failure to append the 16-bit id ends the walk with -1.
        if (excluded->add(found->getTargetId16()) != 0) {
            result = -1;
            return VdWalk::Go::END;
        }
        return VdWalk::Go::ON;
    }, absent);
    // A nonzero status from forEach takes precedence over the callbacks' result.
    return stop != 0 ? stop : result;
}

namespace {

// Namespace-scope objects, constructed during static initialization before main runs.
const CpRegistration<AdpPatrolReadCp> patrolReadRegistration;
const CpRegistration<AdpCCSchedulingCp> ccScheduleRegistration;

}  // namespace
