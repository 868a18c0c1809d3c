/*
 * Starts, stops or reports a secure erase, either on physical drives or, when the request names
 * virtual drives, on those. process sends the progress display straight to showProgress before the
 * model is loaded. Otherwise the request's LD count picks eraseDrives or eraseVds. Both forms
 * dispatch on the request's action to a start, stop or one-line progress step. Each step returns 0
 * to go on with the next drive, or a status that ends the command. The virtual-drive steps all
 * read into the processor's progress member, shared by every drive of the walk.
 */
#include "CpMgmt/CmdPro/Drive/SecureEraseCp.h"

#include <cstdint>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/Drive/PdProgressSteps.h"
#include "CpMgmt/CmdPro/Display/ProgressDisplay.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Drive/ZprPdProgressBlock.h"

namespace {

// The drive form of the display, on the OP_SECURE_ERASE bit and the CLEAR_OR_ERASE entry that
// showDriveEraseLine also reads.
const DriveProgressMember DRIVE_DISPLAY = {
    PdProgressBlock::OP_SECURE_ERASE, PdProgressBlock::CLEAR_OR_ERASE, 0,
    true, true,
    nullptr, false, MSG_PD_NOT_IN_ERASE, true, false,
    true, false, true, FirstReadClears::AT_SUCCESSFUL_READ,
    {MSG_PD_ERASE_PROGRESS_TITLE, MSG_PD_PROGRESS_COLUMNS, '*', false, ElapsedRule::UNTIL_ENDED, false, true},
};

// The virtual-drive form, on RUNNING_SECURE_ERASE and the CONSISTENCY_CHECK entry, the same entry
// showVdEraseLine prints.
const VdProgressMember VD_DISPLAY = {
    LdProgressBlock::RUNNING_SECURE_ERASE, LdProgressBlock::CONSISTENCY_CHECK, 0, nullptr, MSG_VD_NOT_IN_ERASE,
    {MSG_VD_PROGRESS_TITLE, MSG_VD_PROGRESS_COLUMNS, '*', false, ElapsedRule::UNTIL_ENDED_ONCE_STARTED, true, false},
};

// The firmware's code of an erase-type word; -1 for a word that is none.
int eraseTypeCode(unsigned short word)
{
    // Each row maps an erase-type word to its firmware code. TOKEN_NORMAL gives 1; a word in no
    // row gives -1.
    static const struct {
        unsigned short word;
        int code;
    } CODES[] = {{TOKEN_SIMPLE, 0}, {TOKEN_NORMAL, 1}, {TOKEN_THOROUGH, 2}};
    for (const auto& row : CODES)
        if (row.word == word)
            return row.code;
    return -1;
}

// ---- the drive form ----------------------------------------------------------------------------

struct DriveErase {
    int adapter;
    // Held by reference, so a DriveErase must not outlive the request and drive it was built from.
    // eraseDrives builds one per drive and drops it at once.
    const SecureErasePo& request;
    const DriveInRequest& drive;
    const char* enclosure;   // the drive's enclosure as printed
};

int startDriveErase(const DriveErase& step)
{
    // A state that cannot be read is no state to start an erase in, nor a wrong one: the read
    // is named and ends the command.
    uint16_t state = 0xFFFF;
    const int read = step.drive.pd->getFirmwareState(&state);
    if (read != 0)
        return driveUnreadable(static_cast<uint8_t>(step.adapter), step.drive.enclosureId, step.drive.slot, read);
    // Only state 0 lets an erase start. Any other state prints its line and returns 0, so the walk
    // goes on to the next drive.
    if (state != 0) {
        printMessage(MSG_PD_ERASE_WRONG_STATE, step.adapter, step.enclosure, step.drive.slot);
        return 0;
    }
    const int type = eraseTypeCode(step.request.getEraseType());
    // An erase type with no code ends the command with -1 and no line.
    if (type < 0)
        return -1;
    const int status = step.drive.pd->startSecureErase(static_cast<uint8_t>(type), step.request.getPattern1(),
                                                        step.request.getPattern2());
    // The status goes back unchanged, so a failed start ends the walk after its line.
    printMessage(status != 0 ? MSG_PD_ERASE_START_FAILED : MSG_PD_ERASE_STARTED, step.adapter, step.enclosure,
                 step.drive.slot);
    return status;
}

// Reads the drive's progress: 0 with the block, or the read's status after the failure's
// message (a block that could not be read tells nothing about the erase, for a stop either).
int readDriveProgress(const DriveErase& step, uint8_t* raw)
{
    const int status = step.drive.pd->getProgress(raw);
    if (status == 0)
        return 0;
    printMessage(MSG_PD_ERASE_PROGRESS_FAILED, step.adapter, step.enclosure, step.drive.slot);
    return status;
}

int stopDriveErase(const DriveErase& step)
{
    uint8_t raw[PdProgressBlock::SIZE] = {};
    if (const int read = readDriveProgress(step, raw))
        return read;
    // An erase that is not running is not a failure: its line is printed and the walk goes on.
    if ((PdProgressBlock(raw, sizeof raw).running() & PdProgressBlock::OP_SECURE_ERASE) == 0) {
        printMessage(MSG_PD_NOT_IN_ERASE, step.enclosure, step.drive.slot);
        return 0;
    }
    // Unknown is not "cannot be stopped": a word that cannot be read is named as such.
    uint8_t stoppable = 0;
    const int read = step.drive.pd->canStopSecureErase(&stoppable);
    if (read != 0)
        return allowedOperationsUnreadable(static_cast<uint8_t>(step.adapter), read);
    // Only exactly 1 means stoppable; 0 or any other value refuses.
    if (stoppable != 1) {
        printMessage(MSG_PD_ERASE_NOT_STOPPABLE, step.adapter, step.enclosure, step.drive.slot);
        return 0;
    }
    const int status = step.drive.pd->stopSecureErase();
    printMessage(status != 0 ? MSG_PD_ERASE_STOP_FAILED : MSG_PD_ERASE_STOPPED, step.adapter, step.enclosure,
                 step.drive.slot);
    return status;
}

int showDriveEraseLine(const DriveErase& step)
{
    uint8_t raw[PdProgressBlock::SIZE] = {};
    if (const int read = readDriveProgress(step, raw))
        return read;
    const PdProgressBlock block(raw, sizeof raw);
    if ((block.running() & PdProgressBlock::OP_SECURE_ERASE) == 0) {
        printMessage(MSG_PD_NOT_IN_ERASE, step.enclosure, step.drive.slot);
        return 0;
    }
    // Whole minutes by integer division: 90 seconds elapsed prints 1.
    printMessage(MSG_PD_ERASE_PROGRESS, step.enclosure, step.drive.slot,
                 progressPercent(block.progress(PdProgressBlock::CLEAR_OR_ERASE)),
                 block.elapsedSeconds(PdProgressBlock::CLEAR_OR_ERASE) / 60);
    return 0;
}

// What the action does to one drive: 0 to go on with the next, else the command's result.
int eraseOneDrive(const DriveErase& step)
{
    // Any action other than start, stop or show-progress ends the command with -1 and no message.
    switch (step.request.getAction()) {
    case TOKEN_START:
        return startDriveErase(step);
    case TOKEN_STOP:
        return stopDriveErase(step);
    case TOKEN_SHOWPROG:
        return showDriveEraseLine(step);
    default:
        return -1;
    }
}

// ---- the virtual-drive form -------------------------------------------------------------------

struct VdErase {
    int adapter;
    const SecureErasePo& request;
    VirtualDisk* vd;
    int targetId;
    // Points at the processor's progress member, so each virtual drive's read overwrites the one
    // before.
    LdProgressBlock* block;
};

int startVdErase(const VdErase& step)
{
    // Neither a state nor an allowed-operations word that cannot be read refuses the drive:
    // each failed read is named and ends the command.
    uint8_t state = 0;
    int status = step.vd->getState(&state);
    if (status != 0)
        return vdUnreadable(static_cast<uint8_t>(step.adapter), static_cast<uint8_t>(step.targetId), status);
    // Here a state of 0 refuses the erase, the reverse of the drive form, where only 0 lets it
    // start.
    if (state == 0) {
        printMessage(MSG_VD_ERASE_WRONG_STATE, step.adapter, step.targetId);
        return 0;
    }
    uint8_t allowed = 0;
    status = step.vd->canStartSecureErase(&allowed);
    if (status != 0)
        return allowedOperationsUnreadable(step.adapter, status);
    // As in the drive form, a refusal prints its line and returns 0, so the next virtual drive is
    // tried.
    if (allowed != 1) {
        printMessage(MSG_VD_ERASE_NOT_ALLOWED, step.adapter, step.targetId);
        return 0;
    }
    const int type = eraseTypeCode(step.request.getEraseType());
    if (type < 0)
        return -1;
    // The delete flag is sent as 1 only when the request's deleteVd is exactly 1; any other value
    // sends 0.
    status = step.vd->startSecureErase(static_cast<uint8_t>(type), step.request.deleteVd == 1 ? 1 : 0,
                                       step.request.getPattern1(), step.request.getPattern2());
    printMessage(status != 0 ? MSG_VD_ERASE_START_FAILED : MSG_VD_ERASE_STARTED, step.adapter, step.targetId);
    return status;
}

// Reads the drive's progress into the processor's block: 0, or the read's status after the
// failure's message.
int readVdProgress(const VdErase& step)
{
    const int status = step.vd->getProgress(step.block);
    if (status == 0)
        return 0;
    printMessage(MSG_VD_ERASE_PROGRESS_FAILED, step.adapter, step.targetId);
    return status;
}

int stopVdErase(const VdErase& step)
{
    if (const int read = readVdProgress(step))
        return read;
    if ((step.block->running() & LdProgressBlock::RUNNING_SECURE_ERASE) == 0) {
        printMessage(MSG_VD_NOT_IN_ERASE, step.targetId);
        return 0;
    }
    uint8_t stoppable = 0;
    const int read = step.vd->canStopSecureErase(&stoppable);
    if (read != 0)
        return allowedOperationsUnreadable(step.adapter, read);
    if (stoppable != 1) {
        printMessage(MSG_VD_ERASE_NOT_STOPPABLE, step.adapter, step.targetId);
        return 0;
    }
    const int status = step.vd->stopSecureErase();
    printMessage(status != 0 ? MSG_VD_ERASE_STOP_FAILED : MSG_VD_ERASE_STOPPED, step.adapter, step.targetId);
    return status;
}

int showVdEraseLine(const VdErase& step)
{
    if (const int read = readVdProgress(step))
        return read;
    if ((step.block->running() & LdProgressBlock::RUNNING_SECURE_ERASE) == 0) {
        printMessage(MSG_VD_NOT_IN_ERASE, step.targetId);
        return 0;
    }
    const ProgressEntry entry = step.block->entry(LdProgressBlock::CONSISTENCY_CHECK);
    // The target id fills both of the first two fields of the message.
    printMessage(MSG_VD_ERASE_PROGRESS, step.targetId, step.targetId, progressPercent(entry.progress),
                 entry.elapsedSeconds / 60);
    return 0;
}

int eraseOneVd(const VdErase& step)
{
    switch (step.request.getAction()) {
    case TOKEN_START:
        return startVdErase(step);
    case TOKEN_STOP:
        return stopVdErase(step);
    case TOKEN_SHOWPROG:
        return showVdEraseLine(step);
    default:
        return -1;
    }
}

}  // namespace

