/*
 * Command processor for physical-drive copyback. It handles start, stop, suspend, resume, a single
 * progress line, and the shared progress display. process first checks the number of drives the
 * action needs. It sends the display off before any model step, then takes the model, finds the
 * first drive and dispatches on the action token. The tables below hold the per-operation data:
 * the display member list for showDriveProgress, and the suspend/resume pairs for
 * suspendOrResumeDrive. The processor registers itself with the factory through a namespace-scope
 * registration object.
 */
#include "CpMgmt/CmdPro/Drive/PdCopyBackCp.h"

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
#include "RaidManager/Zpr/Records/Drive/ZprPdProgressBlock.h"

namespace {

// This is positional aggregate initialization, so the values must follow the field order of
// DriveProgressMember. Its suspend text and its not-in-copyback message are the same ones
// showCopybackLine prints.
const DriveProgressMember COPYBACK_DISPLAY = {
    PdProgressBlock::OP_COPYBACK, PdProgressBlock::REBUILD_OR_COPYBACK, PdProgressBlock::OP_COPYBACK,
    true, true,
    "PD-Copyback is in Suspend Stage\n", true, MSG_PD_NOT_IN_COPYBACK, false, false,
    true, false, true, FirstReadClears::AT_SUCCESSFUL_READ,
    {MSG_PD_COPYBACK_PROGRESS_TITLE, MSG_PD_PROGRESS_COLUMNS, '*', true, ElapsedRule::UNTIL_ENDED, false, true},
};

// Each entry pairs the permission query with the action, followed by four texts: the query failed,
// not allowed, action failed, and action succeeded.
const DriveSuspendResume SUSPEND = {
    &PhysicalDevice::canSuspendCopyback, &PhysicalDevice::suspendCopyback,
    "Failed to get copyback suspend allowed. pdid = ", "PD Copy Back Suspend Operation is not allowed. PDID=",
    "Suspend Copy Back Operation Failed. PdId = ", "Suspend Copy Back Operation Successfull. PdId = "};
const DriveSuspendResume RESUME = {
    &PhysicalDevice::canResumeCopyback, &PhysicalDevice::resumeCopyback,
    "Failed to get copyback resume allowed. pdid = ", "PD Copy Back Resume Operation is not allowed. PDID=",
    "Resume Copy Back Operation Failed. PdId = ", "Resume Copy Back Operation Successfull. PdId = "};

// One of three lines is printed, tested in this order: not running, suspended, or the progress.
// Elapsed minutes are truncated, so 125 seconds shows as 2. An unreadable block goes to the shared
// unreadable report instead.
int showCopybackLine(uint8_t adapterNumber, PhysicalDevice* pd, uint16_t enclosureId, uint8_t slot)
{
    uint8_t raw[PdProgressBlock::SIZE] = {};
    if (const int unread = pd->getProgress(raw))
        return driveProgressUnreadable(adapterNumber, enclosureId, slot, unread);
    PdProgressBlock block(raw, sizeof raw);
    if ((block.running() & PdProgressBlock::OP_COPYBACK) == 0)
        printMessage(MSG_PD_NOT_IN_COPYBACK);
    else if ((block.suspended() & PdProgressBlock::OP_COPYBACK) != 0)
        printMessage(MSG_TEXT, "PD-Copyback is in Suspend Stage\n");
    else
        printMessage(MSG_PD_COPYBACK_PROGRESS, formatEnclosureId(enclosureId), slot,
                     progressPercent(block.progress(PdProgressBlock::REBUILD_OR_COPYBACK)),
                     block.elapsedSeconds(PdProgressBlock::REBUILD_OR_COPYBACK) / 60);
    return 0;
}

// The destination is looked up like any requested drive. Sector sizes start at 0, and a size whose
// read fails stays 0 when compared.
int startCopyback(CpController* cpController, RaidManager* manager, const DriveAddress& destinationAddress,
                  PhysicalDevice* source)
{
    DriveInRequest destination;
    const int found = findRequestedDrive(cpController, manager, destinationAddress, &destination);
    if (found != 0)
        return found;
    uint16_t sourceSectorSize = 0;
    uint16_t destinationSectorSize = 0;
    ignoreStatus(source->getLogicalSectorSize(&sourceSectorSize), LOADED_BY_DRIVE_LOOKUP);
    ignoreStatus(destination.pd->getLogicalSectorSize(&destinationSectorSize), LOADED_BY_DRIVE_LOOKUP);
    if (sourceSectorSize != destinationSectorSize) {
        printMessage(MSG_TEXT, "Cannot perform CopyBack operation on drives with different Sector size");
        return -1;
    }
    const int status = source->startCopyback(destination.pd);
    // The status from the drive is returned unchanged, whichever message was printed.
    printMessage(status != 0 ? MSG_PD_COPYBACK_START_FAILED : MSG_PD_COPYBACK_STARTED);
    return status;
}

}  // namespace

