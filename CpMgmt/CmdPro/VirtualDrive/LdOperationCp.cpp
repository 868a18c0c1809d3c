/*
 * Carries out the -LDCC, -LDInit and -LDBI requests on virtual drives. process opens the request,
 * counts and lists the selected drives through a VdWalk, then calls operateOnDrive on each drive.
 * operateOnDrive dispatches on the operation word to the start, abort, progress-line,
 * background-initialization setting or suspend/resume helper. OPERATIONS ties each command token
 * to its running and suspended bits, progress entry, messages and abort method. Each helper
 * receives a DriveStep pointing at the member progress block, which every progress read
 * overwrites, and at the walk, whose failed() collects the status that walk.end returns. The
 * progress display returns before any walk is built.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdOperationCp.h"

#include <cstdint>
#include <cstdio>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/Display/ProgressDisplay.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"

namespace {

// What the abort, the progress line and the display of one command look at.
struct BackgroundOperation {
    // The command token this row answers; operationOf compares it with the request's
    // getCommandToken.
    unsigned short command;
    // Bit tested in the block's running() word: when it is clear the operation is reported with
    // notRunningMessage.
    uint32_t runningBit;
    // Index passed to LdProgressBlock::entry to get this operation's progress and elapsed seconds.
    size_t entry;
    uint32_t suspendedBit;        // 0: not reported
    // Printed in place of the percentage while suspended; it is null only in the initialization
    // row, whose suspendedBit of 0 keeps showProgressLine from printing it.
    const char* suspendedText;
    // Message ids: showProgressLine uses the progress and not-running ones, and abortOperation
    // uses the not-running and abort ones.
    unsigned int progressMessage;
    unsigned int notRunningMessage;
    unsigned int abortMessage;
    // Called through a pointer to member by abortOperation; its status becomes the drive's
    // outcome.
    int (VirtualDisk::*abort)();
};

// The consistency-check abort also ends a background initialization.
const BackgroundOperation OPERATIONS[] = {
    {TOKEN_LDCC, LdProgressBlock::RUNNING_CONSISTENCY_CHECK, LdProgressBlock::CONSISTENCY_CHECK,
     LdProgressBlock::RUNNING_CONSISTENCY_CHECK, "LD-CC is in Suspend Stage\n", MSG_VD_CC_PROGRESS,
     MSG_VD_CC_NOT_RUNNING, MSG_VD_CC_ABORT, &VirtualDisk::abortConsistencyCheck},
    {TOKEN_LDINIT, LdProgressBlock::RUNNING_INITIALIZATION, LdProgressBlock::INITIALIZATION, 0, nullptr,
     MSG_VD_INIT_PROGRESS, MSG_VD_INIT_NOT_RUNNING, MSG_VD_INIT_ABORT, &VirtualDisk::abortInitialization},
    {TOKEN_LDBI, LdProgressBlock::RUNNING_BACKGROUND_INIT, LdProgressBlock::BACKGROUND_INIT,
     LdProgressBlock::RUNNING_BACKGROUND_INIT, "LD-BGI is in Suspend Stage\n", MSG_VD_BGI_PROGRESS,
     MSG_VD_BGI_NOT_RUNNING, MSG_VD_BGI_ABORT, &VirtualDisk::abortConsistencyCheck},
};

// Display style placed in every VdProgressMember that showProgress builds, the same for all three
// commands.
const ProgressDisplayStyle VD_DISPLAY = {MSG_VD_PROGRESS_TITLE, MSG_VD_PROGRESS_COLUMNS, ' ', false,
                                         ElapsedRule::UNTIL_ENDED_ONCE_STARTED, true, false};

// Linear search by command token: TOKEN_LDBI returns the third row. A token not in the table gives
// nullptr, which showProgress and process both turn into -1.
const BackgroundOperation* operationOf(unsigned short command)
{
    for (const BackgroundOperation& operation : OPERATIONS)
        if (operation.command == command)
            return &operation;
    return nullptr;
}

// Allowed-operations word: byte 2 bit 1 suspend, bit 2 resume.
const uint32_t SUSPEND_ALLOWED = 1u << 17;
// Once suspendOrResume assembles the word with word[0] lowest, bit 17 is 16 + 1, bit 1 of byte 2,
// and bit 18 is 16 + 2, bit 2 of byte 2.
const uint32_t RESUME_ALLOWED = 1u << 18;

// One drive of the walk.
struct DriveStep {
    const LdOperationParsedObject& request;
    const BackgroundOperation& operation;
    // Drive from the VdLookup of the iteration that builds this step; the step is used only within
    // that iteration.
    VirtualDisk* vd;
    int adapter;
    int number;     // the target id the user gave (or the drive's, for all drives)
    int targetId;   // the drive's own
    // The command's member progress block, shared by every step and overwritten by each
    // getProgress.
    LdProgressBlock* block;
    // Lets a helper record a failed read through failed() while the walk goes on.
    VdWalk* walk;
};

// A read of the drive failed after its line: the walk goes on, and ends with the first such
// status whatever the drives after it answer. The read's status is given back.
int readFailed(const DriveStep& step, int status)
{
    return step.walk->failed(status);
}

// The allowed-operations word could not be read: the -LDCC, -LDInit and -LDBI commands' own line
// for it.
void printAllowedOperationsUnread(int number)
{
    printMessage(MSG_TEXT, "Fail to Get VD Allowed operation. VD = ");
    printMessage(MSG_DECIMAL, number);
    printMessage(MSG_NEWLINE);
}

int printOutcome(int status)
{
    // Prints the shared success or failure message and passes the status through unchanged, so a
    // caller can return printOutcome(status).
    printMessage(status != 0 ? MSG_VD_OPERATION_FAILED : MSG_VD_OPERATION_SUCCESS);
    return status;
}

int startConsistencyCheck(const DriveStep& step)
{
    // A word or a state that cannot be read says nothing of the drive: it is not started.
    uint8_t allowed = 0;
    // A nonzero status prints the unread message with the number the user gave, then records that
    // status in the walk and returns it.
    if (const int status = step.vd->isCcAllowed(&allowed)) {
        printAllowedOperationsUnread(step.number);
        return readFailed(step, status);
    }
    // A readable byte of 0 is a refusal, not a failure: the message is printed and the drive
    // counts as succeeded with 0.
    if (allowed == 0) {
        printMessage(MSG_VD_CC_NOT_POSSIBLE, step.adapter, step.number);
        return 0;
    }
    uint8_t initialized = 0;
    if (const int status = step.vd->isInitialized(&initialized)) {
        const uint8_t adapter = static_cast<uint8_t>(step.adapter);
        // vdUnreadable gets the adapter and number narrowed to bytes; its result is what
        // readFailed records.
        return readFailed(step, vdUnreadable(adapter, static_cast<uint8_t>(step.number), status));
    }
    // An uninitialized drive is started only when the request's force field is exactly 1;
    // otherwise -1, which process records as this drive's failure.
    if (initialized == 0 && step.request.force != 1) {
        printMessage(MSG_VD_NOT_INITIALIZED);
        return -1;
    }
    // The start message is printed whatever the start returned, and printOutcome then adds success
    // or failure.
    const int status = step.vd->startConsistencyCheck();
    printMessage(MSG_VD_CC_START, step.number, step.targetId);
    return printOutcome(status);
}

int startInitialization(const DriveStep& step)
{
    // A full field equal to 1 selects the full initialization; any other value selects the plain
    // one.
    const int status = step.request.full == 1 ? step.vd->startFullInitialization() : step.vd->startInitialization();
    printMessage(MSG_VD_INIT_START, step.number, step.targetId);
    return printOutcome(status);
}

int abortOperation(const DriveStep& step)
{
    // Reads the shared block first, so an abort is sent only for an operation the drive reports as
    // running.
    const int status = step.vd->getProgress(step.block);
    if (status != 0) {
        printMessage(MSG_VD_PROGRESS_READ_FAILED, step.number);
        // The failure message comes before the status is recorded; showProgressLine prints a
        // newline instead.
        return readFailed(step, printOutcome(status));
    }
    // An operation that is not running is reported and counted as success (0).
    if ((step.block->running() & step.operation.runningBit) == 0) {
        printMessage(step.operation.notRunningMessage, step.number);
        return 0;
    }
    // The abort message is printed whatever the abort returned, before the outcome message.
    const int aborted = (step.vd->*step.operation.abort)();
    printMessage(step.operation.abortMessage, step.number, step.targetId);
    return printOutcome(aborted);
}

int showProgressLine(const DriveStep& step)
{
    const int status = step.vd->getProgress(step.block);
    if (status != 0) {
        printMessage(MSG_VD_PROGRESS_READ_FAILED, step.number);
        printMessage(MSG_NEWLINE);
        return readFailed(step, status);
    }
    const BackgroundOperation& operation = step.operation;
    const bool running = (step.block->running() & operation.runningBit) != 0;
    // The checks run in the order running, suspended, progress: a stopped operation shows as not
    // running even if its suspended bit is set. A row with suspendedBit 0 never counts as
    // suspended.
    const bool suspended = operation.suspendedBit != 0 && (step.block->suspended() & operation.suspendedBit) != 0;
    if (!running) {
        printMessage(operation.notRunningMessage, step.number);
    } else if (suspended) {
        printMessage(MSG_TEXT, operation.suspendedText);
    } else {
        // elapsedSeconds / 60 gives whole minutes, truncated: 150 seconds shows as 2.
        const ProgressEntry entry = step.block->entry(operation.entry);
        printMessage(operation.progressMessage, step.number, step.targetId, progressPercent(entry.progress),
                     entry.elapsedSeconds / 60);
    }
    // Once the block is read the result is 0, whether the operation runs, is suspended or is
    // stopped.
    return 0;
}

int setBackgroundInitialization(const DriveStep& step, bool disable)
{
    // beginUpdate loads the properties that setBgiDisabled changes and endUpdate writes back. A
    // failed load prints the data message and records its status.
    int status = step.vd->beginUpdate();
    if (status != 0) {
        printMessage(MSG_VD_DATA_FAILED, step.adapter, step.number);
        return readFailed(step, status);
    }
    ignoreStatus(step.vd->setBgiDisabled(disable ? 1 : 0),
                 "the drive's properties, loaded by beginUpdate just above: the setter only writes them");
    // endUpdate's status is the drive's result. The failure message uses "Disable"/"Enable" and no
    // target id; the success message uses "Disabled"/"Enabled" and includes it.
    status = step.vd->endUpdate();
    if (status != 0)
        printMessage(MSG_VD_BGI_SET_FAILED, disable ? "Disable" : "Enable", step.number, step.adapter);
    else
        printMessage(MSG_VD_BGI_SET, disable ? "Disabled" : "Enabled", step.number, step.targetId, step.adapter);
    return status;
}

int showBackgroundInitializationSetting(const DriveStep& step)
{
    uint8_t disabled = 0;
    // A nonzero byte is shown as Disabled and 0 as Enabled.
    const int status = step.vd->isBgiDisabled(&disabled);
    if (status != 0) {
        printMessage(MSG_VD_DATA_FAILED, step.adapter, step.number);
        return readFailed(step, status);
    }
    printMessage(MSG_VD_BGI_SETTING, disabled != 0 ? "Disabled" : "Enabled", step.number, step.targetId, step.adapter);
    return 0;
}

int suspendOrResume(const DriveStep& step, bool suspend)
{
    // A controller that reports no allowed-operations word leaves the word as it is: a word
    // never read allows nothing, so suspend and resume are refused.
    uint8_t word[4] = {0, 0, 0, 0};
    int status = step.vd->getAllowedOperations(word);
    if (status != 0) {
        printAllowedOperationsUnread(step.number);
        return readFailed(step, status);
    }
    // Bytes go lowest first: word = {0, 0, 0x02, 0} gives 0x00020000, which is bit 17, so suspend
    // is allowed but resume is not.
    const uint32_t allowed = static_cast<uint32_t>(word[0]) | static_cast<uint32_t>(word[1]) << 8 |
                             static_cast<uint32_t>(word[2]) << 16 | static_cast<uint32_t>(word[3]) << 24;
    // A refused operation prints its message and returns 0, so the walk does not count it as
    // failed.
    if ((allowed & (suspend ? SUSPEND_ALLOWED : RESUME_ALLOWED)) == 0) {
        printMessage(MSG_TEXT, suspend ? "CC/BGI Suspend not allowed operation on this VD = "
                                       : "CC/BGI Resume not allowed operation on this VD = ");
        printMessage(MSG_DECIMAL, step.number);
        printMessage(MSG_NEWLINE);
        return 0;
    }
    status = suspend ? step.vd->suspendBgOperation() : step.vd->resumeBgOperation();
    // snprintf into 100 bytes holds the longer prefix, the number and the hex code, and cuts off
    // anything beyond.
    char line[100] = {};
    // On failure the status is shown in hex after "retCode"; on success a space follows the
    // number.
    if (status != 0)
        snprintf(line, sizeof line, "%s - %u retCode = 0x%X",
                 suspend ? "CC/BGI Suspend operation failed on VD" : "CC/BGI Resume operation failed on VD",
                 static_cast<unsigned>(step.number), static_cast<unsigned>(status));
    else
        snprintf(line, sizeof line, "%s - %u ",
                 suspend ? "CC/BGI Suspend operation successful on VD" : "CC/BGI Resume operation successful on VD",
                 static_cast<unsigned>(step.number));
    printMessage(MSG_TEXT, line);
    printMessage(MSG_NEWLINE);
    return status;
}

int operateOnDrive(const DriveStep& step)
{
    const unsigned short command = step.request.getCommandToken();
    // START is allowed for LDCC and LDINIT; ENABLE, DISABLE and GETSETTING only for LDBI; SUSPEND
    // and RESUME for every command except LDINIT; STOP and SHOWPROG for all three. Any other pair
    // returns -1, which the walk records as a failure.
    switch (step.request.getOperation()) {
    case TOKEN_START:
        if (command == TOKEN_LDCC)
            return startConsistencyCheck(step);
        return command == TOKEN_LDINIT ? startInitialization(step) : -1;
    case TOKEN_STOP:
        return abortOperation(step);
    case TOKEN_SHOWPROG:
        return showProgressLine(step);
    case TOKEN_ENABLE:
    case TOKEN_DISABLE:
        if (command != TOKEN_LDBI)
            return -1;
        return setBackgroundInitialization(step, step.request.getOperation() == TOKEN_DISABLE);
    case TOKEN_GETSETTING:
        return command == TOKEN_LDBI ? showBackgroundInitializationSetting(step) : -1;
    case TOKEN_SUSPEND:
    case TOKEN_RESUME:
        if (command == TOKEN_LDINIT)
            return -1;
        return suspendOrResume(step, step.request.getOperation() == TOKEN_SUSPEND);
    default:
        return -1;
    }
}

// Suspend and resume need the firmware's capability: 0 to go on, else the command's result.
int checkSuspendResume(RaidManager* manager, uint8_t adapterNumber)
{
    Adapter* adapter = nullptr;
    int status = manager->getAdapter(&adapter);
    // A 0 status with a null adapter still fails, with -1, so checkBackgroundSuspendResume is
    // reached only with an adapter.
    if (status != 0 || adapter == nullptr) {
        printMessage(MSG_TEXT, "Failed To Get Adapter.\n");
        return status != 0 ? status : -1;
    }
    return checkBackgroundSuspendResume(adapter, adapterNumber);
}

}  // namespace

int LdOperationCp::showProgress(CpController* cpController, LdOperationParsedObject* request)
{
    // A command without a row in OPERATIONS returns -1 before anything is displayed.
    const BackgroundOperation* operation = operationOf(request->getCommandToken());
    if (operation == nullptr)
        return -1;
    // The member is built from the row; the display reads into the member progress block that the
    // per-drive helpers also use.
    const VdProgressMember member = {operation->runningBit, operation->entry, operation->suspendedBit,
                                     operation->suspendedText, operation->notRunningMessage, VD_DISPLAY};
    return showVdProgress(cpController, request, &progress, member);
}

int LdOperationCp::process(CpController* cpController, ParsedObject* request)
{
    // CpDeferredStart opens the request without the model; the model is taken later with take.
    CpDeferredStart<LdOperationParsedObject> start(cpController, request, "LdOperationParsedObject");
    if (!start)
        return start.result();
    const uint8_t adapter = start.number();
    LdOperationParsedObject* own = start.request();
    const unsigned short operationWord = own->getOperation();
    // The progress display takes the model its own way, without the opening's messages.
    if (operationWord == TOKEN_PROGDSPLY)
        return showProgress(cpController, own);
    const BackgroundOperation* operation = operationOf(own->getCommandToken());
    // Both a refused model and a command without a row give -1 before any drive is counted.
    if (!start.take(CP_NEEDS_MODEL) || operation == nullptr)
        return -1;
    RaidManager* manager = start.manager();
    VdWalk walk(manager, adapter, own);
    // A nonzero count is a read failure and ends the command at once.
    if (const int unread = walk.count(VdCountLine::LD_OPERATION))
        return unread;
    // The firmware check comes before the empty-configuration check, so an adapter without the
    // capability refuses suspend or resume even when no drives are configured.
    if (operationWord == TOKEN_SUSPEND || operationWord == TOKEN_RESUME) {
        const int refused = checkSuspendResume(manager, adapter);
        if (refused != 0)
            return refused;
    }
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, static_cast<int>(adapter));
        return -1;
    }
    // A nonzero result from list ends the command before any drive is touched.
    if (const int listed = walk.list())
        return listed;
    int status = 0;
    // An entry the configuration does not hold and a drive whose operation failed stay failed:
    // the walk ends with the first such status.
    const auto absent = [&status, &walk](uint8_t, unsigned) {
        status = walk.failed(-1);
        return VdWalk::Go::ON;
    };
    const int stop = walk.forEach([&](uint8_t number, unsigned) {
        VdLookup lookup;
        // A failed lookup leaves its status in status and skips the drive; the walk goes on.
        if ((status = walk.lookUp(number, &lookup)) != 0)
            return VdWalk::Go::ON;
        // Each drive gets a new step that shares the command's progress block and the walk.
        const DriveStep step = {*own, *operation, lookup.get(), adapter, number, targetIdOf(lookup.get()), &progress,
                                &walk};
        status = walk.failed(operateOnDrive(step));
        return VdWalk::Go::ON;
    }, absent);
    // A nonzero result from forEach ends the command with that status; otherwise walk.end settles
    // the result from status.
    return stop != 0 ? stop : walk.end(status);
}

namespace {

const CpRegistration<LdOperationCp> registration;

}  // namespace
