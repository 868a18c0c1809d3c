/*
 * Two command processors over the controller's preserved cache: one lists the drives whose cache
 * is preserved, the other discards that cache for chosen drives or for all of them. Both first
 * read the preserved-cache list into a 64-bit mask indexed by target id. Both stop with a message
 * when the mask is empty, then read the model's virtual drive list. The discard runs two passes
 * over the same target ids: prepare lifts blocked access or stops the command on an unforced
 * offline drive, and only after every target has passed does discard drop each cache and delete
 * offline drives. The registration objects at the end register both processors with the factory
 * registry.
 */
#include "CpMgmt/CmdPro/Adapter/PreservedCacheCp.h"

#include <cstdio>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/PrintableText.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/OptionalRecords.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdValues.h"
#include "RaidManager/Zpr/Records/Controller/ZprPreservedCacheList.h"

namespace {

// Turns a size in blocks into the MB figure shown: 2048 blocks of 512 bytes make one MiB, so
// 4194304 blocks show as 2048MB.
const uint64_t BLOCKS_PER_MIB = 2048;
const size_t VD_NAME_SIZE = 17;

// The mask of the drives with preserved cache. A list that cannot be read is said to have failed
// and its status returned: "no preserved cache" would tell the administrator that nothing is at
// stake when nobody knows. A controller without the list keeps no preserved cache: its mask is
// empty, as the firmware itself says.
int readPreservedCacheMask(Adapter* adapter, int adapterNumber, uint64_t* mask)
{
    // The buffer is zeroed before the read, and the mask is taken from it only when the record is
    // present.
    uint8_t list[ZprPreservedCacheList::SIZE] = {};
    *mask = 0;
    bool present = false;
    const int status =
        optionalReadOutcome(OptionalRecord::PRESERVED_CACHE, adapter->getPinnedCacheVirtualDrives(list), &present);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, adapterNumber, "Get Preserved Cache List");
        return status;
    }
    // Only a present list is parsed; otherwise the mask keeps the 0 set above.
    if (present)
        *mask = ZprPreservedCacheList(list, sizeof list).mask();
    return 0;
}

// Bit t of the mask stands for target id t; ids of 64 and above cannot be held in the mask and
// read as having no preserved cache, which also keeps the shift below 64.
bool hasPreservedCache(uint64_t mask, unsigned targetId)
{
    return targetId < 64 && ((mask >> targetId) & 1u) != 0;
}

// The drive with the target id and its place in the list, or null.
VirtualDisk* findVd(ArrayList<VirtualDisk*>* vds, unsigned targetId, unsigned* position)
{
    // The first drive with the target id wins; null entries and ids that are not VdId are passed
    // over, and a null list finds nothing.
    for (unsigned char j = 0; vds != nullptr && j < vds->count(); ++j) {
        VirtualDisk* vd = vds->get(j);
        VdId* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (id != nullptr && id->getTargetId() == targetId) {
            if (position != nullptr)
                *position = j;
            return vd;
        }
    }
    return nullptr;
}

// Three facts about one drive, each false when its read fails, so an unread value never counts as
// offline, blocked or associated.
struct VdCondition {
    bool offline;
    bool blocked;
    bool associated;
};

VdCondition conditionOf(VirtualDisk* vd)
{
    uint8_t state = 0xFF;
    uint8_t access = 0;
    uint8_t association = 0;
    VdCondition c = {false, false, false};
    // Each flag is true only when its read returns 0 and the value read matches the one constant.
    c.offline = vd->getState(&state) == 0 && state == LD_STATE_OFFLINE;
    c.blocked = vd->getCurrentAccessPolicy(&access) == 0 && access == ACCESS_BLOCKED;
    c.associated = vd->getCacheAssociation(&association) == 0 && association == CACHE_ASSOCIATED;
    return c;
}

}  // namespace