int SecureEraseCp::showProgress(CpController* cpController, SecureErasePo* request)
{
    // With no virtual drives named, the request's drive list is shown. Otherwise the virtual
    // drives go to showVdProgress with the shared progress block.
    if (request->getLdCount() == 0)
        return showDriveProgress(cpController, driveAddressesOf(request->getDriveList()), DRIVE_DISPLAY);
    return showVdProgress(cpController, request, &progress, VD_DISPLAY);
}

int SecureEraseCp::eraseDrives(CpController* cpController, RaidManager* manager, const SecureErasePo& request)
{
    // Taken from the controller once, for all drives.
    const int adapter = adapterNumberOf(cpController);
    for (const DriveAddress& address : driveAddressesOf(request.getDriveList())) {
        DriveInRequest drive;
        int status = findRequestedDrive(cpController, manager, address, &drive);
        // The enclosure text is made per drive, from the id the lookup returned.
        if (status == 0)
            status = eraseOneDrive({adapter, request, drive, formatEnclosureId(drive.enclosureId)});
        // A failed lookup or any nonzero step ends the walk; drives after it are untouched.
        if (status != 0)
            return status;
    }
    return 0;
}

int SecureEraseCp::eraseVds(RaidManager* manager, uint8_t adapterNumber, const SecureErasePo& request)
{
    const int adapter = adapterNumber;
    VdWalk walk(manager, adapterNumber, &request);
    // A nonzero count status ends the command before anything is listed.
    if (const int counted = walk.count(VdCountLine::LD_OPERATION))
        return counted;
    // Having no virtual drives configured is a failure of its own: -1 after its line.
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, adapter);
        return -1;
    }
    if (const int listed = walk.list())
        return listed;
    // A drive whose object cannot be had is reported and passed over, and the walk then ends
    // with that failure: it erased only what it says it erased.
    int result = 0;
    const int stop = walk.forEach([&](uint8_t targetId, unsigned) {
        VdLookup lookup;
        if (walk.lookUp(targetId, &lookup) != 0)
            return VdWalk::Go::ON;
        // result keeps the last step's status. A nonzero status is also what stops the walk, so
        // the end below sees it.
        result = eraseOneVd({adapter, request, lookup.get(), targetId, &progress});
        return result != 0 ? VdWalk::Go::END : VdWalk::Go::ON;
    });
    // The walk's own stop status wins; otherwise end decides from the last step's result.
    return stop != 0 ? stop : walk.end(result);
}

int SecureEraseCp::process(CpController* cpController, ParsedObject* request)
{
    CpDeferredStart<SecureErasePo> start(cpController, request, "SecureErasePo *");
    if (!start)
        return start.result();
    SecureErasePo* own = start.request();
    // The display looks at the controller only through its own first pass.
    if (own->getAction() == TOKEN_PROGDSPLY)
        return showProgress(cpController, own);
    // The erase steps need the model and the adapter; the display path above returned before this.
    if (!start.take(CP_NEEDS_MODEL_ADAPTER))
        return start.result();
    // The LD count alone picks the form: 0 erases the listed physical drives.
    if (own->getLdCount() == 0)
        return eraseDrives(cpController, start.manager(), *own);
    return eraseVds(start.manager(), start.number(), *own);
}

namespace {

// A namespace-scope object, built during the static initialisation of this file.
const CpRegistration<SecureEraseCp> registration;

}  // namespace
