// The direct adds of a logical drive (from values, not from a plan), the target-id lookups they
// use, and the pieces of a config-add buffer shared with the builders of planned drives.
#include <cstdio>
#include <cstring>

#include "DataProvider/DcmdOpcodes.h"
#include "PavUtil/Memory.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/UnConfiguredVd.h"
#include "RaidManager/VdAddRequests.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/ZprData.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdValues.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdIdList.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdParameters.h"

namespace {

// Mailbox byte 0 of the logical-drive query that lists the target ids the controller reserves.
const uint32_t RESERVED_IDS_QUERY = 1;
// The message spanBlocks writes to standard output before it refuses a partial size at a level
// that is not in isSpanLevel's list.
const char* const NOT_A_SPAN_LEVEL = "\nRaid level not of span type\n";

// All ones above the strip: a block count ANDed with it is a whole number of strips.
uint64_t stripMask(uint8_t exponent)
{
    // A 64-bit shift by 64 or more is undefined, so such exponents give a mask of 0 instead. With
    // exponent 7 the low seven bits are cleared, so 1000 blocks become 896, which is seven strips
    // of 128.
    return exponent >= 64 ? 0 : ~uint64_t(0) << exponent;
}

// The record's level and qualifier for a level of a request or an existing drive: a mirror of
// more than two drives per span is level 17.
bool putLevel(ZprLdRecord& ld, uint8_t level, uint8_t drivesPerSpan, uint8_t stripExponent, uint8_t spans)
{
    // A level-1 request on three or more drives per span is recorded as the multi-mirror level.
    // Two drives stay level 1.
    const uint8_t primary =
        level == 1 && drivesPerSpan > 2 ? ZprLdParameters::RAID_LEVEL_MULTI_MIRROR : level;
    // Only levels 5 and 6 carry the parity qualifier. Every other level, the multi-mirror one
    // included, gets 0.
    const uint8_t qualifier = primary == 5 || primary == 6 ? RAID_QUALIFIER_PARITY : 0;
    // True only when the record accepted the layout. Callers chain it with the other setters and
    // turn false into -1.
    return ld.setLayout(primary, qualifier, 0, stripExponent, drivesPerSpan, spans);
}

// What a direct add reads of a drive.
struct DriveFacts {
    uint16_t deviceId = 0;
    uint16_t sequence = 0;
    uint16_t state = 0;
    // The drive's usable size in blocks. For a new array the smallest of these becomes the array
    // size.
    uint64_t coercedBlocks = 0;
};

// Asks the controller every time; the failures remembered by failedDriveInfo are not consulted. On
// a failed read `facts` is left untouched and the command's status is returned.
int readDriveFacts(Controller* controller, uint16_t deviceId, DriveFacts* facts)
{
    uint8_t info[ZprDriveInfo::SIZE] = {};
    int status = ZprData::sendCommand(controller, DCMD_PD_GET_INFO, deviceId, info, sizeof info);
    if (status != 0)
        return status;
    const ZprDriveInfo drive(info, sizeof info);
    facts->deviceId = deviceId;
    facts->sequence = drive.sequenceNumber();
    facts->state = drive.firmwareState();
    facts->coercedBlocks = drive.coercedSize();
    return 0;
}

// The levels a partial size can be shared out over spans for: mirror, multi-mirror, parity and
// double parity, single or spanned. Level 0 and any other level are not among them.
bool isSpanLevel(uint8_t level)
{
    switch (level) {
    case UnConfiguredVd::LEVEL_RAID1:
    case ZprLdParameters::RAID_LEVEL_MULTI_MIRROR:
    case UnConfiguredVd::LEVEL_SPANNED_RAID1:
    case UnConfiguredVd::LEVEL_RAID5:
    case UnConfiguredVd::LEVEL_SPANNED_RAID5:
    case UnConfiguredVd::LEVEL_RAID6:
    case UnConfiguredVd::LEVEL_SPANNED_RAID6:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Sized by ZprConfigBuffer::sizeFor for `arrays` array records, one logical-drive record and no
// spares. The records start zeroed, so any field left unset reads as 0. When allocation fails,
// *size still holds the computed size.
uint8_t* ZprData::newAddBuffer(uint8_t arrays, uint32_t* size)
{
    *size = static_cast<uint32_t>(ZprConfigBuffer::sizeFor(arrays, 1, 0));
    uint8_t* bytes = new (noThrowNew) uint8_t[*size];
    if (bytes == nullptr)
        return nullptr;
    memset(bytes, 0, *size);
    ZprConfigHeader header = ZprConfigBuffer(bytes, static_cast<size_t>(*size)).header();
    header.setTotalSize(*size);
    header.setArrays(arrays, ZprArrayRecord::SIZE);
    header.setLds(1, ZprLdRecord::SIZE);
    header.setSpares(0, ZprSpareRecord::SIZE);
    return bytes;
}

// Starts at the array count and raises it past the highest reference of any present record.
// Example: two present records with references 0 and 3 give 4, not 2. Records that are not present
// are ignored.
uint16_t ZprData::firstNewArrayRef(const ZprConfigBuffer& config)
{
    uint32_t next = config.arrayCount();
    for (uint32_t i = 0; i < config.arrayCount(); ++i) {
        ZprArrayRecord record = config.arrayRecord(i);
        if (record.isPresent() && record.arrayRef() + 1u > next)
            next = record.arrayRef() + 1u;
    }
    return static_cast<uint16_t>(next);
}

// The usable blocks are divided over the data drives of one span. Level 0 on 4 drives turns 4000
// blocks into 1000. Level 1 doubles first, so 1000 blocks on 2 drives give 1000. Level 5 on 4
// drives divides 3000 by 3, and level 6 on 4 drives divides by 2.
int ZprData::blocksPerDrive(uint8_t level, uint64_t blocks, uint8_t drives, uint64_t* perDrive)
{
    uint64_t divisor = 0;
    switch (level) {
    case UnConfiguredVd::LEVEL_RAID0:
        divisor = drives;
        break;
    case UnConfiguredVd::LEVEL_RAID1:
    case UnConfiguredVd::LEVEL_SPANNED_RAID1:
        blocks *= 2;
        divisor = drives;
        break;
    case UnConfiguredVd::LEVEL_RAID5:
    case UnConfiguredVd::LEVEL_SPANNED_RAID5:
        // One drive at level 5, or at most two at level 6, leaves a divisor of 0. That case is
        // refused below instead of being divided by.
        divisor = drives > 1 ? drives - 1u : 0;
        break;
    case UnConfiguredVd::LEVEL_RAID6:
    case UnConfiguredVd::LEVEL_SPANNED_RAID6:
        divisor = drives > 2 ? drives - 2u : 0;
        break;
    default:
        return -1;
    }
    // This also catches level 0 or 1 with zero drives.
    if (divisor == 0)
        return -1;
    *perDrive = blocks / divisor;
    return 0;
}

// Each request field maps to bits of the record's cache byte; values other than those named add
// nothing. Example: write 0, read 1, input/output 1 and bad battery 0 give write-back, read-ahead
// and adaptive read-ahead only.
uint8_t ZprData::cachePolicyFromRequest(const VdOnDrivesRequest& request)
{
    uint8_t policy = 0;
    if (request.writePolicy == 0)
        policy |= 1u << ZprLdRecord::CACHE_WRITE_BACK;
    if (request.readPolicy == 0)
        policy |= 1u << ZprLdRecord::CACHE_READ_AHEAD;
    else if (request.readPolicy == 1)
        policy |= (1u << ZprLdRecord::CACHE_READ_AHEAD) | (1u << ZprLdRecord::CACHE_ADAPTIVE_READ_AHEAD);
    if (request.ioPolicy == 0)
        policy |= ZprLdRecord::CACHE_CACHED_IO_MASK;
    if (request.badBatteryPolicy == 1)
        policy |= 1u << ZprLdRecord::CACHE_WRITE_BACK_BAD_BATTERY;
    return policy;
}

int ZprData::findTargetIdInConfig(uint8_t targetId, uint8_t* inConfig)
{
    if (inConfig == nullptr)
        return -1;
    ZprConfigBuffer buffer;
    // With reread 0 the cached buffer is reused, so the repeated calls from findFreeTargetId send
    // no command once a configuration is cached.
    const int status = readConfig(&buffer, 0);
    if (status != 0)
        return status;
    *inConfig = 0;
    // The loop does not stop at a match; any matching record leaves 1.
    for (uint32_t i = 0; i < buffer.ldCount(); ++i)
        if (buffer.ldRecord(i).targetId() == targetId)
            *inConfig = 1;
    return 0;
}

int ZprData::isTargetIdReserved(uint8_t targetId, uint8_t* reserved)
{
    uint8_t info[ZprControllerInfo::SIZE] = {};
    if (reserved == nullptr)
        return -1;
    int status = send(DCMD_ADP_GET_INFO, 0, info, sizeof info);
    if (status != 0)
        return status;
    // With snapshot support off, no id is reserved and the reserved-id list is not read.
    if (!ZprControllerInfo(info, sizeof info).flag(ZprControllerInfo::STORAGE_FEATURES, ZprControllerInfo::SNAPSHOT_BIT)) {
        *reserved = 0;
        return 0;
    }
    uint8_t* block = nullptr;
    uint32_t size = 0;
    status = readLdIdList(DCMD_LD_LIST_QUERY, RESERVED_IDS_QUERY, &block, &size);
    // A successful read that hands out no block (a length of 0) is answered with -1. The id is
    // then reported neither free nor reserved.
    if (status != 0 || block == nullptr)
        return status != 0 ? status : -1;
    *reserved = ZprLdIdList(block, size).holds(targetId) ? 1 : 0;
    delete[] block;
    return 0;
}

int ZprData::findFreeTargetId(int* targetId)
{
    uint8_t info[ZprControllerInfo::SIZE] = {};
    // Needs a configuration cached by an earlier read; it is not read here. Both builders read it
    // first.
    if (targetId == nullptr || config.bytes == nullptr)
        return -1;
    int status = send(DCMD_ADP_GET_INFO, 0, info, sizeof info);
    if (status != 0)
        return status;
    const uint8_t limit = ZprControllerInfo(info, sizeof info).maxVirtualDrives();
    // Ids are tried in rising order and the first free one wins. Example: limit 64, ids 0 and 1 on
    // logical drives and id 2 reserved give 3.
    for (int id = 0; id < limit; ++id) {
        const uint8_t candidate = static_cast<uint8_t>(id);
        uint8_t inConfig = 0;
        uint8_t reserved = 0;
        if ((status = findTargetIdInConfig(candidate, &inConfig)) != 0)
            return status;
        // The reserved-id check runs only for an id that no logical drive has, so a taken id costs
        // no further controller command.
        if (inConfig == 0 && (status = isTargetIdReserved(candidate, &reserved)) != 0)
            return status;
        if (inConfig == 0 && reserved == 0) {
            *targetId = id;
            return 0;
        }
    }
    *targetId = -1;
    // Returns 0 even when every id is taken; only the -1 in targetId marks that case, and both
    // builders turn it into -1.
    return 0;
}

bool ZprData::startAdd(uint8_t arrays)
{
    // A previous pending buffer is freed first, so at most one add buffer is held.
    freeBlock(addBuffer);
    uint32_t size = 0;
    addBuffer.bytes = newAddBuffer(arrays, &size);
    // On failure the size is set to 0 too, so pendingAdd then reports null with size 0.
    addBuffer.size = addBuffer.bytes != nullptr ? size : 0;
    return addBuffer.bytes != nullptr;
}

const uint8_t* ZprData::pendingAdd(uint32_t* size) const
{
    if (size != nullptr)
        *size = addBuffer.size;
    return addBuffer.bytes;
}

int ZprData::sendPendingAdd(int built)
{
    // A failed build's status is returned and nothing is sent. The buffer is freed in both cases,
    // so nothing is pending after a direct add.
    const int status = built != 0 ? built : send(DCMD_CFG_ADD, 0, addBuffer.bytes, addBuffer.size);
    freeBlock(addBuffer);
    return status;
}

int ZprData::addVdOnDrives(VdOnDrivesRequest* request)
{
    return sendPendingAdd(buildVdOnDrives(request));
}

int ZprData::addVdOnSpans(VirtualDisk* model, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                          VdOnSpansRequest* request)
{
    return sendPendingAdd(buildVdOnSpans(model, spans, request));
}

// Fills logical-drive record 0 of the pending buffer with one span over array `ref`. Only the
// unspanned levels 0, 1, 5 and 6 are accepted; the spanned codes and any other level give -1.
int ZprData::putDrivesLd(const VdOnDrivesRequest& request, uint8_t targetId, uint8_t drives, uint16_t ref)
{
    uint64_t blocks = 0;
    const uint8_t level = request.raidLevel;
    const bool known = level == UnConfiguredVd::LEVEL_RAID0 || level == UnConfiguredVd::LEVEL_RAID1 ||
                       level == UnConfiguredVd::LEVEL_RAID5 || level == UnConfiguredVd::LEVEL_RAID6;
    if (!known || blocksPerDrive(level, request.sizeBlocks, drives, &blocks) != 0)
        return -1;
    ZprLdRecord ld = ZprConfigBuffer(addBuffer.bytes, addBuffer.size).ldRecord(0);
    const uint8_t cache = cachePolicyFromRequest(request);
    // The && chain stops at the first refused value. The span starts at the request's start block,
    // and its length is the per-drive count cut to whole strips. Example: level 5 on 3 drives
    // asking 2000 blocks gives 1000, cut to 896 with exponent 7. The default and current cache
    // policies both take the request's byte.
    const bool written = putLevel(ld, level, drives, request.stripExponent, 1) && ld.setReference(targetId, 0) && ld.setPolicies(cache, 0, 0, cache) &&
                         ld.setStates(ZprLdParameters::STATE_OPTIMAL, 0) && ld.setEncryption(request.encryptionType) &&
                         ld.setSsdCaching(request.ssdCaching) && ld.setPiType(static_cast<uint8_t>(request.piType)) &&
                         ld.span(0).set(request.startBlock, blocks & stripMask(request.stripExponent), ref);
    return written ? 0 : -1;
}

int ZprData::buildVdOnDrives(VdOnDrivesRequest* request)
{
    // The drive count is capped at MAX_DRIVES because the facts below are kept in an array of that
    // size.
    if (request == nullptr || request->drives == nullptr || request->drives->count() == 0 ||
        request->drives->count() > ZprArrayRecord::MAX_DRIVES)
        return -1;
    ZprPdList drives;
    ZprConfigBuffer current;
    // The drive list and configuration must be cached first. findDeviceId and findArrayOfDrive
    // look only at the cached data, and findFreeTargetId refuses without a cached configuration.
    int status = getPdList(&drives);
    if (status == 0)
        status = readConfig(&current, 0);
    if (status != 0)
        return status;
    int targetId = -1;
    if ((status = findFreeTargetId(&targetId)) != 0)
        return status;
    if (targetId < 0)
        return -1;
    const uint8_t n = request->drives->count();
    DriveFacts facts[ZprArrayRecord::MAX_DRIVES];
    bool member = false;
    for (uint8_t i = 0; i < n; ++i) {
        EnclSlotId* address = request->drives->get(i);
        // A missing address, or a disk that is not in the cached drive list, stops the build with
        // -1 before any buffer is made.
        const int deviceId = address == nullptr ? -1 : findDeviceId(address->getEnclosureId(), address->getSlotNumber());
        if (deviceId < 0)
            return -1;
        // Once one drive is found in an array, later drives are not checked, so arrayIndex keeps
        // that first drive's array.
        if (!member)
            member = findArrayOfDrive(address->getEnclosureId(), address->getSlotNumber()) == 1;
        status = readDriveFacts(controller, static_cast<uint16_t>(deviceId), &facts[i]);
        if (status != 0)
            return status;
    }
    if (!startAdd(1))
        return -1;
    ZprArrayRecord record = ZprConfigBuffer(addBuffer.bytes, addBuffer.size).arrayRecord(0);
    // A drive of an existing array: the logical drive goes on that array, as the controller
    // has it. The array is named by its reference, which a delete may have set apart from its
    // position.
    const ZprArrayRecord existing = member ? current.arrayRecord(arrayIndex) : ZprArrayRecord();
    const uint16_t ref = member ? existing.arrayRef() : firstNewArrayRef(current);
    // A new array takes the smallest coerced size among its drives: 1000, 900 and 950 blocks give
    // 900. An existing array keeps its own size, and the loop below is skipped.
    uint64_t size = member ? existing.sizeBlocks() : facts[0].coercedBlocks;
    for (uint8_t i = 0; i < n && !member; ++i)
        if (facts[i].coercedBlocks < size)
            size = facts[i].coercedBlocks;
    // Drives of an existing array keep the state the controller reported. Drives of a new array
    // are set online.
    bool written = record.setArrayRef(ref) && record.setDriveCount(n) && record.setSizeBlocks(size);
    for (uint8_t i = 0; i < n && written; ++i)
        written = record.setDrive(i, facts[i].deviceId, facts[i].sequence,
                                  member ? facts[i].state : PD_STATE_ONLINE);
    // The partly written buffer stays pending until sendPendingAdd or the next startAdd frees it.
    if (!written)
        return -1;
    status = putDrivesLd(*request, static_cast<uint8_t>(targetId), n, ref);
    if (status != 0)
        return status;
    // The new identifier is made before the old one is deleted, so a failed allocation leaves
    // request->vdId as it was.
    VdIdZpr* id = new (noThrowNew) VdIdZpr(static_cast<uint16_t>(targetId), VdIdZpr::SEQUENCE_UNKNOWN);
    if (id == nullptr)
        return -1;
    delete request->vdId;
    request->vdId = id;
    return 0;
}

namespace {

// What a direct add over spans reads of its drives: each drive's identity, and the smallest
// coerced size over all of them.
int readSpanDrives(ArrayList<ArrayList<PhysicalDevice*>*>* spans, uint64_t* smallest)
{
    // Makes the first drive's size the starting minimum, whatever its value.
    bool first = true;
    for (uint8_t s = 0; s < spans->count(); ++s) {
        ArrayList<PhysicalDevice*>* drives = spans->get(s);
        // Each span must hold 1 to MAX_DRIVES drives. Earlier spans' sizes may already be in
        // *smallest when this returns -1.
        if (drives == nullptr || drives->count() == 0 || drives->count() > ZprArrayRecord::MAX_DRIVES)
            return -1;
        for (uint8_t d = 0; d < drives->count(); ++d) {
            uint64_t blocks = 0;
            // A null drive counts as -1; otherwise the drive's own status is passed on.
            int status = drives->get(d) == nullptr ? -1 : drives->get(d)->getCoercedSize(&blocks);
            if (status != 0)
                return status;
            if (first || blocks < *smallest)
                *smallest = blocks;
            first = false;
        }
    }
    return 0;
}

// Sets the reference, drive count and size, then each drive's device id and sequence number, all
// online. It stops at the first getter or setter that fails.
int putSpanArray(ZprArrayRecord record, ArrayList<PhysicalDevice*>* drives, uint16_t ref, uint64_t size)
{
    if (!record.setArrayRef(ref) || !record.setDriveCount(drives->count()) || !record.setSizeBlocks(size))
        return -1;
    for (uint8_t d = 0; d < drives->count(); ++d) {
        uint16_t deviceId = 0, sequence = 0;
        int status = drives->get(d)->getDeviceId(&deviceId);
        if (status == 0)
            status = drives->get(d)->getSequenceNumber(&sequence);
        if (status != 0)
            return status;
        if (!record.setDrive(d, deviceId, sequence, PD_STATE_ONLINE))
            return -1;
    }
    return 0;
}

// The settings of the logical drive copied from the existing one.
struct CopiedSettings {
    uint8_t level = 0;
    uint8_t strip = 0;
    uint8_t encryption = 0;
    uint8_t defaultCache = 0;
    uint8_t currentCache = 0;
};

// Stops at the first getter that fails and returns its status. The settings read before it stay
// filled.
int copySettings(VirtualDisk* model, CopiedSettings* settings)
{
    int status = model->getPrimaryRaidLevel(&settings->level);
    if (status == 0)
        status = model->getStripSize(&settings->strip);
    if (status == 0)
        status = model->getEncryptionType(&settings->encryption);
    if (status == 0)
        status = model->getDefaultCachePolicy(&settings->defaultCache);
    if (status == 0)
        status = model->getCurrentCachePolicy(&settings->currentCache);
    return status;
}

// Blocks of each span: the whole of it unless a size below the maximum is asked for, which is
// shared out over the spans and their data drives.
int spanBlocks(const VdOnSpansRequest& request, uint8_t level, uint8_t spanCount, uint8_t drivesPerSpan,
               uint64_t whole, uint64_t* blocks)
{
    *blocks = whole;
    // A requested size of 0, or one at or above the maximum, gives every span the whole array
    // size, whatever the level.
    if (request.requestedBlocks == 0 || request.requestedBlocks >= request.maximumBlocks)
        return 0;
    if (!isSpanLevel(level)) {
        std::fputs(NOT_A_SPAN_LEVEL, stdout);
        std::fflush(stdout);
        return -1;
    }
    // blocksPerDrive does not know the multi-mirror level, so that level is divided as level 1.
    const uint8_t code = level == ZprLdParameters::RAID_LEVEL_MULTI_MIRROR ? UnConfiguredVd::LEVEL_RAID1 : level;
    // The requested size is split evenly over the spans first. Example: level 5, 6000 blocks, 2
    // spans of 4 drives gives 3000 per span over 3 data drives, so 1000 per drive. This value is
    // not cut to whole strips.
    return ZprData::blocksPerDrive(code, request.requestedBlocks / spanCount, drivesPerSpan, blocks);
}

}  // namespace

int ZprData::buildVdOnSpans(VirtualDisk* model, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                            VdOnSpansRequest* request)
{
    if (model == nullptr || request == nullptr || spans == nullptr || spans->count() == 0 ||
        spans->count() > ZprLdRecord::MAX_SPANS)
        return -1;
    // The model's identifier must be a VdIdZpr. It takes the new target id only when the whole
    // build succeeds.
    VdIdZpr* id = dynamic_cast<VdIdZpr*>(model->getId());
    CopiedSettings settings;
    uint64_t smallest = 0;
    ZprConfigBuffer current;
    int status = id == nullptr ? -1 : copySettings(model, &settings);
    if (status == 0)
        status = readSpanDrives(spans, &smallest);
    if (status == 0)
        status = readConfig(&current, 0);
    if (status != 0)
        return status;
    int targetId = -1;
    if ((status = findFreeTargetId(&targetId)) != 0)
        return status;
    if (targetId < 0)
        return -1;
    const uint8_t n = spans->count();
    // The first span's drive count serves as the drives per span both for the layout and for the
    // partial-size split.
    const uint8_t perSpan = spans->get(0)->count();
    uint8_t level = settings.level;
    // A level-1 model with any span of more than two drives becomes the multi-mirror level. The
    // loop ends once the level changes.
    for (uint8_t s = 0; s < n && level == UnConfiguredVd::LEVEL_RAID1; ++s)
        if (spans->get(s)->count() > 2)
            level = ZprLdParameters::RAID_LEVEL_MULTI_MIRROR;
    // Every new array holds whole strips of the smallest drive, and no span reaches past it.
    const uint64_t arraySize = smallest & stripMask(settings.strip);
    uint64_t blocks = 0;
    status = spanBlocks(*request, level, n, perSpan, arraySize, &blocks);
    // A refused partial size returns its own status. Only a failed allocation gives -1 here.
    if (status != 0 || !startAdd(n))
        return status != 0 ? status : -1;
    const ZprConfigBuffer add(addBuffer.bytes, addBuffer.size);
    // The new arrays take consecutive references from the first free one. Base 4 with three spans
    // gives 4, 5 and 6, matching the spans below.
    const uint16_t base = firstNewArrayRef(current);
    for (uint8_t s = 0; s < n; ++s) {
        status = putSpanArray(add.arrayRecord(s), spans->get(s), static_cast<uint16_t>(base + s), arraySize);
        if (status != 0)
            return status;
    }
    ZprLdRecord ld = add.ldRecord(0);
    bool written = putLevel(ld, level, perSpan, settings.strip, n) && ld.setReference(static_cast<uint8_t>(targetId), 0) &&
                   ld.setPolicies(settings.defaultCache, 0, 0, settings.currentCache) &&
                   ld.setStates(ZprLdParameters::STATE_OPTIMAL, 0) && ld.setEncryption(settings.encryption) &&
                   ld.setSsdCaching(request->ssdCaching) && ld.setPiType(static_cast<uint8_t>(request->piType));
    for (uint8_t s = 0; s < n && written; ++s)
        written = ld.span(s).set(0, blocks, static_cast<uint16_t>(base + s));
    if (!written)
        return -1;
    id->setTargetId(static_cast<uint16_t>(targetId));
    return 0;
}