int PdCopyBackCp::showProgress(CpController* cpController, PdCopyBackParsedObject* request)
{
    std::vector<DriveAddress> drives = driveAddressesOf(request->driveList);
    // The display shows only the first drive named.
    if (drives.size() > 1)
        drives.resize(1);
    return showDriveProgress(cpController, drives, COPYBACK_DISPLAY);
}

int PdCopyBackCp::process(CpController* cpController, ParsedObject* request)
{
    // The deferred start checks the request now and takes the model steps later, which lets the
    // display path skip them.
    CpDeferredStart<PdCopyBackParsedObject> start(cpController, request, "PdCopyBackParsedObject *");
    if (!start)
        return start.result();
    PdCopyBackParsedObject* own = start.request();
    const unsigned short action = own->getAction();
    const std::vector<DriveAddress> drives = driveAddressesOf(own->driveList);
    // Start needs two drives, the source and then the destination. Every other action needs
    // exactly one.
    if (drives.size() != (action == TOKEN_START ? 2u : 1u)) {
        printMessage(MSG_PD_INVALID_DRIVES);
        return -1;
    }
    // The display reads the drives itself: the model steps come only after it.
    if (action == TOKEN_PROGDSPLY)
        return showProgress(cpController, own);
    if (!start.take(CP_NEEDS_MODEL_ADAPTER))
        return start.result();
    RaidManager* manager = start.manager();
    if (action == TOKEN_SUSPEND || action == TOKEN_RESUME) {
        // Suspend and resume are refused here when the adapter's background check fails, before
        // any drive is looked up.
        const int allowed = checkBackgroundSuspendResume(start.adapter(), start.number());
        if (allowed != 0)
            return allowed;
    }
    DriveInRequest drive;
    int result = findRequestedDrive(cpController, manager, drives[0], &drive);
    if (result != 0)
        return result;
    // If the id can't be read, 0xFFFF stays as its value.
    uint16_t deviceId = 0xFFFF;
    ignoreStatus(drive.pd->getDeviceId(&deviceId), LOADED_BY_DRIVE_LOOKUP);
    switch (action) {
    case TOKEN_SHOWPROG:
        return showCopybackLine(start.number(), drive.pd, drive.enclosureId, drive.slot);
    case TOKEN_SUSPEND:
    case TOKEN_RESUME:
        return suspendOrResumeDrive(drive.pd, deviceId, action == TOKEN_SUSPEND ? SUSPEND : RESUME);
    case TOKEN_START:
        return startCopyback(cpController, manager, drives[1], drive.pd);
    case TOKEN_STOP:
        result = drive.pd->stopCopyback();
        printMessage(result != 0 ? MSG_PD_NOT_IN_COPYBACK : MSG_PD_COPYBACK_STOPPED);
        return result;
    default:
        // Any action token not handled above ends with -1.
        return -1;
    }
}

namespace {

// Construction at static initialization registers the processor with the factory.
const CpRegistration<PdCopyBackCp> registration;

}  // namespace
