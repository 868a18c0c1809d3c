// Adding logical drives: the capacity answers of the controller family, and the config-add
// buffers built from a plan. A buffer holds only the new arrays (or copies of the arrays whose
// free space the drive takes) and the one new logical-drive record; DCMD_CFG_ADD adds it to
// what the controller has. The model is not changed here: the caller refreshes its manager.
#include <cstring>

#include "ControllerMgmt/Controller.h"
#include "ControllerMgmt/LinExpLd.h"
#include "DataProvider/ControllerId.h"
#include "DataProvider/DcmdOpcodes.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/Memory.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementFactory.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/UnConfiguredVd.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/RmDataZpr.h"
#include "RaidManager/Zpr/VdDataZpr.h"
#include "RaidManager/Zpr/Records/Config/ZprConfigBuffer.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/ZprData.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdParameters.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdValues.h"

namespace {

// The sequence number given to the identifier of a logical drive made here before the controller
// holds it: the planned drive of fillLdRecord and the element of createVdElement.
const uint16_t SEQUENCE_UNKNOWN = 0xFFFF;
// The target id of an element built by createVdElement, which is not tied to any logical drive of
// the controller.
const uint8_t TARGET_ID_PLANNED = 255;

// The controller information, read into `info` (ZprControllerInfo::SIZE bytes, zeroed first)
// for the plan's add; a failed read is noted on the plan, whose processor names it.
int readControllerInfo(Controller* controller, UnConfiguredVd* plan, uint8_t* info)
{
    // Zeroed first, so any bytes the command does not write read as 0 rather than as leftover heap
    // content.
    memset(info, 0, ZprControllerInfo::SIZE);
    const int status = ZprData::sendCommand(controller, DCMD_ADP_GET_INFO, 0, info, ZprControllerInfo::SIZE);
    // The status is noted on the plan whatever it is, so a successful read notes 0 as well.
    plan->setControllerInfoStatus(status);
    return status;
}

// The record's primary level for a plan's level code: mirrors of more than two drives are 17.
int primaryLevelOf(uint8_t planLevel, uint8_t drivesPerSpan, uint8_t* primary)
{
    // Example: a RAID1 plan with 2 drives per span gives 1, and with 3 drives per span gives
    // RAID_LEVEL_MULTI_MIRROR. Any code not listed gives -1, and fillLdRecord then refuses the
    // record.
    switch (planLevel) {
    case UnConfiguredVd::LEVEL_RAID0:
        *primary = 0;
        return 0;
    case UnConfiguredVd::LEVEL_RAID1:
    case UnConfiguredVd::LEVEL_SPANNED_RAID1:
        *primary = drivesPerSpan < 3 ? 1 : ZprLdParameters::RAID_LEVEL_MULTI_MIRROR;
        return 0;
    case UnConfiguredVd::LEVEL_RAID5:
    case UnConfiguredVd::LEVEL_SPANNED_RAID5:
        *primary = 5;
        return 0;
    case UnConfiguredVd::LEVEL_RAID6:
    case UnConfiguredVd::LEVEL_SPANNED_RAID6:
        *primary = 6;
        return 0;
    default:
        return -1;
    }
}

bool isSpannedPlanLevel(uint8_t level)
{
    // Only these three levels split the requested size over the spans in putFreshSpans; the other
    // levels give the whole size to each span.
    return level == UnConfiguredVd::LEVEL_SPANNED_RAID1 || level == UnConfiguredVd::LEVEL_SPANNED_RAID5 ||
           level == UnConfiguredVd::LEVEL_SPANNED_RAID6;
}

// Fills one drive entry of an array record from the drive element.
int putDrive(ZprArrayRecord& record, uint32_t index, PhysicalDevice* pd, bool ownState)
{
    // The state defaults to online. Only free-space arrays (with `ownState` set) copy the drive's
    // own firmware state; drives of fresh arrays always go in as online.
    uint16_t deviceId = 0, sequence = 0, state = PD_STATE_ONLINE;
    // A null drive gives -1. The getters run in order and stop at the first failure, whose status
    // is returned, and the entry is then left unwritten.
    int status = pd == nullptr ? -1 : pd->getDeviceId(&deviceId);
    if (status == 0)
        status = pd->getSequenceNumber(&sequence);
    if (status == 0 && ownState)
        status = pd->getFirmwareState(&state);
    if (status != 0)
        return status;
    // A setter that refuses the entry turns into -1.
    return record.setDrive(index, deviceId, sequence, state) ? 0 : -1;
}

}  // namespace

