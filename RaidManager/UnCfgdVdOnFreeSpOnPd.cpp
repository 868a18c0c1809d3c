// The plan of a virtual drive in a free extent of the arrays of a disk group: the level is
// that of the drives already there, and every array of the group gets the same extent.
#include "RaidManager/UnConfiguredVd.h"

#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"

namespace {

// The first virtual drive of an array; null when there is none.
VirtualDisk* firstVdOf(Array* array)
{
    ArrayList<VirtualDisk*>* vds = nullptr;
    // Every failed read, null list or empty list gives null, so a caller cannot tell a read
    // failure from an array that has no virtual drive.
    if (array == nullptr || array->getVdList(&vds) != 0 || vds == nullptr || vds->count() == 0)
        return nullptr;
    return vds->get(0);
}

// The number of member drives of an array, or the failure of reading its drive list.
int driveCountOf(Array* array, uint8_t* count)
{
    ArrayList<PhysicalDevice*>* pds = nullptr;
    // The array must not be null here; a null list after a successful read counts as zero drives.
    int status = array->getPdList(&pds);
    if (status != 0)
        return status;
    *count = pds == nullptr ? 0 : pds->count();
    return 0;
}

}  // namespace

int UnCfgdVdOnFreeSpOnPd::create(Controller* controller, DiskGroup* group, UnCfgdVdOnFreeSpOnPd** plan)
{
    *plan = nullptr;
    // Missing inputs give no plan with status 0, just as a refusal does, so callers must check
    // *plan as well as the status.
    if (controller == nullptr || group == nullptr)
        return 0;
    // The defaults and the refusal are those of a plan on fresh drives.
    UnCfgdVdOnFreshPd* fresh = nullptr;
    if (int status = UnCfgdVdOnFreshPd::create(controller, &fresh))
        return status;
    // A null fresh plan with status 0 is either the adapter's refusal (it both slices spans and
    // sizes them apart) or a failed allocation; both end here with no plan.
    if (fresh == nullptr)
        return 0;
    uint8_t strip = 0, p27 = 0, p28 = 0, p29 = 0, p30 = 0;
    ignoreStatus(fresh->getStripSize(&strip), "a field of the plan: always 0");
    ignoreStatus(fresh->getParameter27(&p27), "a field of the plan: always 0");
    ignoreStatus(fresh->getParameter28(&p28), "a field of the plan: always 0");
    ignoreStatus(fresh->getParameter29(&p29), "a field of the plan: always 0");
    ignoreStatus(fresh->getParameter30(&p30), "a field of the plan: always 0");
    // The fresh plan only supplied the adapter defaults; they are copied out above before it is
    // deleted.
    delete fresh;
    uint8_t driveCache = 0;
    if (int status = readDriveCacheDefault(controller, &driveCache))
        return status;
    UnCfgdVdOnFreeSpOnPd* made =
        new (noThrowNew) UnCfgdVdOnFreeSpOnPd(controller, strip, p27, p29, p28, p30, driveCache, group);
    if (made == nullptr)
        return 0;
    uint8_t encryption = 0;
    bool found = false;
    // A new drive in the group takes the encryption type of the group's existing virtual drive
    // when one is found; a failed read discards the plan and passes its status on.
    if (int status = made->getExistingEncryptionType(&encryption, &found)) {
        delete made;
        return status;
    }
    if (found)
        ignoreStatus(made->setParameter56(encryption), "a setter of the plan: always 0");
    *plan = made;
    return 0;
}

UnCfgdVdOnFreeSpOnPd::UnCfgdVdOnFreeSpOnPd(Controller* controller, uint8_t stripSize, uint8_t parameter27,
                                           uint8_t parameter29, uint8_t parameter28, uint8_t parameter30,
                                           uint8_t parameter31, DiskGroup* group)
    : UnConfiguredVd(controller, stripSize, parameter27, parameter29, parameter28, parameter30, parameter31),
      diskGroup(group), extent(nullptr)
{
}

UnCfgdVdOnFreeSpOnPd::~UnCfgdVdOnFreeSpOnPd() {}

// Only the group's first array is consulted; the result is null when the group has none or that
// array is not an ArrayHmg.
ArrayHmg* UnCfgdVdOnFreeSpOnPd::firstArray() const
{
    ArrayList<Array*>* arrays = nullptr;
    if (diskGroup == nullptr || diskGroup->getArrays(&arrays) != 0 || arrays == nullptr || arrays->count() == 0)
        return nullptr;
    return dynamic_cast<ArrayHmg*>(arrays->get(0));
}

int UnCfgdVdOnFreeSpOnPd::getExistingEncryptionType(uint8_t* type, bool* found)
{
    *found = false;
    ArrayHmg* array = firstArray();
    // An array that is not homogeneous passes no encryption type on: found stays false with status
    // 0.
    if (array == nullptr || array->isHmg() == 0)
        return 0;
    VirtualDisk* vd = firstVdOf(array);
    if (vd == nullptr)
        return 0;
    *found = true;
    return vd->getEncryptionType(type);
}

