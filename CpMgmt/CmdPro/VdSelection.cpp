/*
 * Turns a logical-drive request into a series of target ids and resolves each one to a virtual
 * drive. Free helpers read the drive count and the sorted drive list, and check whether the
 * configuration holds a target id; each prints its own line when it fails. VdWalk ties them
 * together: a processor calls count, then list, then forEach. forEach takes target ids from the
 * sorted list when every drive is selected, and otherwise from the request's entries, checking
 * each entry against the configuration. VdLookup holds one looked-up drive and deletes it only
 * when it is not in the model's list. VdWalk's failed and end keep the first per-drive failure, so
 * the walk's result reports it.
 */
#include "CpMgmt/CmdPro/VdSelection.h"

#include "CpMgmt/CmdPro/ReadFailure.h"
#include "Output/VoMessage.h"
#include "Output/VtMessages.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/Memory.h"
#include "Parser/ParsedObject.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"

// Only the first entry is checked, so a list such as ALL_LDS followed by 3 still selects every
// drive.
bool selectsAllVds(const LdParsedObject* request)
{
    return request != nullptr && request->getLdCount() > 0 && request->getLd(0) == ALL_LDS;
}

int readVdCount(RaidManager* manager, uint8_t adapterNumber, uint8_t* count)
{
    // A missing manager counts as a failed read with status -1, so the count line is still
    // printed.
    const int status = manager != nullptr ? manager->getVdCount(count) : -1;
    if (status != 0) {
        printMessage(MSG_VD_COUNT_FAILED, static_cast<int>(adapterNumber));
        return status;
    }
    return 0;
}

int sortedVds(RaidManager* manager, ArrayList<VirtualDisk*>** vds)
{
    ArrayList<VirtualDisk*>* list = nullptr;
    const int status = manager != nullptr ? manager->getVds(&list) : -1;
    // A zero status that comes back with no list is also treated as an unreadable configuration
    // rather than an empty one.
    if (status != 0 || list == nullptr)
        return vdListUnreadable(status);
    // If sorting fails, the list is kept and walked in the model's order.
    ignoreStatus(manager->sortVdsByTargetId(list), "an unsorted list still holds every drive");
    *vds = list;
    return 0;
}

uint8_t targetIdOf(VirtualDisk* vd)
{
    // A null drive, or one whose id is not a VdId, gives VdId::TARGET_ID_UNKNOWN.
    VdId* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id != nullptr ? id->getTargetId() : VdId::TARGET_ID_UNKNOWN;
}

VirtualDisk* findVdByTargetId(ArrayList<VirtualDisk*>* vds, uint8_t targetId)
{
    // Linear scan that returns the first match and skips null slots.
    for (unsigned char i = 0; vds != nullptr && i < vds->count(); ++i)
        if (vds->get(i) != nullptr && targetIdOf(vds->get(i)) == targetId)
            return vds->get(i);
    return nullptr;
}

int VdLookup::lookUp(RaidManager* manager, uint8_t targetId)
{
    // Any drive held from an earlier lookup is released first, so one VdLookup can be reused.
    release();
    if (manager == nullptr)
        return -1;
    VdIdZpr id(targetId, VdIdZpr::SEQUENCE_UNKNOWN);
    VirtualDisk* found = nullptr;
    const int status = manager->getVd(&id, &found);
    ArrayList<VirtualDisk*>* snapshot = nullptr;
    bool inSnapshot = false;
    // The found drive is compared against the model's current list. A drive found there belongs to
    // the model; any other drive was made for this lookup and is owned here. This includes the
    // case where getVds fails.
    if (found != nullptr && manager->getVds(&snapshot) == 0) {
        for (unsigned char i = 0; snapshot != nullptr && i < snapshot->count(); ++i)
            inSnapshot = inSnapshot || snapshot->get(i) == found;
    }
    if (status != 0 || found == nullptr) {
        // On a failed lookup, a drive the call still returned is freed here unless the model holds
        // it.
        if (found != nullptr && !inSnapshot)
            delete found;
        return status;
    }
    vd = found;
    owned = !inSnapshot;
    return 0;
}

void VdLookup::release()
{
    // Only a drive made for this lookup is deleted; a model drive is only forgotten.
    if (owned)
        delete vd;
    vd = nullptr;
    owned = false;
}

