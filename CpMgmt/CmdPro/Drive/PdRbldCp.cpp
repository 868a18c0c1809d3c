/*
 * Runs the rebuild command on each drive named in a parsed PdRebuildParsedObject. process takes
 * the request and sends the progress display straight to showDriveProgress before the model is
 * loaded. Otherwise it loads the model, checks the adapter, then walks the drives in their written
 * order. Each drive is looked up with findRequestedDrive, then has its progress line printed, its
 * rebuild suspended or resumed through the SUSPEND or RESUME table, or its rebuild started or
 * stopped, with reportStartStop printing the outcome. A FirstFailure carries the status the
 * command ends with across the walk.
 */
#include "CpMgmt/CmdPro/Drive/PdRbldCp.h"

#include <cstdint>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/Drive/PdProgressSteps.h"
#include "CpMgmt/CmdPro/Display/ProgressDisplay.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "RaidManager/Zpr/Records/Drive/ZprPdProgressBlock.h"
#include "System/PavError.h"

namespace {

// The rebuild's settings for the shared progress display. It names the OP_REBUILD operation bit
// and the REBUILD_OR_COPYBACK progress entry, the same entry showRebuildLine reads for its
// one-line form.
const DriveProgressMember REBUILD_DISPLAY = {
    PdProgressBlock::OP_REBUILD, PdProgressBlock::REBUILD_OR_COPYBACK, PdProgressBlock::OP_REBUILD,
    false, false,
    "PD is in Suspend Stage :- ", false, MSG_PD_NOT_IN_REBUILD, true, false,
    true, false, true, FirstReadClears::AT_SUCCESSFUL_READ,
    {MSG_PD_REBUILD_PROGRESS_TITLE, MSG_PD_PROGRESS_COLUMNS, '*', false, ElapsedRule::UNTIL_ENDED, false, true},
};

// Pairs the drive's check and action for a rebuild suspend with four texts: a failed check read, a
// refusal, a failed action and a success. RESUME below has the same shape.
const DriveSuspendResume SUSPEND = {
    &PhysicalDevice::canSuspendRebuild, &PhysicalDevice::suspendRebuild,
    "Failed to Get PD Rebuild Suspend Allowed Operation PDID=", "PD Rebuild Suspend Operation is not allowed. PDID=",
    "PD Rebuild Suspend Operation is Failed. PDID=", "PD Rebuild Suspend Operation is Successfull. PDID="};
const DriveSuspendResume RESUME = {
    &PhysicalDevice::canResumeRebuild, &PhysicalDevice::resumeRebuild,
    "Failed to Get PD Rebuild Resume Allowed Operation PDID=", "PD Rebuild Resume Operation is not allowed. PDID=",
    "PD Rebuild Resume Operation is Failed. PDID=", "PD Rebuild Resume Operation is Successfull. PDID="};

// The line of a start or stop by its status.
void reportStartStop(int adapter, uint16_t enclosureId, uint8_t slot, bool start, int status)
{
    // Formatted once, since the first three branches all print it.
    const char* enclosure = formatEnclosureId(enclosureId);
    // A start and a stop share each status case and differ only in the message chosen. For
    // example, STATUS_WRONG_STATE prints MSG_PD_REBUILD_NOT_POSSIBLE on a start and
    // MSG_PD_NOT_IN_REBUILD_STATE on a stop.
    if (status == 0)
        printMessage(start ? MSG_PD_REBUILD_STARTED : MSG_PD_REBUILD_STOPPED, enclosure, slot);
    else if (status == STATUS_WRONG_STATE)
        printMessage(start ? MSG_PD_REBUILD_NOT_POSSIBLE : MSG_PD_NOT_IN_REBUILD_STATE, enclosure, slot);
    else if (status == STATUS_NO_DEVICE)
        printMessage(MSG_PD_NOT_FOUND, adapter, enclosure, slot);
    else if (status == STATUS_INVALID_SEQUENCE)
        printMessage(MSG_PD_INVALID_SEQUENCE);
    else
        // Any other refusal still gets its drive's line: a walk over several drives would
        // otherwise hide it behind the status of a later drive.
        printMessage(MSG_OPERATION_FAILED, adapter, "rebuild");
}

// One "-ShowProg" line: 0, or the status of the failed progress read after the line naming it
// (the walk goes on to the next drive).
int showRebuildLine(uint8_t adapterNumber, PhysicalDevice* pd, uint16_t enclosureId, uint8_t slot)
{
    uint8_t raw[PdProgressBlock::SIZE] = {};
    // A failed read returns through driveProgressUnreadable and no block is parsed.
    if (const int unread = pd->getProgress(raw))
        return driveProgressUnreadable(adapterNumber, enclosureId, slot, unread);
    PdProgressBlock block(raw, sizeof raw);
    const char* enclosure = formatEnclosureId(enclosureId);
    // Not running wins over suspended: a drive whose rebuild bit is clear gets
    // MSG_PD_NOT_IN_REBUILD whatever its suspend bit says.
    if ((block.running() & PdProgressBlock::OP_REBUILD) == 0)
        printMessage(MSG_PD_NOT_IN_REBUILD, enclosure, slot);
    else if ((block.suspended() & PdProgressBlock::OP_REBUILD) != 0)
        printMessage(MSG_TEXT, "PD-Rebuild is in Suspend Stage\n");
    else
        printMessage(MSG_PD_REBUILD_PROGRESS, enclosure, slot,
                     progressPercent(block.progress(PdProgressBlock::REBUILD_OR_COPYBACK)),
                     block.elapsedSeconds(PdProgressBlock::REBUILD_OR_COPYBACK) / 60);
    // Each printed line returns 0, so only a failed read counts as a failure. The elapsed time is
    // printed in whole minutes by integer division: 125 seconds prints 2.
    return 0;
}

// The adapter checks before any drive: 0 to go on, else the command's result.
int checkAdapter(RaidManager* manager, unsigned short action)
{
    Adapter* adapter = nullptr;
    int status = manager->getAdapter(&adapter);
    // A successful call that still leaves the adapter null is a failure too. The return is then
    // -1, so the caller never gets 0 without an adapter.
    if (status != 0 || adapter == nullptr) {
        printMessage(MSG_TEXT, "Fail To Get Adapter.");
        return status != 0 ? status : -1;
    }
    // Only suspend and resume need the adapter's allowed-operations byte; every other action goes
    // on once the adapter is had.
    if (action != TOKEN_SUSPEND && action != TOKEN_RESUME)
        return 0;
    uint8_t allowed = 0;
    status = adapter->getAllowedOperations(&allowed);
    if (status != 0) {
        printMessage(MSG_TEXT, "Fail To Get Adapter allowed  Operations.");
        return status;
    }
    // Only zero refuses. Any nonzero byte passes, and its bits are not examined.
    if (allowed == 0) {
        printMessage(MSG_TEXT, "FW not Supported BG Suspend Resume Operations.");
        return -1;
    }
    return 0;
}

}  // namespace