int RmDataZpr::canCreateVdOnFreshPds(uint8_t* answer)
{
    if (answer != nullptr)
        *answer = 1;
    return 0;
}

// The disk group is not looked at: the answer is 1 for any group, including null.
int RmDataZpr::canCreateVdOnFreeSpace(DiskGroup*, uint8_t* answer)
{
    if (answer != nullptr)
        *answer = 1;
    return 0;
}

int RmDataZpr::cachePolicyFromPlan(UnConfiguredVd* plan, uint8_t* policy)
{
    // Out of memory gives -1, and the plan's controller-information status is not touched then.
    uint8_t* info = new (noThrowNew) uint8_t[ZprControllerInfo::SIZE];
    if (info == nullptr)
        return -1;
    // The default policies follow the cache memory: an information read that fails leaves it
    // unknown, and no drive is made on a guess.
    const int infoRead = readControllerInfo(controller, plan, info);
    if (infoRead != 0) {
        delete[] info;
        return infoRead;
    }
    // Cache memory is the cache-memory bit of the devices-present field. It is nonzero when the
    // controller reports cache memory, and it steers the default write and I/O choices below.
    const uint8_t memory = ZprControllerInfo(info, ZprControllerInfo::SIZE)
                               .flag(ZprControllerInfo::DEVICES_PRESENT, ZprControllerInfo::CACHE_MEMORY_BIT);
    delete[] info;
    uint8_t read = 0, write = 0, io = 0, badBattery = 0;
    // The four plan values are read in order and the first failure is returned, with `policy` left
    // untouched.
    int status = plan->getParameter28(&read);
    if (status == 0)
        status = plan->getParameter29(&write);
    if (status == 0)
        status = plan->getParameter27(&io);
    if (status == 0)
        status = plan->getParameter30(&badBattery);
    if (status != 0)
        return status;
    const uint8_t readAhead = 1u << ZprLdRecord::CACHE_READ_AHEAD;
    const uint8_t adaptive = 1u << ZprLdRecord::CACHE_ADAPTIVE_READ_AHEAD;
    const uint8_t writeBack = 1u << ZprLdRecord::CACHE_WRITE_BACK;
    const uint8_t badBatteryBit = 1u << ZprLdRecord::CACHE_WRITE_BACK_BAD_BATTERY;
    // p starts at 0, so a value without a branch leaves its bits clear. Example with memory
    // present: read 1, write 0, io 0, bad battery 0 gives read-ahead | adaptive | write-back |
    // CACHED_IO_MASK, and the bad-battery bit stays clear because write is not 3.
    uint8_t p = 0;
    if (read == 0)
        p = static_cast<uint8_t>((p | readAhead) & ~adaptive);
    else if (read == 1)
        p |= readAhead | adaptive;
    else if (read == 2)
        p = static_cast<uint8_t>(p & ~(readAhead | adaptive));
    // Write 0 means write-back only when cache memory is present. Write 3 sets write-back and the
    // bad-battery bit even without memory. Any other value leaves write-back clear.
    if (write == 0)
        p = static_cast<uint8_t>(memory ? (p | writeBack) : (p & ~writeBack));
    else if (write == 1)
        p = static_cast<uint8_t>(p & ~writeBack);
    else if (write == 3)
        p |= writeBack | badBatteryBit;
    if (io == 0)
        p = static_cast<uint8_t>(memory ? (p | ZprLdRecord::CACHE_CACHED_IO_MASK) : (p & ~ZprLdRecord::CACHE_CACHED_IO_MASK));
    else if (io == 1)
        p = static_cast<uint8_t>(p & ~ZprLdRecord::CACHE_CACHED_IO_MASK);
    // Without cache memory the bad-battery value is ignored. With memory, 0 makes the bit follow
    // write 3, 1 always sets it, and any other value keeps what the write step left.
    if (memory && badBattery == 0)
        p = static_cast<uint8_t>(write == 3 ? (p | badBatteryBit) : (p & ~badBatteryBit));
    else if (memory && badBattery == 1)
        p |= badBatteryBit;
    *policy = p;
    return 0;
}

