/*
 * Handles reconstruction of one named virtual drive: it starts a reconstruction that adds or
 * removes drives, shows the progress once, or runs a refreshing progress display. process opens
 * the request and sends the progress display off first. For the other actions it checks the drive
 * count and finds the drive through lookUpNamedVd, then calls showProgressOnce or start. start
 * gathers the named drives through collectDrives, which checks each added drive's sector size and
 * encryption, spins added drives up, and then asks the drive to reconstruct. The progress block is
 * a member shared by showProgressOnce, showProgress and ReconstructionItem, which reads into it
 * again at each refresh.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdReconstructCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/Config/DriveSpinUp.h"
#include "CpMgmt/CmdPro/Display/ProgressDisplay.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdValues.h"

namespace {

// Mode values passed to startReconstruction; a request with neither add nor remove passes 0 with
// an empty drive list.
const uint8_t ADD_DRIVES = 1;
const uint8_t REMOVE_DRIVES = 2;
// Sizes given to the ArrayList constructors for the gathered drives, the list of lists and a
// drive's member list.
const unsigned char DRIVE_LIST_ROOM = 4;
const unsigned char MEMBER_LIST_ROOM = 32;
// Progress counts up to FULL_PROGRESS; for example 32768 gives 32768*100/65535 = 50 percent after
// integer division.
const unsigned PERCENT = 100;
const unsigned FULL_PROGRESS = 65535;
// Elapsed time is shown in whole minutes, so 125 seconds shows as 2.
const unsigned SECONDS_PER_MINUTE = 60;

// The same running bit and entry that showProgressOnce tests directly; showProgress takes its
// not-running message and display style from here.
const VdProgressMember RECONSTRUCTION_DISPLAY = {
    LdProgressBlock::RUNNING_RECONSTRUCTION, LdProgressBlock::RECONSTRUCTION, 0, nullptr, MSG_RECON_NOT_RUNNING,
    {MSG_VD_PROGRESS_TITLE, MSG_VD_PROGRESS_COLUMNS, '*', true, ElapsedRule::ALWAYS, true, false}};

// The one drive of the display: its entry is copied at every refresh, running or not; only the
// end of the display follows the running bit.
class ReconstructionItem : public ProgressItems {
public:
    // `block` is the command's own progress block, shared with showProgress; each refresh
    // overwrites it.
    ReconstructionItem(RaidManager* manager, LdProgressBlock* block, uint8_t targetId)
        : manager(manager), block(block), targetId(targetId), shown{0, 0}
    {
    }

    size_t count() const override { return 1; }
    // Every index maps to the one record, since count is 1.
    ProgressRecord& record(size_t) override { return shown; }
    // A configuration that cannot be read again does not show the drive gone: its progress
    // read decides.
    bool present(size_t) override
    {
        uint8_t inConfig = 0;
        return manager->findTargetIdInConfig(targetId, 1, &inConfig) != 0 || inConfig != 0;
    }
    void prefix(size_t, char* out, size_t size) override { formatVdPrefix(targetId, out, size); }

    int refresh(size_t, ReadOutcome* outcome) override
    {
        // The drive is looked up again at every refresh rather than held. A failed lookup gives
        // NOT_SHOWN for that round, and a lookup that succeeds without an object returns -1.
        VdLookup lookup;
        int status = lookup.lookUp(manager, targetId);
        if (status != 0 || lookup.get() == nullptr) {
            noteVdUnread(&unread, VdUnread::LOOKUP);
            *outcome = ReadOutcome::NOT_SHOWN;
            return status != 0 ? status : -1;
        }
        // A failed read leaves the block as it stands, which is no answer: the line shows the
        // failure, which is named once the screen is left.
        status = lookup.get()->getProgress(block);
        if (status != 0) {
            noteVdUnread(&unread, VdUnread::PROGRESS);
            *outcome = ReadOutcome::UNCHANGED;
            return status;
        }
        const ProgressEntry entry = block->entry(RECONSTRUCTION_DISPLAY.entry);
        shown.progress = entry.progress;
        shown.elapsedSeconds = entry.elapsedSeconds;
        *outcome = (block->running() & RECONSTRUCTION_DISPLAY.runningBit) != 0 ? ReadOutcome::RUNNING
                                                                              : ReadOutcome::ENDED;
        return status;
    }

    // Passes the failure kinds that refresh noted in `unread`, with the drive's target id.
    void nameFailedRead(size_t, int) override { nameVdUnread(unread, targetId); }

private:
    RaidManager* manager;
    LdProgressBlock* block;
    uint8_t targetId;
    ProgressRecord shown;
    // Starts at NONE; only refresh notes failures into it.
    VdUnread unread = VdUnread::NONE;
};

// The drive the request names: 0 with it in `lookup`; -1 after message 0x32005 when the
// configuration, read, does not hold it; the read's status after message 0x30025 when the
// configuration cannot be read, or after "Failed to get VD object" when the lookup fails.
int lookUpNamedVd(RaidManager* manager, uint8_t adapterNumber, uint8_t targetId, VdLookup* lookup)
{
    // A nonzero status from configHoldsTargetId means the configuration could not be read;
    // otherwise `held` tells whether the target id is in it.
    bool held = false;
    if (const int unread = configHoldsTargetId(manager, adapterNumber, targetId, &held))
        return unread;
    if (!held)
        return -1;
    const int looked = lookup->lookUp(manager, targetId);
    if (looked != 0 || lookup->get() == nullptr) {
        printMessage(MSG_GET_FAILED, "VD object");
        return looked != 0 ? looked : -1;
    }
    return 0;
}

} // namespace

int LdReconstructCp::process(CpController* cpController, ParsedObject* request)
{
    // When the opening fails, its own result is the command's result and nothing else runs.
    CpStart<LdReconstructParsedObject> opening(cpController, request, "LdRecnPoPtr", CP_NEEDS_MODEL);
    if (!opening)
        return opening.result();
    LdReconstructParsedObject* own = opening.request();
    const uint8_t adapterNumber = opening.number();
    RaidManager* manager = opening.manager();
    // The progress display is sent off before the count is read here, because showProgress reads
    // and checks the count itself.
    if (own->getAction() == TOKEN_PROGDSPLY)
        return showProgress(own, manager, adapterNumber);
    uint8_t vdCount = 0;
    if (const int counted = readVdCount(manager, adapterNumber, &vdCount))
        return counted;
    // A count of zero is only reported here and the command goes on to the lookup, whereas
    // showProgress returns -1 on it.
    if (vdCount == 0)
        printMessage(MSG_NO_VD_CONFIGURED, static_cast<int>(adapterNumber));
    const uint8_t targetId = own->getLd();
    VdLookup lookup;
    if (const int found = lookUpNamedVd(manager, adapterNumberOf(cpController), targetId, &lookup))
        return found;
    if (own->getAction() == TOKEN_SHOWPROG)
        return showProgressOnce(lookup.get(), targetId);
    if (own->getAction() == TOKEN_START)
        return start(cpController, own, manager, lookup.get());
    // Any other action does nothing and returns 0.
    return 0;
}

int LdReconstructCp::showProgressOnce(VirtualDisk* vd, uint8_t targetId)
{
    // Reads into the member block, the same one the display uses.
    int status = vd->getProgress(&progress);
    if (status != 0) {
        printMessage(MSG_VD_PROGRESS_READ_FAILED, static_cast<int>(targetId));
        return status;
    }
    if ((progress.running() & LdProgressBlock::RUNNING_RECONSTRUCTION) == 0) {
        printMessage(MSG_RECON_NOT_RUNNING, static_cast<int>(targetId));
        return 0;
    }
    const ProgressEntry entry = progress.entry(LdProgressBlock::RECONSTRUCTION);
    printMessage(MSG_RECON_PROGRESS, static_cast<int>(targetId), static_cast<int>(targetId),
                 static_cast<int>(entry.progress * PERCENT / FULL_PROGRESS),
                 static_cast<int>(entry.elapsedSeconds / SECONDS_PER_MINUTE));
    return 0;
}

int LdReconstructCp::collectDrives(CpController* cpController, LdReconstructParsedObject* request,
                                   RaidManager* manager, VirtualDisk* vd, ArrayList<PhysicalDevice*>* drives)
{
    // A null list adds no drives, and the loop ends at once.
    ArrayList<EnclSlotId*>* named = request->getDriveList();
    const bool adding = request->getDriveAction() == TOKEN_ADD;
    for (unsigned char i = 0; named != nullptr && i < named->count(); ++i) {
        unsigned short enclosureId = named->get(i)->getEnclosureId();
        // resolveEnclosureId replaces the named enclosure id in place before the drive is looked
        // up.
        if (int status = resolveEnclosureId(cpController, &enclosureId))
            return status;
        const uint8_t slot = named->get(i)->getSlotNumber();
        PhysicalDevice* pd = nullptr;
        if (const int read = lookUpDrive(manager, request->getAdapterNumber(), enclosureId, slot, &pd))
            return read;
        // A read that succeeds without finding the drive fails the whole command, and no drive
        // gathered so far is used.
        if (pd == nullptr) {
            printMessage(MSG_OPERATION_FAILED, static_cast<int>(request->getAdapterNumber()), "LD reconstruction");
            return -1;
        }
        if (adding) {
            if (int result = checkSectorSize(manager, request, pd, enclosureId, slot))
                return result;
            uint8_t encryption = 0;
            uint16_t secured = 0;
            // A secured drive joining a drive without FDE encryption needs force. For example, an
            // encryption other than ENCRYPTION_FDE with secured 1 and force 0 is refused.
            ignoreStatus(vd->getEncryptionType(&encryption), LOADED_WITH_CONFIGURATION);
            ignoreStatus(pd->isSecured(&secured), LOADED_BY_DRIVE_LOOKUP);
            if (encryption != ENCRYPTION_FDE && secured == 1 && request->force != 1) {
                printMessage(MSG_FDE_SECURED_NEEDS_FORCE);
                return -1;
            }
        }
        // A failed add ends the command before any reconstruction starts.
        if (drives->add(pd) != 0) {
            printMessage(MSG_NO_MEMORY, "pdListPtr");
            return -1;
        }
    }
    return 0;
}

int LdReconstructCp::checkSectorSize(RaidManager* manager, LdReconstructParsedObject* request, PhysicalDevice* pd,
                                     uint16_t enclosureId, uint8_t slot)
{
    // The drive's first present member gives the sector size. Without one nothing shows that
    // the sizes match: the drive is refused. A size that cannot be read is unknown, not a
    // mismatch: the read that failed is reported.
    const int adapterNumber = static_cast<int>(request->getAdapterNumber());
    ArrayList<PhysicalDevice*> members(MEMBER_LIST_ROOM);
    uint16_t memberSize = 0;
    uint16_t newSize = 0;
    int status = manager->getVdPds(&members, request->getLd());
    if (status == 0 && members.count() > 0 && members.get(0) != nullptr)
        status = members.get(0)->getLogicalSectorSize(&memberSize);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, adapterNumber, "to get PD list");
        return status;
    }
    // The new drive is read only when a member exists, so with no member the check below refuses
    // without a read.
    if (members.count() > 0 && members.get(0) != nullptr && (status = pd->getLogicalSectorSize(&newSize)) != 0)
        return driveUnreadable(request->getAdapterNumber(), enclosureId, slot, status);
    // For example, a member size of 512 with a new drive of 4096 is refused, while 512 and 512
    // pass.
    if (members.count() == 0 || members.get(0) == nullptr || newSize != memberSize) {
        printMessage(MSG_TEXT, "Reconstruction operation failed due to sector size mismatch.");
        return -1;
    }
    return 0;
}

int LdReconstructCp::start(CpController* cpController, LdReconstructParsedObject* request, RaidManager* manager,
                           VirtualDisk* vd)
{
    ArrayList<PhysicalDevice*> drives(DRIVE_LIST_ROOM);
    const uint16_t driveAction = request->getDriveAction();
    // Drives are gathered only for add or remove; otherwise the list stays empty.
    if (driveAction == TOKEN_ADD || driveAction == TOKEN_RMV) {
        if (int result = collectDrives(cpController, request, manager, vd, &drives))
            return result;
    }
    const uint8_t mode = driveAction == TOKEN_ADD ? ADD_DRIVES : driveAction == TOKEN_RMV ? REMOVE_DRIVES : 0;
    if (mode == ADD_DRIVES) {
        // spinUpDriveLists takes a list of lists, so the one list is wrapped. Only added drives
        // are spun up, and a failing status ends the command before the start.
        ArrayList<ArrayList<PhysicalDevice*>*> driveLists(DRIVE_LIST_ROOM);
        if (driveLists.add(&drives) != 0) {
            printMessage(MSG_NO_MEMORY, "pdListListPtr");
            return -1;
        }
        if (int result = spinUpDriveLists(manager, &driveLists))
            return result;
    }
    // The status is returned as given, after the started or failed message.
    int status = vd->startReconstruction(request->getRaidLevel(), mode, &drives, 0);
    printMessage(status != 0 ? MSG_RECON_START_FAILED : MSG_RECON_STARTED);
    return status;
}

int LdReconstructCp::showProgress(LdReconstructParsedObject* request, RaidManager* manager, uint8_t adapterNumber)
{
    uint8_t vdCount = 0;
    // Read here directly rather than through readVdCount, with its own failure message.
    int status = manager->getVdCount(&vdCount);
    if (status != 0) {
        printMessage(MSG_VD_COUNT_FAILED, static_cast<int>(adapterNumber));
        return status;
    }
    // Unlike process, a count of zero ends the command at once with -1.
    if (vdCount == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, static_cast<int>(adapterNumber));
        return -1;
    }
    const uint8_t targetId = request->getLd();
    VdLookup lookup;
    if (const int found = lookUpNamedVd(manager, adapterNumber, targetId, &lookup))
        return found;
    // A progress that cannot be read is unknown, not "not running": its line, and the display
    // does not start. A reconstruction that does not run is reported, and the display starts
    // all the same.
    if (const int unread = lookup.get()->getProgress(&progress)) {
        printMessage(MSG_VD_PROGRESS_READ_FAILED, static_cast<int>(targetId));
        printMessage(MSG_NEWLINE);
        return unread;
    }
    if ((progress.running() & RECONSTRUCTION_DISPLAY.runningBit) == 0) {
        printMessage(RECONSTRUCTION_DISPLAY.notRunningMessage, static_cast<int>(targetId));
        pauseAfterNotRunningLines();
    }
    // The item shares the member block just read, so its first refresh replaces the values read
    // here.
    ReconstructionItem item(manager, &progress, targetId);
    printMessage(MSG_RECON_TITLE);
    // The display's status is the command's result.
    return runProgressDisplay(item, RECONSTRUCTION_DISPLAY.style, FirstReadClears::AT_ANY_REFRESH);
}

namespace {

// Defined at namespace scope, so it is constructed during static initialization, before main runs.
const CpRegistration<LdReconstructCp> registration;

} // namespace