int configHoldsTargetId(RaidManager* manager, uint8_t adapterNumber, uint8_t targetId, bool* holds)
{
    *holds = false;
    uint8_t inConfig = 0;
    const int status = manager != nullptr ? manager->findTargetIdInConfig(targetId, 0, &inConfig) : -1;
    // A failed configuration read returns nonzero with holds still false, so callers can tell an
    // unknown drive from an absent one.
    if (status != 0)
        return vdListUnreadable(status);
    *holds = inConfig != 0;
    if (!*holds)
        printMessage(MSG_VD_NOT_FOUND, static_cast<int>(adapterNumber), static_cast<int>(targetId));
    return 0;
}

int walkTargetId(const LdParsedObject* request, ArrayList<VirtualDisk*>* vds, bool all, unsigned i,
                 RaidManager* manager, uint8_t adapterNumber, uint8_t* targetId, bool* held)
{
    // With every drive selected, the id comes from the sorted list by position and is treated as
    // held; an index past the list gives TARGET_ID_UNKNOWN.
    if (all) {
        *held = true;
        *targetId = targetIdOf(vds != nullptr && i < vds->count() ? vds->get(static_cast<unsigned char>(i)) : nullptr);
        return 0;
    }
    *targetId = request->getLd(static_cast<unsigned char>(i));
    return configHoldsTargetId(manager, adapterNumber, *targetId, held);
}

VdWalk::VdWalk(RaidManager* manager, uint8_t adapterNumber, const LdParsedObject* request)
    : manager(manager), adapterNumber(adapterNumber), request(request), targetIds(nullptr),
      allDrives(selectsAllVds(request)), counted(0), sorted(nullptr)
{
}

VdWalk::VdWalk(RaidManager* manager, uint8_t adapterNumber, const ArrayList<unsigned char>* targetIds, bool all)
    : manager(manager), adapterNumber(adapterNumber), request(nullptr), targetIds(targetIds), allDrives(all),
      counted(0), sorted(nullptr)
{
}

int VdWalk::count(VdCountLine line)
{
    if (line == VdCountLine::VD_COUNT)
        return readVdCount(manager, adapterNumber, &counted);
    // The operation-line variants read the count directly and print the operation line, naming
    // "LD" or "VD count", instead of the count line.
    const int status = manager != nullptr ? manager->getVdCount(&counted) : -1;
    if (status != 0)
        printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber),
                     line == VdCountLine::LD_OPERATION ? "LD" : "VD count");
    return status;
}

int VdWalk::list()
{
    return sortedVds(manager, &sorted);
}

unsigned VdWalk::steps() const
{
    if (!allDrives) {
        if (targetIds != nullptr)
            return targetIds->count();
        return request != nullptr ? request->getLdCount() : 0;
    }
    const unsigned listed = sorted != nullptr ? sorted->count() : 0;
    // Takes the smaller of the counted and listed drives: a count of 4 with a list of 3 gives 3
    // steps.
    return counted < listed ? counted : listed;
}

uint8_t VdWalk::entry(unsigned i) const
{
    const unsigned char index = static_cast<unsigned char>(i);
    // An index past the target-id list gives ALL_LDS.
    if (targetIds != nullptr)
        return i < targetIds->count() ? targetIds->get(index) : ALL_LDS;
    return request != nullptr ? request->getLd(index) : ALL_LDS;
}

int VdWalk::forEach(const Step& drive, const Step& absent)
{
    const unsigned n = steps();
    for (unsigned i = 0; i < n; ++i) {
        uint8_t targetId = 0;
        bool held = true;
        if (allDrives) {
            targetId = targetIdOf(sorted != nullptr && i < sorted->count() ? sorted->get(static_cast<unsigned char>(i))
                                                                            : nullptr);
        } else {
            targetId = entry(i);
            // Without the configuration no drive after this one can be told either.
            if (const int unread = configHoldsTargetId(manager, adapterNumber, targetId, &held))
                return unread;
        }
        // With no absent step, an entry the configuration lacks is skipped after
        // configHoldsTargetId's line. A step answering Go::END ends the walk with 0.
        const Step& step = held ? drive : absent;
        if (step && step(targetId, i) == Go::END)
            return 0;
    }
    return 0;
}

int VdWalk::lookUp(uint8_t targetId, VdLookup* lookup)
{
    int status = lookup->lookUp(manager, targetId);
    if (status == 0 && lookup->get() != nullptr)
        return 0;
    printMessage(MSG_GET_FAILED, "VD object");
    // A lookup that reports success without a drive is noted as -1.
    return failed(status != 0 ? status : -1);
}

int VdWalk::failed(int status)
{
    // Only the first noted failure is kept.
    return failure.note(status);
}

int VdWalk::end(int result) const
{
    return failure.end(result);
}