int RmDataZpr::fillLdRecord(UnConfiguredVd* plan, ZprLdRecord& ld, uint8_t drivesPerSpan, uint8_t spanCount,
                            bool freeSpace)
{
    // `listUnread` tells a failed read of the reserved-id list from other read failures; only that
    // case is noted on the plan.
    int targetId = -1;
    bool listUnread = false;
    int status = findFreeTargetId(&targetId, &listUnread);
    if (status != 0 && listUnread)
        plan->setReservedIdsStatus(status);
    if (status != 0)
        return status;
    // Status 0 with -1 means every target id below the limit is taken or reserved.
    if (targetId < 0)
        return -1;
    // The id is set on the plan before any record field is written, so it stays set on the plan
    // even when a later step here fails.
    VdIdZpr* id = new (noThrowNew) VdIdZpr(static_cast<uint16_t>(targetId), SEQUENCE_UNKNOWN);
    if (id == nullptr)
        return -1;
    ignoreStatus(plan->setVdId(id), "the id is not null: always 0");
    uint8_t cache = 0, level = 0, primary = 0, diskCache = 0, strip = 0, encryption = 0, ssd = 0, power = 0, pi = 0;
    // This reads the controller information a second time, and its failure status is returned as
    // it is.
    status = cachePolicyFromPlan(plan, &cache);
    if (status != 0)
        return status;
    ignoreStatus(plan->getParameter31(&diskCache), "a field of the plan: always 0");
    ignoreStatus(plan->getRaidLevel(&level), "a field of the plan: always 0");
    ignoreStatus(plan->getStripSize(&strip), "a field of the plan: always 0");
    ignoreStatus(plan->getParameter56(&encryption), "a field of the plan: always 0");
    ignoreStatus(plan->getParameter57(&power), "a field of the plan: always 0");
    ignoreStatus(plan->getParameter26(&pi), "a field of the plan: always 0");
    // The SSD-caching flag is read only for fresh drives. On free space it stays 0, so the
    // power-saving and PI-type fields are always written there.
    if (!freeSpace)
        ignoreStatus(plan->getParameter58(&ssd), "a field of the plan: always 0");
    if (primaryLevelOf(level, drivesPerSpan, &primary) != 0)
        return -1;
    // The setters run in order and stop at the first refusal, giving -1. Current and default cache
    // policies both get `cache`, and only levels 5 and 6 get the parity qualifier. When `ssd` is
    // nonzero, the power-saving and PI-type fields are left unwritten.
    const bool written =
        ld.setReference(static_cast<uint8_t>(targetId), 0) && ld.setName(plan->getName()) &&
        ld.setPolicies(cache, 0, diskCache, cache) &&
        ld.setLayout(primary, primary == 5 || primary == 6 ? RAID_QUALIFIER_PARITY : 0, 0, strip,
                     drivesPerSpan,
                     spanCount) &&
        ld.setStates(LD_STATE_OPTIMAL, 0) && ld.setEncryption(encryption) && ld.setSsdCaching(ssd) &&
        (ssd != 0 || (ld.setDefaultPowerSavings(power) && ld.setPiType(pi)));
    return written ? 0 : -1;
}