// The request is not looked at: the list has nothing to choose.
int PreservedCacheListCp::process(CpController* cpController, ParsedObject* request)
{
    // CpPlainStart opens the command and takes the model and adapter; when it fails, its result is
    // the command's result.
    CpPlainStart start(cpController, request, CP_NEEDS_MODEL_ADAPTER);
    if (!start)
        return start.result();
    const int number = static_cast<int>(start.number());
    RaidManager* manager = start.manager();
    Adapter* adapter = start.adapter();
    uint64_t mask = 0;
    const int status = readPreservedCacheMask(adapter, number, &mask);
    if (status != 0)
        return status;
    // An empty mask, whether read as empty or because the controller has no list, prints one line
    // and succeeds.
    if (mask == 0) {
        printMessage(MSG_NO_PRESERVED_CACHE, number);
        return 0;
    }
    printMessage(MSG_ADAPTER_HEADER, number);
    // Without the configuration every drive would show as missing.
    ArrayList<VirtualDisk*>* vds = nullptr;
    const int read = manager->getVds(&vds);
    if (read != 0 || vds == nullptr)
        return vdListUnreadable(read);
    // An unread maximum becomes 0, so nothing is shown after the header and the command still
    // returns 0.
    uint8_t maxVds = 0;
    if (adapter->getMaxVirtualDrives(&maxVds) != 0)
        maxVds = 0;
    // Walks target ids 0 to maxVds-1 and shows only those with preserved cache; with maxVds 4 and
    // mask 0b1010, targets 1 and 3 are shown.
    for (unsigned t = 0; t < maxVds; ++t) {
        if (!hasPreservedCache(mask, t))
            continue;
        unsigned position = 0;
        VirtualDisk* vd = findVd(vds, t, &position);
        // A preserved cache whose drive is not in the configuration is reported as Missing under
        // its target id.
        if (vd == nullptr) {
            printMessage(MSG_PRESERVED_CACHE_VD_MISSING, static_cast<int>(t), "Missing");
            continue;
        }
        char name[VD_NAME_SIZE] = {};
        // A name that cannot be read becomes empty, which also drops the comma after it in the
        // text below.
        if (vd->getName(name, sizeof name) != 0)
            name[0] = '\0';
        makePrintable(name);
        uint64_t blocks = 0;
        if (vd->getSize(&blocks) != 0)
            blocks = 0;
        char text[80];
        // For name "db" and 4194304 blocks the text is "db, Size:2048MB, Offline "; without a name
        // it is "Size:2048MB, Offline ". snprintf cuts the text at 80 bytes.
        snprintf(text, sizeof text, "%s%sSize:%lldMB, Offline ", name, name[0] != '\0' ? ", " : "",
                 static_cast<long long>(blocks / BLOCKS_PER_MIB));
        // position is the drive's place in the model's list; t is its target id.
        printMessage(MSG_VD_CONSISTENCY, static_cast<int>(position), static_cast<int>(t), text);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------

int DiscardPreservedCacheCp::process(CpController* cpController, ParsedObject* request)
{
    // CpStart takes the request as LdInfoParsedObject along with the model and adapter; when it
    // fails, its result ends the command.
    CpStart<LdInfoParsedObject> start(cpController, request, "DiscardPreservedCacheParsedObject *...",
                                      CP_NEEDS_MODEL_ADAPTER);
    if (!start)
        return start.result();
    LdInfoParsedObject* own = start.request();
    unsigned count = own->getLdCount();
    RaidManager* manager = start.manager();
    Adapter* adapter = start.adapter();
    // Run carries, for prepare and discard, the manager, the adapter, the drive list filled below,
    // the mask, the all-drives flag, the force flag and the adapter number.
    Run run = {manager, adapter, nullptr, 0, false, own->getForce() != 0, static_cast<int>(start.number())};
    const int status = readPreservedCacheMask(adapter, run.adapterNumber, &run.mask);
    if (status != 0)
        return status;
    if (run.mask == 0) {
        printMessage(MSG_NO_PRESERVED_CACHE, run.adapterNumber);
        return 0;
    }
    // ALL_LDS as the first id turns the request into every target id below the controller's
    // maximum; an unread maximum makes count 0, so the passes below do nothing and 0 is returned.
    run.all = count > 0 && own->getLd(0) == ALL_LDS;
    if (run.all) {
        uint8_t maxVds = 0;
        count = adapter->getMaxVirtualDrives(&maxVds) == 0 ? maxVds : 0;
    }
    printMessage(MSG_ADAPTER_HEADER, run.adapterNumber);
    // "No drive, so its cache goes" holds only for a configuration that was read: without it a
    // blocked drive's cache would be discarded.
    const int read = manager->getVds(&run.vds);
    if (read != 0 || run.vds == nullptr)
        return vdListUnreadable(read);

    int result = 0;
    // Every target is checked before any cache is dropped; a false from prepare ends the command
    // with result. That result is 0 for the unforced offline notice. Blocked access already lifted
    // for earlier targets stays lifted.
    for (unsigned i = 0; i < count; ++i) {
        // Without ALL_LDS the i-th requested id is used; with it, the target id is i itself.
        const uint8_t targetId = run.all ? static_cast<uint8_t>(i) : own->getLd(static_cast<unsigned char>(i));
        if (!prepare(run, targetId, &result))
            return result;
    }
    // Stops at the first failing discard; caches of earlier targets are already gone by then.
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t targetId = run.all ? static_cast<uint8_t>(i) : own->getLd(static_cast<unsigned char>(i));
        result = discard(run, targetId);
        if (result != 0)
            return result;
    }
    return 0;
}

bool DiscardPreservedCacheCp::prepare(Run& run, uint8_t targetId, int* result)
{
    // A target without preserved cache, or without a drive in the configuration, passes unchanged
    // and is left to discard.
    VirtualDisk* vd = hasPreservedCache(run.mask, targetId) ? findVd(run.vds, targetId, nullptr) : nullptr;
    if (vd == nullptr)
        return true;
    const VdCondition c = conditionOf(vd);
    const int t = static_cast<int>(targetId);
    // A blocked drive still associated with a cache gets its blocked access removed. For all
    // drives the success line carries no target id; for named drives it does.
    if (c.blocked && c.associated) {
        const int status = vd->removeBlockedAccess(1);
        if (status != 0) {
            printMessage(MSG_LDPROP_SET_ERROR, "Remove Blocked access ", run.adapterNumber, t);
            *result = status;
            return false;
        }
        if (run.all)
            printMessage(MSG_ADAPTER_TEXT, run.adapterNumber, "Remove Blocked access is Success");
        else
            printMessage(MSG_LDPROP_SET_SUCCESS, "Remove Blocked access ", run.adapterNumber, t, t);
    }
    // An offline drive that is neither blocked nor associated stops the command without -force;
    // result 0 makes the notice end the command without an error status.
    if (c.offline && !run.force && !c.blocked && !c.associated) {
        printMessage(MSG_TEXT, "\n One or more virtual drives are Offline. In order to discard preserved cache use "
                               "-force option. This will discard the preserved cache & delete the offline virtual "
                               "drives.\n");
        *result = 0;
        return false;
    }
    return true;
}

int DiscardPreservedCacheCp::discard(Run& run, uint8_t targetId)
{
    const int t = static_cast<int>(targetId);
    // For all drives, targets without preserved cache are passed over silently; a named target
    // gets its own line.
    if (!hasPreservedCache(run.mask, targetId)) {
        if (!run.all)
            printMessage(MSG_NO_PRESERVED_CACHE_VD, t);
        return 0;
    }
    VirtualDisk* vd = findVd(run.vds, targetId, nullptr);
    // Conditions are read again rather than taken from prepare. A target with preserved cache but
    // no drive in the list counts as none of the three, so its cache is discarded.
    const VdCondition c = vd != nullptr ? conditionOf(vd) : VdCondition{false, false, false};
    // The cache of a drive that an SSD cache still serves, or that is blocked, stays.
    if (c.blocked || c.associated)
        return 0;
    const int status = run.adapter->discardPinnedCache(targetId);
    if (status != 0) {
        printMessage(MSG_PRESERVED_CACHE_NOT_CLEARED, t);
        return status;
    }
    printMessage(MSG_PRESERVED_CACHE_CLEARED, t);
    // Only an offline drive found in the list goes on to deletion after its cache is dropped.
    if (vd == nullptr || !c.offline)
        return 0;
    // An offline drive has no disk in the system, nor has an SSD cache: its step is skipped.
    uint8_t cache = 1;
    // cache is passed to deleteVd as read from the drive, or stays 1 if the read leaves it
    // unchanged.
    ignoreStatus(vd->isTidewellCache(&cache), LOADED_WITH_CONFIGURATION);
    const int deleted = run.manager->deleteVd(dynamic_cast<VdId*>(vd->getId()), cache, 0, nullptr);
    if (deleted != 0) {
        printMessage(MSG_TEXT, "Deletion of offline virtual drive failed. \n");
        return deleted;
    }
    return 0;
}

namespace {

const CpRegistration<PreservedCacheListCp> listRegistration;
const CpRegistration<DiscardPreservedCacheCp> discardRegistration;

}  // namespace