int PdRbldCp::showProgress(CpController* cpController, PdRebuildParsedObject* request)
{
    return showDriveProgress(cpController, driveAddressesOf(request->driveList), REBUILD_DISPLAY);
}

int PdRbldCp::process(CpController* cpController, ParsedObject* request)
{
    // The request is checked here, but the model steps wait for take, so the display path below
    // runs without them.
    CpDeferredStart<PdRebuildParsedObject> start(cpController, request, "PdRebuildParsedObject *");
    if (!start)
        return start.result();
    PdRebuildParsedObject* own = start.request();
    const unsigned short action = own->getAction();
    // The display reads the drives itself: the model steps come only after it.
    if (action == TOKEN_PROGDSPLY)
        return showProgress(cpController, own);
    if (!start.take(CP_NEEDS_MODEL))
        return start.result();
    const uint8_t adapterNumber = start.number();
    RaidManager* manager = start.manager();
    // Runs once, before any drive, so a failure here ends the command with nothing done to any
    // drive.
    int result = checkAdapter(manager, action);
    if (result != 0)
        return result;
    // The walk goes on past a drive whose progress cannot be read or whose start or stop
    // failed, and ends with the first such failure's status.
    FirstFailure unread;
    for (const DriveAddress& address : driveAddressesOf(own->driveList)) {
        DriveInRequest drive;
        // A drive that cannot be found ends the walk at once, through unread.end like the normal
        // end of the loop.
        const int found = findRequestedDrive(cpController, manager, address, &drive);
        if (found != 0)
            return unread.end(found);
        // The id keeps 0xFFFF when the read fails. Only the suspend and resume case uses it.
        uint16_t deviceId = 0xFFFF;
        ignoreStatus(drive.pd->getDeviceId(&deviceId), LOADED_BY_DRIVE_LOOKUP);
        switch (action) {
        case TOKEN_SHOWPROG:
            result = unread.note(showRebuildLine(adapterNumber, drive.pd, drive.enclosureId, drive.slot));
            break;
        case TOKEN_SUSPEND:
        case TOKEN_RESUME:
            // Suspend and resume print their own outcome and their status is not noted. For these
            // actions, result stays at the 0 left by checkAdapter.
            suspendOrResumeDrive(drive.pd, deviceId, action == TOKEN_SUSPEND ? SUSPEND : RESUME);
            break;
        case TOKEN_START:
        case TOKEN_STOP:
            // The status is both noted and passed to reportStartStop, so a failed start or stop
            // prints its drive's line and the walk moves on.
            result = unread.note(action == TOKEN_START ? drive.pd->startRebuild() : drive.pd->stopRebuild());
            reportStartStop(adapterNumber, drive.enclosureId, drive.slot, action == TOKEN_START, result);
            break;
        default:
            // An action with no case here ends the command at the first drive with -1.
            printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "rebuild");
            return -1;
        }
    }
    return unread.end(result);
}

namespace {

// A namespace-scope object, built during the static initialisation of this file; nothing else in
// the file refers to it.
const CpRegistration<PdRbldCp> registration;

}  // namespace