int RmDataZpr::buildVdOnFreshPds(UnCfgdVdOnFreshPd* plan, uint8_t** buffer, uint32_t* size)
{
    RaidManager* manager = getRaidManager(controller);
    Adapter* adapter = nullptr;
    ArrayList<ArrayList<PhysicalDevice*>*>* spans = *plan->getSpans();
    // The build needs a manager with an adapter, at least one span and the data cache; without any
    // of these no buffer is made.
    if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr || spans == nullptr ||
        spans->count() == 0 || zprData == nullptr)
        return -1;
    const uint8_t n = spans->count();
    *buffer = ZprData::newAddBuffer(n, size);
    if (*buffer == nullptr)
        return -1;
    ZprConfigBuffer add(*buffer, static_cast<size_t>(*size));
    ZprConfigBuffer current;
    // The current configuration is read only to learn the first array reference not yet in use.
    int status = zprData->readConfig(&current, 0);
    if (status != 0)
        return status;
    // The new arrays take consecutive references: with base 3 and two spans they are 3 and 4, and
    // putFreshSpans points span k at base + k in the same way.
    const uint16_t base = ZprData::firstNewArrayRef(current);
    // Every array is sized by the smallest drive of all spans. Example: spans whose smallest
    // drives hold 1000 and 800 blocks give 800, masked with the strip mask, for each array.
    uint64_t smallest = 0;
    for (uint8_t s = 0; s < n; ++s) {
        uint64_t blocks = 0;
        status = plan->getSmallestDriveSize(spans->get(s), &blocks);
        if (status != 0)
            return status;
        if (s == 0 || blocks < smallest)
            smallest = blocks;
    }
    // Only the read's status counts here, since the bytes are discarded. A failed read, or -1 when
    // memory runs out, stops the build.
    uint8_t* info = new (noThrowNew) uint8_t[ZprControllerInfo::SIZE];
    status = info == nullptr ? -1 : readControllerInfo(controller, plan, info);
    delete[] info;
    if (status != 0)
        return status;
    const uint64_t mask = plan->getStripMask();
    for (uint8_t s = 0; s < n; ++s) {
        ArrayList<PhysicalDevice*>* drives = spans->get(s);
        ZprArrayRecord record = add.arrayRecord(s);
        // The drive count is checked against MAX_DRIVES before any entry is written.
        if (drives->count() > ZprArrayRecord::MAX_DRIVES || !record.setArrayRef(static_cast<uint16_t>(base + s)) ||
            !record.setDriveCount(drives->count()) || !record.setSizeBlocks(mask & smallest))
            return -1;
        for (uint8_t d = 0; d < drives->count(); ++d) {
            status = putDrive(record, d, drives->get(d), false);
            if (status != 0)
                return status;
        }
    }
    // The layout's drives per span is the first span's drive count.
    const uint8_t perSpan = spans->get(0)->count();
    ZprLdRecord ld = add.ldRecord(0);
    status = fillLdRecord(plan, ld, perSpan, n, false);
    if (status != 0)
        return status;
    return putFreshSpans(plan, ld, n, base, perSpan, mask & smallest);
}

int RmDataZpr::putFreshSpans(UnCfgdVdOnFreshPd* plan, ZprLdRecord& ld, uint8_t spanCount, uint16_t base,
                             uint8_t perSpan, uint64_t fullSpan)
{
    uint64_t requested = 0;
    uint8_t level = UnConfiguredVd::LEVEL_NONE;
    ignoreStatus(plan->getRequestedSize(&requested), "a field of the plan: always 0");
    ignoreStatus(plan->getRaidLevel(&level), "a field of the plan: always 0");
    uint64_t blocks = 0;
    // For a spanned plan, a request at or above the plan's maximum takes the whole array on every
    // span. Otherwise each span gets an equal share: a request of 3000 over 3 spans hands 1000 to
    // blocksPerDrive.
    if (isSpannedPlanLevel(level)) {
        uint64_t maximum = 0;
        int status = plan->getMaximumSize(&maximum);
        if (status != 0)
            return status;
        if (requested >= maximum)
            blocks = fullSpan;
        else if (ZprData::blocksPerDrive(level, requested / spanCount, perSpan, &blocks) != 0)
            return -1;
    } else if (ZprData::blocksPerDrive(level, requested, perSpan, &blocks) != 0) {
        return -1;
    }
    // Each span starts at block 0 of its new array, base + k.
    if (spanCount > ZprLdRecord::MAX_SPANS)
        return -1;
    for (uint8_t k = 0; k < spanCount; ++k)
        if (!ld.span(k).set(0, blocks, static_cast<uint16_t>(base + k)))
            return -1;
    return 0;
}