int UnCfgdVdOnFreeSpOnPd::setExtent(ArraySpaceInfo* chosen)
{
    if (chosen == nullptr)
        return -1;
    extent = chosen;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getFreeExtents(ArrayList<ArraySpaceInfo*>** list, RmStatus* room)
{
    ArrayHmg* array = firstArray();
    if (array == nullptr || list == nullptr || room == nullptr)
        return -1;
    *room = RmStatus::NONE;
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    int status = array->getFreeExtents(&extents);
    if (status != 0)
        return status;
    // An array with no free extent answers NO_ROOM but still succeeds and returns the empty list.
    if (extents->count() == 0)
        *room = RmStatus::NO_ROOM;
    unsigned char i = 0;
    // Extents below MIN_VD_BLOCKS are deleted and removed in place; i advances only when an extent
    // is kept, because a removal moves the next extent into position i.
    while (status == 0 && i < extents->count()) {
        ArraySpaceInfo* free = extents->get(i);
        uint64_t capacity = 0;
        if (free == nullptr)
            status = -1;
        else
            status = array->getExtentCapacity(free, &capacity);
        if (status == 0 && capacity < MIN_VD_BLOCKS) {
            delete free;
            extents->removeAt(i);
        } else if (status == 0) {
            ++i;
        }
    }
    // On any failure every remaining extent and the list itself are freed, so the caller gets
    // either the whole filtered list or nothing.
    if (status != 0) {
        for (unsigned char j = 0; j < extents->count(); ++j)
            delete extents->get(j);
        delete extents;
        return status;
    }
    *list = extents;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getPossibleRaidLevels(ArrayList<unsigned char>** levels)
{
    VirtualDisk* vd = firstVdOf(firstArray());
    if (vd == nullptr)
        return -1;
    uint8_t level = 0, depth = 0;
    if (vd->getPrimaryRaidLevel(&level) != 0 || vd->getSpanDepth(&depth) != 0)
        return -1;
    // The only level offered is that of the existing virtual drive: primary level 5 with span
    // depth 2 gives LEVEL_SPANNED_RAID5, level 0 stays LEVEL_RAID0 at any depth, and any other
    // level fails with -1.
    uint8_t code = 0;
    switch (level) {
    case 0:
        code = LEVEL_RAID0;
        break;
    case 1:
        code = depth == 1 ? LEVEL_RAID1 : LEVEL_SPANNED_RAID1;
        break;
    case 5:
        code = depth == 1 ? LEVEL_RAID5 : LEVEL_SPANNED_RAID5;
        break;
    case 6:
        code = depth == 1 ? LEVEL_RAID6 : LEVEL_SPANNED_RAID6;
        break;
    default:
        return -1;
    }
    ArrayList<unsigned char>* list = new (noThrowNew) ArrayList<unsigned char>(4);
    if (list == nullptr || list->add(code) != 0) {
        delete list;
        return -1;
    }
    *levels = list;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getMaximumSize(uint64_t* size)
{
    ArrayList<Array*>* arrays = nullptr;
    ArrayHmg* array = firstArray();
    // A non-null firstArray also means diskGroup is set, so the getArrays call cannot dereference
    // null.
    if (extent == nullptr || array == nullptr || raidLevel == LEVEL_NONE || diskGroup->getArrays(&arrays) != 0)
        return -1;
    uint8_t drives = 0;
    int status = driveCountOf(array, &drives);
    if (status != 0)
        return status;
    uint64_t blocks = 0;
    // Every array gets the same extent, so the first array's usable blocks are multiplied by the
    // array count, with its drive count standing for all arrays: two arrays each giving 1000
    // usable blocks allow 2000.
    if (usableBlocks(raidLevel, extent->getSize(), drives, &blocks) != 0)
        return -1;
    return out(size, blocks * arrays->count());
}

int UnCfgdVdOnFreeSpOnPd::fitSize(uint64_t requested, uint64_t* size)
{
    ArrayList<Array*>* arrays = nullptr;
    if (raidLevel == LEVEL_NONE || diskGroup == nullptr || diskGroup->getArrays(&arrays) != 0 || arrays == nullptr ||
        arrays->count() == 0)
        return -1;
    // A request below the smallest virtual drive is raised to it before being split.
    if (requested < MIN_VD_BLOCKS)
        requested = MIN_VD_BLOCKS;
    // The request is split evenly over the arrays by integer division; each share is turned into a
    // per-drive share and back into usable blocks with that array's own drive count, and the
    // results are summed.
    const uint64_t perArray = requested / arrays->count();
    uint64_t total = 0;
    for (unsigned char i = 0; i < arrays->count(); ++i) {
        Array* array = arrays->get(i);
        if (array == nullptr)
            return -1;
        uint8_t drives = 0;
        int status = driveCountOf(array, &drives);
        if (status != 0)
            return status;
        uint64_t share = 0, blocks = 0;
        if (driveShareFor(raidLevel, perArray, drives, &share) != 0 ||
            usableBlocks(raidLevel, share, drives, &blocks) != 0)
            return -1;
        total += blocks;
    }
    return out(size, total);
}

int UnCfgdVdOnFreeSpOnPd::isSizeValid(uint8_t* answer)
{
    *answer = 0;
    uint64_t maximum = 0;
    int status = checkRequestFits(&maximum);
    if (status != 0)
        return status;
    // A spanned level (more than one array) needs span slicing on the adapter; without it, or when
    // it cannot be read, the check fails with -1 rather than answering 0.
    if (isSpannedLevel()) {
        Adapter* a = adapter();
        uint8_t slicing = 0;
        if (a == nullptr || a->isSpanSlicingSupported(&slicing) != 0 || slicing == 0)
            return -1;
    }
    *answer = 1;
    return 0;
}
