/*
 * Supplies the shared parts of a new-drive plan: the adapter lookup through the controller's
 * manager, level and name setters, and the strip arithmetic that converts a per-drive share into
 * usable blocks and back. setRaidLevel clears the write-policy code when the adapter's OEM data
 * names one OEM. getVdSize and checkRequestFits check the requested size against the maximum and
 * the fitting from getMaximumSize and fitSize, which are left to the subclasses.
 */
#include "RaidManager/UnConfiguredVd.h"

#include <cstring>

#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"

namespace {

// OEM whose controllers take no write-policy code with a new drive.
const int32_t OEM_WITHOUT_WRITE_POLICY = 2;

}  // namespace

// Arguments arrive as 27, 29, 28, 30, 31 and are stored by name, so callers must keep that order
// rather than the field order. The plan starts with no level, no request and no identifier.
UnConfiguredVd::UnConfiguredVd(Controller* controller, uint8_t stripSize, uint8_t parameter27, uint8_t parameter29,
                               uint8_t parameter28, uint8_t parameter30, uint8_t parameter31)
    : controller(controller), requestedSize(0), raidLevel(LEVEL_NONE), stripSize(stripSize), parameter26(0),
      parameter27(parameter27), parameter28(parameter28), parameter29(parameter29), parameter30(parameter30),
      parameter31(parameter31), vdId(nullptr), parameter56(0), parameter57(0), parameter58(0),
      controllerInfoStatus(0), reservedIdsStatus(0)
{
    memset(name, 0, sizeof name);
}

// Unlike adapter(), a null adapter handed back by the manager fails here with -1, so the default
// is only ever read from a real adapter.
int UnConfiguredVd::readDriveCacheDefault(Controller* controller, uint8_t* driveCache)
{
    RaidManager* manager = getRaidManager(controller);
    Adapter* a = nullptr;
    if (manager == nullptr || manager->getAdapter(&a) != 0 || a == nullptr)
        return -1;
    return a->getDefaultVdParameter31(driveCache);
}

UnConfiguredVd::~UnConfiguredVd() {}

Adapter* UnConfiguredVd::adapter() const
{
    RaidManager* manager = getRaidManager(controller);
    Adapter* a = nullptr;
    if (manager == nullptr || manager->getAdapter(&a) != 0)
        return nullptr;
    return a;
}

uint8_t UnConfiguredVd::isSpannedLevel() const
{
    Adapter* a = adapter();
    return a == nullptr ? 0 : a->isSpannedRaidLevel(raidLevel);
}

int UnConfiguredVd::setRaidLevel(uint8_t level)
{
    raidLevel = level;
    Adapter* a = adapter();
    if (a == nullptr)
        return -1;
    // A controller without OEM data is not of that OEM: the write policy stays.
    int32_t oemId = 0;
    bool present = false;
    if (int status = a->getOemId(&oemId, &present))
        return status;
    // The code is cleared only when the OEM data is present and names that OEM; the level is
    // already stored even if the read fails.
    if (present && oemId == OEM_WITHOUT_WRITE_POLICY)
        parameter29 = 0;
    return 0;
}

int UnConfiguredVd::setName(const char* text)
{
    // Refusing a length of NAME_SIZE or more keeps a zero terminator in the last byte, and the
    // clear removes any tail of an older, longer name.
    if (text == nullptr || strlen(text) >= NAME_SIZE)
        return -1;
    memset(name, 0, sizeof name);
    memcpy(name, text, strlen(text));
    return 0;
}

int UnConfiguredVd::setVdId(VdId* id)
{
    if (id == nullptr)
        return -1;
    vdId = id;
    return 0;
}

uint64_t UnConfiguredVd::getStripMask() const
{
    // Shifting a 64-bit value by 64 or more is undefined, so such exponents give a mask of 0.
    // Example: stripSize 7 clears the low 7 bits, aligning 1000 down to 896.
    return stripSize >= 64 ? 0 : ~uint64_t(0) << stripSize;
}

namespace {

// The drives of a span that carry data at a level code, with mirrors counted whole (the
// caller halves); 0 for a level without a rule or a span too small for its level.
uint8_t dataDrives(uint8_t level, uint8_t drives)
{
    switch (level) {
    case UnConfiguredVd::LEVEL_RAID0:
    case UnConfiguredVd::LEVEL_RAID1:
    case UnConfiguredVd::LEVEL_SPANNED_RAID1:
        return drives;
    case UnConfiguredVd::LEVEL_RAID5:
    case UnConfiguredVd::LEVEL_SPANNED_RAID5:
        return drives > 1 ? static_cast<uint8_t>(drives - 1) : 0;
    case UnConfiguredVd::LEVEL_RAID6:
    case UnConfiguredVd::LEVEL_SPANNED_RAID6:
        return drives > 2 ? static_cast<uint8_t>(drives - 2) : 0;
    default:
        return 0;
    }
}

bool isMirror(uint8_t level)
{
    return level == UnConfiguredVd::LEVEL_RAID1 || level == UnConfiguredVd::LEVEL_SPANNED_RAID1;
}

}  // namespace

int UnConfiguredVd::usableBlocks(uint8_t level, uint64_t share, uint8_t drives, uint64_t* blocks) const
{
    uint8_t data = dataDrives(level, drives);
    if (data == 0)
        return -1;
    // Example: RAID5 on 4 drives with share 1000 and stripSize 7 gives data 3, aligned 896, and
    // 2688 blocks. RAID1 on 2 drives gives 896*2>>1 = 896.
    uint64_t aligned = share & getStripMask();
    *blocks = isMirror(level) ? (aligned * data) >> 1 : aligned * data;
    return 0;
}

int UnConfiguredVd::driveShareFor(uint8_t level, uint64_t blocks, uint8_t drives, uint64_t* share) const
{
    // This is the inverse of usableBlocks: 2688 blocks of RAID5 on 4 drives give 2688/3 = 896 per
    // drive, and a mirror's blocks are doubled before dividing. Both the division and the mask
    // round down.
    uint8_t data = dataDrives(level, drives);
    if (data == 0)
        return -1;
    *share = (isMirror(level) ? blocks * 2 / data : blocks / data) & getStripMask();
    return 0;
}

int UnConfiguredVd::checkRequestFits(uint64_t* maximum)
{
    int status = getMaximumSize(maximum);
    if (status != 0)
        return status;
    // A request of 0 is no request (and getVdSize refuses it).
    if (requestedSize > *maximum)
        return -1;
    uint64_t size = 0;
    status = getVdSize(&size);
    if (status != 0)
        return status;
    // The request must come through fitting unchanged, so one that getVdSize would round down is
    // refused.
    return size == requestedSize ? 0 : -1;
}

int UnConfiguredVd::getVdSize(uint64_t* size)
{
    if (requestedSize == 0 || raidLevel == LEVEL_NONE)
        return -1;
    uint64_t maximum = 0;
    int status = getMaximumSize(&maximum);
    if (status != 0)
        return status;
    // A request equal to the maximum is used as it is, without fitSize; any other request goes
    // through the subclass's fitting.
    if (requestedSize == maximum)
        return out(size, requestedSize);
    return fitSize(requestedSize, size);
}