// An array whose first logical drive is optimal is rebuilt from the model, with each drive's own
// state. Any other array is copied as the controller's record of the same reference. A reference
// not in the current configuration gives -1.
int RmDataZpr::putFreeSpaceArray(ZprArrayRecord& record, Array* array, const ZprConfigBuffer& current)
{
    uint16_t ref = 0;
    int status = array->getArrayRef(&ref);
    if (status != 0)
        return status;
    ArrayList<VirtualDisk*>* vds = nullptr;
    uint8_t state = 0;
    // The array is judged by its first logical drive only; an empty or unreadable list falls
    // through to the copy.
    if (array->getVdList(&vds) == 0 && vds != nullptr && vds->count() > 0 && vds->get(0) != nullptr &&
        vds->get(0)->getState(&state) == 0 && state == LD_STATE_OPTIMAL) {
        ArrayList<PhysicalDevice*>* pds = nullptr;
        uint64_t size = 0;
        status = array->getPdList(&pds);
        if (status == 0)
            status = array->getSize(&size);
        if (status != 0)
            return status;
        if (pds->count() > ZprArrayRecord::MAX_DRIVES || !record.setArrayRef(ref) ||
            !record.setDriveCount(pds->count()) || !record.setSizeBlocks(size))
            return -1;
        for (uint8_t d = 0; d < pds->count(); ++d) {
            status = putDrive(record, d, pds->get(d), true);
            if (status != 0)
                return status;
        }
        return 0;
    }
    // A degraded array goes as the controller has it.
    for (uint32_t i = 0; i < current.arrayCount(); ++i) {
        ZprArrayRecord existing = current.arrayRecord(i);
        if (existing.isPresent() && existing.arrayRef() == ref)
            return record.copyFrom(existing) ? 0 : -1;
    }
    return -1;
}

int RmDataZpr::buildVdOnFreeSpace(UnCfgdVdOnFreeSpOnPd* plan, uint8_t** buffer, uint32_t* size)
{
    ArrayList<Array*>* arrays = nullptr;
    DiskGroup* group = plan->getDiskGroup();
    int status = group == nullptr ? -1 : group->getArrays(&arrays);
    if (status != 0)
        return status;
    // Each array becomes one span of the new drive, so more arrays than MAX_SPANS are refused.
    if (arrays == nullptr || arrays->count() == 0 || arrays->count() > ZprLdRecord::MAX_SPANS || zprData == nullptr)
        return -1;
    const uint8_t n = arrays->count();
    *buffer = ZprData::newAddBuffer(n, size);
    if (*buffer == nullptr)
        return -1;
    ZprConfigBuffer add(*buffer, static_cast<size_t>(*size));
    ZprConfigBuffer current;
    status = zprData->readConfig(&current, 0);
    if (status != 0)
        return status;
    for (uint8_t i = 0; i < n; ++i) {
        ZprArrayRecord record = add.arrayRecord(i);
        status = arrays->get(i) == nullptr ? -1 : putFreeSpaceArray(record, arrays->get(i), current);
        if (status != 0)
            return status;
    }
    // The drives per span come from the first array record as just written.
    const uint8_t perSpan = add.arrayRecord(0).driveCount();
    ZprLdRecord ld = add.ldRecord(0);
    status = fillLdRecord(plan, ld, perSpan, n, true);
    if (status != 0)
        return status;
    // The new drive starts at the extent's start block on every array.
    ArraySpaceInfo* extent = plan->getExtent();
    if (extent == nullptr)
        return -1;
    uint64_t requested = 0, blocks = 0;
    uint8_t level = UnConfiguredVd::LEVEL_NONE;
    ignoreStatus(plan->getRequestedSize(&requested), "a field of the plan: always 0");
    ignoreStatus(plan->getRaidLevel(&level), "a field of the plan: always 0");
    // The request is split equally over the arrays by integer division: 2001 blocks over 2 arrays
    // hands 1000 to blocksPerDrive, and the remainder is dropped.
    if (ZprData::blocksPerDrive(level, requested / n, perSpan, &blocks) != 0)
        return -1;
    for (uint8_t k = 0; k < n; ++k)
        if (!ld.span(k).set(extent->getStart(), blocks, add.arrayRecord(k).arrayRef()))
            return -1;
    return 0;
}

int RmDataZpr::sendAdd(uint8_t* buffer, uint32_t size, bool exposeToOs)
{
    // The buffer is freed whatever the send gives, so callers must not use it afterwards.
    int status = ZprData::sendCommand(controller, DCMD_CFG_ADD, 0, buffer, size);
    delete[] buffer;
    // The operating-system step runs only after a successful add.
    if (status != 0 || !exposeToOs)
        return status;
    return exposeNewLds();
}

int RmDataZpr::addPlannedVd(UnConfiguredVd* plan, UnCfgdVdOnFreshPd* fresh, UnCfgdVdOnFreeSpOnPd* onFreeSpace)
{
    // Both are null when the plan is not of the kind the caller's dynamic_cast asked for.
    if (fresh == nullptr && onFreeSpace == nullptr)
        return -1;
    uint8_t ssdCache = 0, valid = 0;
    // Only fresh-drive plans are read for an SSD cache; a free-space plan is always exposed to the
    // operating system.
    if (fresh != nullptr)
        ignoreStatus(plan->getParameter58(&ssdCache), "a field of the plan: always 0");
    // The size is checked before any buffer is built or any command sent.
    int status = plan->isSizeValid(&valid);
    if (status != 0)
        return status;
    if (valid == 0)
        return -1;
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    status = fresh != nullptr ? buildVdOnFreshPds(fresh, &buffer, &size)
                              : buildVdOnFreeSpace(onFreeSpace, &buffer, &size);
    // The builders hand the buffer out before filling it, so a partly filled buffer is freed here;
    // delete[] of null does nothing.
    if (status != 0) {
        delete[] buffer;
        return status;
    }
    // An SSD cache is no disk of the operating system.
    return sendAdd(buffer, size, ssdCache == 0);
}

int RmDataZpr::addVdOnFreshPds(UnConfiguredVd* plan)
{
    return addPlannedVd(plan, dynamic_cast<UnCfgdVdOnFreshPd*>(plan), nullptr);
}

int RmDataZpr::addVdOnFreeSpace(UnConfiguredVd* plan)
{
    return addPlannedVd(plan, nullptr, dynamic_cast<UnCfgdVdOnFreeSpOnPd*>(plan));
}

int RmDataZpr::addVdOnDrives(VdOnDrivesRequest* request)
{
    // Without the data cache the request is refused with -1.
    return zprData != nullptr ? zprData->addVdOnDrives(request) : -1;
}

int RmDataZpr::addVdOnSpans(VirtualDisk* model, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                            VdOnSpansRequest* request)
{
    return zprData != nullptr ? zprData->addVdOnSpans(model, spans, request) : -1;
}

int RmDataZpr::createVdElement(VirtualDisk** vd, uint8_t primaryRaidLevel, uint8_t stripExponent,
                               uint8_t currentCachePolicy, uint8_t defaultCachePolicy, uint8_t encryptionType)
{
    // When the data cannot be made the id is deleted here. Once the data exists, a failure of the
    // factory deletes only the data.
    VdIdZpr* id = new (noThrowNew) VdIdZpr(TARGET_ID_PLANNED, SEQUENCE_UNKNOWN);
    VdDataZpr* data = id == nullptr ? nullptr
                                    : new (noThrowNew) VdDataZpr(controller, id, primaryRaidLevel, stripExponent,
                                                                 currentCachePolicy, defaultCachePolicy, encryptionType, 0);
    if (data == nullptr) {
        delete id;
        return -1;
    }
    RaidElementFactory* factory = RaidElementFactory::instance();
    RaidElement* element = factory == nullptr ? nullptr : factory->create(ELEMENT_TYPE_VD, data, controller);
    if (element == nullptr) {
        delete data;
        return -1;
    }
    *vd = dynamic_cast<VirtualDisk*>(element);
    return 0;
}
