// The questions the configuration and drive commands ask a controller's model before they
// change anything: the unconfigured drives, room for another virtual drive, drives and spares
// that can serve an array, replacements, and the span lists a configuration command names.
// None of them changes the controller.
#include "RaidManager/RaidManager.h"

#include "Output/VoError.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RmData.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/Spare.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdValues.h"

namespace {

// The firmware's status for "maximum number of virtual drives configured", kept in the
// last-error word so that the entry point names it.
const uint32_t LAST_ERROR_MAX_VDS = 0x0201001Au;

// Comparator for ArrayList::sort: negative, zero or positive, which gives ascending coerced size.
// A null entry counts as size 0 and sorts first. For example, sizes 800 and 400 give 1, which
// places the 400 drive ahead.
int compareByCoercedSize(const void* a, const void* b)
{
    PhysicalDevice* first = *static_cast<PhysicalDevice* const*>(a);
    PhysicalDevice* second = *static_cast<PhysicalDevice* const*>(b);
    uint64_t firstSize = 0, secondSize = 0;
    // Only getUnconfiguredGoodPdsBySize sorts with it, after each drive's information answered
    // isUnconfiguredGoodDisk: the size is that record's.
    if (first != nullptr)
        ignoreStatus(first->getCoercedSize(&firstSize), "isUnconfiguredGoodDisk read the drive's information");
    if (second != nullptr)
        ignoreStatus(second->getCoercedSize(&secondSize), "isUnconfiguredGoodDisk read the drive's information");
    return firstSize > secondSize ? 1 : (firstSize < secondSize ? -1 : 0);
}

// Frees each extent record and then the container. A null list is accepted, so callers can pass
// what a failed read left.
void deleteExtents(ArrayList<ArraySpaceInfo*>* list)
{
    for (unsigned char i = 0; list != nullptr && i < list->count(); ++i)
        delete list->get(i);
    delete list;
}

// Whether a drive of the array rebuilds: 0 with `rebuilding`, or the status of a member's
// information read (that member in `unreadable`).
int findRebuildingDrive(Array* array, bool* rebuilding, PhysicalDevice** unreadable)
{
    *rebuilding = false;
    ArrayList<PhysicalDevice*>* pds = nullptr;
    // A member list that cannot be read is answered as "nothing rebuilds" with status 0, not as a
    // failure of the query.
    if (array->getPdList(&pds) != 0)
        return 0;
    for (unsigned char i = 0; pds != nullptr && i < pds->count(); ++i) {
        uint16_t state = 0;
        PhysicalDevice* pd = pds->get(i);
        if (pd == nullptr)
            continue;
        const int read = pd->getFirmwareState(&state);
        // A member the controller no longer has (a missing drive of a degraded array) rebuilds
        // nothing.
        if (read == STATUS_NO_DEVICE)
            continue;
        if (read != 0) {
            *unreadable = pd;
            return read;
        }
        // The scan stops at the first rebuilding member, so the members after it are not read.
        if (state == PD_STATE_REBUILD) {
            *rebuilding = true;
            return 0;
        }
    }
    return 0;
}

// 1 when the drive is that of one of the spares.
bool isDriveOfSpares(PhysicalDevice* pd, ArrayList<Spare*>* spares)
{
    // Matches by drive pointer. A null list gives false, and a null spare or one whose drive
    // cannot be read is passed over.
    for (unsigned char i = 0; spares != nullptr && i < spares->count(); ++i) {
        PhysicalDevice* drive = nullptr;
        if (spares->get(i) != nullptr && spares->get(i)->getPd(&drive) == 0 && drive == pd)
            return true;
    }
    return false;
}

}  // namespace

int SnapShotRaidManager::getUnconfiguredGoodPdsBySize(uint8_t sataOnly, ArrayList<PhysicalDevice*>** list)
{
    // The free-drive list belongs to the manager. Only the new container `kept` goes to the
    // caller, and it holds the same drive pointers.
    ArrayList<PhysicalDevice*>* unused = nullptr;
    int status = getUnusedPds(&unused);
    if (status != 0)
        return status;
    ArrayList<PhysicalDevice*>* kept = new (noThrowNew) ArrayList<PhysicalDevice*>(4);
    if (kept == nullptr)
        return -1;
    for (unsigned char i = 0; unused != nullptr && i < unused->count(); ++i) {
        PhysicalDevice* pd = unused->get(i);
        uint8_t good = 0;
        uint8_t interfaceType = 0;
        // A null entry drops the partial container and fails with -1; the drives themselves are
        // never deleted here.
        if (pd == nullptr) {
            delete kept;
            return -1;
        }
        // A drive the list just named whose information cannot be read (whatever the status,
        // "no such device" too) may be a good one: the list is unknown.
        const int read = pd->isUnconfiguredGoodDisk(&good);
        if (read != 0) {
            delete kept;
            return read;
        }
        if (good == 0)
            continue;
        // With sataOnly, a drive whose interface type cannot be read is left out rather than
        // failing the call.
        if (sataOnly != 0 && (pd->getInterfaceType(&interfaceType) != 0 || interfaceType != INTERFACE_SATA))
            continue;
        if (kept->add(pd) != 0) {
            delete kept;
            return -1;
        }
    }
    // Sorting after the filter puts the smallest drive first. For example, drives of 2 TB, 480 GB
    // and 960 GB come out as 480 GB, 960 GB, 2 TB.
    kept->sort(compareByCoercedSize);
    *list = kept;
    return 0;
}

// Reads the virtual-drive count, then the adapter, then the adapter's maximum. The first read that
// fails returns its status and the later reads are not made; a null adapter gives -1.
int SnapShotRaidManager::vdCountAndMaximum(uint8_t* count, uint8_t* maximum)
{
    Adapter* a = nullptr;
    int status = getVdCount(count);
    if (status == 0)
        status = getAdapter(&a);
    if (status == 0 && a == nullptr)
        status = -1;
    return status != 0 ? status : a->getMaxVirtualDrives(maximum);
}

// The answer is reset first, so a reused VdRoom carries nothing from an earlier call.
int SnapShotRaidManager::canCreateVdOnFreshPds(VdRoom* room)
{
    *room = VdRoom();
    uint8_t count = 0, maximum = 0;
    int status = vdCountAndMaximum(&count, &maximum);
    if (status != 0)
        return status;
    // Only exact equality answers NO_ROOM. For example, count 64 with maximum 64 answers it before
    // the drive list is read.
    if (count == maximum) {
        room->why = RmStatus::NO_ROOM;
        return 0;
    }
    ArrayList<PhysicalDevice*>* unused = nullptr;
    status = getUnusedPds(&unused);
    if (status != 0)
        return status;
    bool found = false;
    // Stops at the first unconfigured-good drive. nonPi is 1 when any drive read up to and
    // including that one is not PI-eligible. For example, a non-eligible drive that is not good,
    // followed by an eligible good drive, gives nonPi 1 and found true.
    for (unsigned char i = 0; !found && unused != nullptr && i < unused->count(); ++i) {
        PhysicalDevice* pd = unused->get(i);
        uint8_t good = 0;
        if (pd == nullptr)
            return -1;
        // A drive whose information cannot be read fails the whole query and is reported in the
        // answer; it is not skipped.
        status = pd->isUnconfiguredGoodDisk(&good);
        if (status != 0) {
            room->unreadableDrive = pd;
            return status;
        }
        uint16_t piEligible = 0;
        status = pd->isPiEligible(&piEligible);
        if (status != 0) {
            room->unreadableDrive = pd;
            return status;
        }
        if (piEligible == 0)
            room->nonPi = 1;
        found = good != 0;
    }
    if (!found) {
        room->why = RmStatus::NOT_POSSIBLE;
        return 0;
    }
    // The RmData sets `possible` only when a candidate drive was found; `why` then stays NONE.
    return rmData->canCreateVdOnFreshPds(&room->possible);
}

// The checks run in a fixed order: a rebuilding member, a known virtual-drive list, the per-array
// maximum, then the free extents. The first check that finds a reason sets `why` and returns 0,
// and the later checks are not made.
int SnapShotRaidManager::checkArrayHasRoom(Array* array, VdRoom* room)
{
    bool rebuilding = false;
    if (int status = findRebuildingDrive(array, &rebuilding, &room->unreadableDrive))
        return status;
    if (rebuilding) {
        room->why = RmStatus::DRIVE_REBUILDING;
        return 0;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    // A virtual-drive list that cannot be read means the array's use is unknown, so the answer is
    // NO_FREE_SPACE, not a failed status.
    if (array->getVdList(&vds) != 0 || vds == nullptr) {
        room->why = RmStatus::NO_FREE_SPACE;
        return 0;
    }
    uint8_t maxPerArray = 0;
    int status = array->getMaxVdsPerArray(&maxPerArray);
    if (status != 0)
        return status;
    // For example, maxPerArray 16 with 16 virtual drives answers NO_ROOM, and the last-error word
    // is set so the caller can name the firmware status.
    if (vds->count() >= maxPerArray) {
        setLastErrorCode(LAST_ERROR_MAX_VDS);
        room->why = RmStatus::NO_ROOM;
        return 0;
    }
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    // The extent list belongs to the caller: it is freed here as soon as its emptiness is noted.
    status = array->getFreeExtents(&extents);
    if (status != 0)
        return status;
    // No free extent: no room on the array (the firmware was not asked, so the last-error
    // word names nothing).
    const bool empty = extents == nullptr || extents->count() == 0;
    deleteExtents(extents);
    if (empty)
        room->why = RmStatus::NO_ROOM;
    return 0;
}

// Follows the same steps as canCreateVdOnFreshPds: the controller-wide maximum first, then each
// array of the group, then the RmData's own answer.
int SnapShotRaidManager::canCreateVdOnFreeSpace(DiskGroup* group, VdRoom* room)
{
    *room = VdRoom();
    uint8_t count = 0, maximum = 0;
    int status = vdCountAndMaximum(&count, &maximum);
    if (status != 0)
        return status;
    if (count == maximum) {
        setLastErrorCode(LAST_ERROR_MAX_VDS);
        room->why = RmStatus::NO_ROOM;
        return 0;
    }
    ArrayList<Array*>* arrays = nullptr;
    // A null group is only detected after the count and the maximum were read.
    if (group == nullptr)
        return -1;
    status = group->getArrays(&arrays);
    if (status != 0)
        return status;
    for (unsigned char i = 0; arrays != nullptr && i < arrays->count(); ++i) {
        if (arrays->get(i) == nullptr)
            return -1;
        status = checkArrayHasRoom(arrays->get(i), room);
        // Stops at the first array that fails a read or gives a reason; `room->why` then holds
        // that reason.
        if (status != 0 || room->why != RmStatus::NONE)
            return status;
    }
    // The RmData is asked only when every array of the group passed.
    return rmData->canCreateVdOnFreeSpace(group, &room->possible);
}

// `yes` carries three answers in turn: the array is redundant, the drive is unconfigured good (not
// read for spares), and the drive mixes with the members. A 0 at any step answers 0 with status 0,
// so a non-redundant array always answers 0.
int SnapShotRaidManager::isDriveUsableForArray(PhysicalDevice* pd, Array* array, bool spare, uint8_t* answer)
{
    if (pd == nullptr || array == nullptr)
        return -1;
    uint8_t yes = 0;
    int status = array->isRedundant(&yes);
    if (status != 0)
        return status;
    // The spare's drive is not read for unconfigured-good state; only a plain drive must be
    // unconfigured good.
    if (yes != 0 && !spare) {
        status = pd->isUnconfiguredGoodDisk(&yes);
        if (status != 0)
            return status;
    }
    ArrayList<PhysicalDevice*>* pds = nullptr;
    if (yes != 0) {
        status = array->getPdList(&pds);
        if (status != 0)
            return status;
        status = checkDriveMixList(pd, pds, &yes);
        if (status != 0)
            return status;
    }
    if (yes == 0) {
        *answer = 0;
        return 0;
    }
    // The bound is the array's size for a spare and the smallest member's size for a drive. For
    // example, a 960 GB drive against a smallest member of 900 GB answers 1.
    uint64_t size = 0, bound = 0;
    status = pd->getCoercedSize(&size);
    if (status == 0)
        status = spare ? array->getSize(&bound) : array->getSmallestPdSize(&bound);
    if (status != 0)
        return status;
    *answer = size >= bound ? 1 : 0;
    return 0;
}

int SnapShotRaidManager::isPdUsableForArray(PhysicalDevice* pd, Array* array, uint8_t* answer)
{
    return isDriveUsableForArray(pd, array, false, answer);
}

int SnapShotRaidManager::isSpareUsableForArray(Spare* spare, Array* array, uint8_t* answer)
{
    PhysicalDevice* pd = nullptr;
    // A null spare, or a spare whose drive cannot be read, gives -1 before the array is looked at.
    if (spare == nullptr || spare->getPd(&pd) != 0)
        return -1;
    return isDriveUsableForArray(pd, array, true, answer);
}

// The answer is preset to 0, so every early return means "cannot replace".
int SnapShotRaidManager::canReplacePd(PhysicalDevice* pd, PhysicalDevice* candidate, uint8_t* answer)
{
    *answer = 0;
    Array* array = nullptr;
    ArrayList<PhysicalDevice*>* members = nullptr;
    // A null drive, a drive in no array, or an array or member list that cannot be read answers 0
    // with status 0, not a failure.
    if (pd == nullptr || candidate == nullptr || pd->getArray(&array) != 0 || array == nullptr ||
        array->getPdList(&members) != 0)
        return 0;
    uint8_t mixes = 0;
    if (int status = checkDriveMixList(candidate, members, &mixes))
        return status;
    // The candidate must mix with every member, which means exactly 1.
    if (mixes != 1)
        return 0;
    uint16_t state = 0, candidateState = 0;
    uint64_t size = 0, candidateSize = 0;
    int status = 0;
    // All four values are read before any decision. The first read that fails returns its status,
    // and the answer stays 0.
    if ((status = pd->getFirmwareState(&state)) != 0 || (status = candidate->getFirmwareState(&candidateState)) != 0 ||
        (status = pd->getCoercedSize(&size)) != 0 || (status = candidate->getCoercedSize(&candidateSize)) != 0)
        return status;
    // First case: an online drive, and a candidate at least as large. For example, a 900 GB online
    // drive and a 960 GB unconfigured-good candidate answer 1.
    if (state == PD_STATE_ONLINE && candidateSize >= size) {
        if (candidateState == PD_STATE_UNCONFIGURED_GOOD) {
            *answer = 1;
            return 0;
        }
        if (candidateState != PD_STATE_HOT_SPARE)
            return 0;
        ArrayList<Spare*>* globalSpares = nullptr;
        ArrayList<Spare*>* dedicated = nullptr;
        // Both spare lists are read only for a hot-spare candidate. A hot spare that belongs to
        // neither the global spares nor the array's dedicated ones answers 0.
        if ((status = getSpares(&globalSpares)) != 0 || (status = array->getSpares(&dedicated)) != 0)
            return status;
        if (isDriveOfSpares(candidate, globalSpares) || isDriveOfSpares(candidate, dedicated))
            *answer = 1;
    } else if ((state == PD_STATE_UNCONFIGURED_GOOD || state == PD_STATE_HOT_SPARE) &&
               candidateState == PD_STATE_ONLINE && size >= candidateSize) {
        // Reverse case: the drive is unconfigured good or a hot spare and the online candidate is
        // no larger. The answer is then the candidate's flag alone.
        uint8_t flag = 0;
        if ((status = candidate->getFlag361Bit6(&flag)) != 0)
            return status;
        *answer = flag != 0 ? 1 : 0;
    }
    return 0;
}

namespace {

typedef ArrayList<ArrayList<PhysicalDevice*>*> SpanList;

// The mode the first drive sets and that every drive must share: unconfigured good or not.
// Status: a drive's information read (that drive in `check->unreadableDrive`).
int checkSpanShapes(SpanList* spans, bool* fresh, SpanCheckAnswer* check)
{
    // A null or empty span list is judged before any drive is read.
    if (spans == nullptr) {
        check->verdict = RmSpanCheck::SPANS_MISSING;
        return 0;
    }
    if (spans->count() == 0) {
        check->verdict = RmSpanCheck::SPANS_EMPTY;
        return 0;
    }
    // `reference` is the drive count of the first span. For example, spans of 3, 3 and 2 drives
    // answer SPANS_UNEVEN at the third span. The first bad span ends the check with status 0.
    unsigned reference = 0;
    for (unsigned char s = 0; s < spans->count(); ++s) {
        ArrayList<PhysicalDevice*>* span = spans->get(s);
        RmSpanCheck verdict = RmSpanCheck::SPANS_VALID;
        if (span == nullptr)
            verdict = RmSpanCheck::SPANS_MISSING;
        else if (span->count() == 0)
            verdict = RmSpanCheck::SPANS_EMPTY;
        else if (s > 0 && span->count() != reference)
            verdict = RmSpanCheck::SPANS_UNEVEN;
        if (verdict != RmSpanCheck::SPANS_VALID) {
            check->verdict = verdict;
            return 0;
        }
        if (s == 0)
            reference = span->count();
        for (unsigned char d = 0; d < span->count(); ++d) {
            PhysicalDevice* pd = span->get(d);
            uint8_t good = 0;
            if (pd == nullptr) {
                check->verdict = RmSpanCheck::SPANS_MISSING;
                return 0;
            }
            const int read = pd->isUnconfiguredGoodDisk(&good);
            if (read != 0) {
                check->unreadableDrive = pd;
                return read;
            }
            // The first drive of the first span sets the mode. For example, an unconfigured-good
            // drive followed by a configured one anywhere in the spans answers SPANS_MIXED.
            if (s == 0 && d == 0) {
                *fresh = good != 0;
            } else if ((good != 0) != *fresh) {
                check->verdict = RmSpanCheck::SPANS_MIXED;
                return 0;
            }
        }
    }
    return 0;
}

// The array of a span's first drive; null when it lies on none.
Array* arrayOfSpan(ArrayList<PhysicalDevice*>* span)
{
    // Only the first drive is looked at; checkSpanMatchesArray later checks the span's other
    // drives against that array.
    Array* array = nullptr;
    if (span == nullptr || span->count() == 0 || span->get(0) == nullptr || span->get(0)->getArray(&array) != 0)
        return nullptr;
    return array;
}

// Matches by enclosure and slot, not by pointer. A drive whose ids cannot be read never matches.
// Entries must be non-null, which checkSpanShapes has already ensured.
bool hasDriveAt(ArrayList<PhysicalDevice*>* span, uint16_t enclosure, uint8_t slot)
{
    for (unsigned char i = 0; i < span->count(); ++i) {
        uint16_t e = 0;
        uint8_t s = 0;
        if (span->get(i)->getEnclosureDeviceId(&e) == 0 && span->get(i)->getSlotNumber(&s) == 0 && e == enclosure &&
            s == slot)
            return true;
    }
    return false;
}

// A span must name exactly the drives of its array, unless the array misses a drive while its
// virtual drive is not optimal (then the span stands in for what the array was).
RmSpanCheck checkSpanMatchesArray(ArrayList<PhysicalDevice*>* span, Array* array)
{
    // A member list that cannot be read answers SPANS_NOT_ARRAY_DRIVES.
    ArrayList<PhysicalDevice*>* members = nullptr;
    if (array->getPdList(&members) != 0 || members == nullptr)
        return RmSpanCheck::SPANS_NOT_ARRAY_DRIVES;
    bool missing = false;
    for (unsigned char i = 0; i < members->count(); ++i) {
        uint16_t id = 0;
        if (members->get(i) != nullptr && members->get(i)->getDeviceId(&id) == 0 && id == MISSING_DEVICE_ID)
            missing = true;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    uint8_t state = 0;
    // Only the state of the array's first virtual drive is read. When the exception applies, the
    // count and address checks below are skipped.
    if (missing && array->getVdList(&vds) == 0 && vds != nullptr && vds->count() > 0 && vds->get(0) != nullptr &&
        vds->get(0)->getState(&state) == 0 && state != LD_STATE_OPTIMAL)
        return RmSpanCheck::SPANS_VALID;
    // Equal counts, then every member's enclosure and slot must appear in the span. For example, a
    // 4-drive array named by 3 drives fails here.
    if (members->count() != span->count())
        return RmSpanCheck::SPANS_NOT_ARRAY_DRIVES;
    for (unsigned char i = 0; i < members->count(); ++i) {
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        PhysicalDevice* member = members->get(i);
        if (member == nullptr || member->getEnclosureDeviceId(&enclosure) != 0 || member->getSlotNumber(&slot) != 0 ||
            !hasDriveAt(span, enclosure, slot))
            return RmSpanCheck::SPANS_NOT_ARRAY_DRIVES;
    }
    return RmSpanCheck::SPANS_VALID;
}

// Every array of the group must be reached by a span, and the spans must be as many as the
// group's arrays.
RmSpanCheck checkSpansCoverGroup(SpanList* spans, DiskGroup* group, ArrayList<Array*>** arraysOut)
{
    // Group arrays that cannot be read answer SPANS_GROUP_UNREADABLE.
    ArrayList<Array*>* arrays = nullptr;
    if (group->getArrays(&arrays) != 0 || arrays == nullptr)
        return RmSpanCheck::SPANS_GROUP_UNREADABLE;
    // For example, a group of 2 arrays named by 3 spans answers SPANS_NOT_GROUP.
    if (arrays->count() != spans->count())
        return RmSpanCheck::SPANS_NOT_GROUP;
    for (unsigned char i = 0; i < arrays->count(); ++i) {
        if (arrays->get(i) == nullptr)
            return RmSpanCheck::SPANS_GROUP_UNREADABLE;
        bool matched = false;
        // For each array of the group, looks for a span whose first drive's array has this group
        // as its disk group, and stops at the first such span.
        for (unsigned char s = 0; !matched && s < spans->count(); ++s) {
            Array* array = arrayOfSpan(spans->get(s));
            DiskGroup* owner = nullptr;
            if (array == nullptr)
                return RmSpanCheck::SPANS_GROUP_UNREADABLE;
            if (array->getDiskGroup(&owner) != 0 || owner == nullptr)
                return RmSpanCheck::SPANS_NO_DISK_GROUP;
            matched = owner == group;
        }
        if (!matched)
            return RmSpanCheck::SPANS_NOT_GROUP;
    }
    *arraysOut = arrays;
    // arraysOut is set only on this path; the caller reads it only after a valid verdict.
    return RmSpanCheck::SPANS_VALID;
}

// The disk group of spans of configured drives, each span naming its array's drives.
RmSpanCheck findSpansGroup(SpanList* spans, DiskGroup** group)
{
    // Each span is checked against its own array, and the group is then taken from the last span's
    // array. The spans are non-empty because of checkSpanShapes, so that array is non-null here.
    Array* array = nullptr;
    for (unsigned char s = 0; s < spans->count(); ++s) {
        array = arrayOfSpan(spans->get(s));
        if (array == nullptr)
            return RmSpanCheck::SPANS_NO_ARRAY;
        const RmSpanCheck verdict = checkSpanMatchesArray(spans->get(s), array);
        if (verdict != RmSpanCheck::SPANS_VALID)
            return verdict;
    }
    if (array->getDiskGroup(group) != 0 || *group == nullptr)
        return RmSpanCheck::SPANS_NO_DISK_GROUP;
    return RmSpanCheck::SPANS_VALID;
}

}  // namespace

// The checks run in this order: the span shapes, the group of configured spans, the group's
// coverage, and the free extents. The first bad verdict returns with status 0.
int SnapShotRaidManager::validateSpanDrives(ArrayList<ArrayList<PhysicalDevice*>*>* spans, SpanCheckAnswer* check)
{
    *check = SpanCheckAnswer();
    bool fresh = false;
    if (int status = checkSpanShapes(spans, &fresh, check))
        return status;
    // Spans of unconfigured-good drives are valid with `group` null, and no group checks are made.
    if (check->verdict != RmSpanCheck::SPANS_VALID || fresh)
        return 0;
    DiskGroup* group = nullptr;
    check->verdict = findSpansGroup(spans, &group);
    if (check->verdict != RmSpanCheck::SPANS_VALID)
        return 0;
    ArrayList<Array*>* arrays = nullptr;
    check->verdict = checkSpansCoverGroup(spans, group, &arrays);
    // Each array's free extents are compared with the first array's; for example, three arrays
    // give the pairs 0-1 and 0-2. The first mismatch ends the loop. `arrays` is non-null whenever
    // the verdict is valid.
    for (unsigned char i = 1; check->verdict == RmSpanCheck::SPANS_VALID && i < arrays->count(); ++i) {
        if (int status = compareFreeExtents(arrays->get(0), arrays->get(i), &check->verdict))
            return status;
    }
    if (check->verdict == RmSpanCheck::SPANS_VALID)
        check->group = group;
    return 0;
}

int SnapShotRaidManager::compareFreeExtents(Array* a, Array* b, RmSpanCheck* verdict)
{
    *verdict = RmSpanCheck::SPANS_NO_FREE_EXTENTS;
    if (a == nullptr || b == nullptr)
        return 0;
    ArrayList<ArraySpaceInfo*>* first = nullptr;
    ArrayList<ArraySpaceInfo*>* second = nullptr;
    int status = a->getFreeExtents(&first);
    if (status == 0)
        status = b->getFreeExtents(&second);
    if (status != 0 || first == nullptr || second == nullptr || first->count() == 0 || second->count() == 0) {
        deleteExtents(first);
        deleteExtents(second);
        return status;
    }
    *verdict = first->count() != second->count() ? RmSpanCheck::SPANS_EXTENTS_DIFFER : RmSpanCheck::SPANS_VALID;
    for (unsigned char i = 0; *verdict == RmSpanCheck::SPANS_VALID && i < first->count(); ++i) {
        bool found = false;
        for (unsigned char j = 0; !found && j < second->count(); ++j)
            found = first->get(i) != nullptr && first->get(i)->equals(second->get(j));
        if (!found)
            *verdict = RmSpanCheck::SPANS_EXTENTS_DIFFER;
    }
    // Both extent lists are freed here, as on the early return above.
    deleteExtents(first);
    deleteExtents(second);
    return 0;
}

// The adds themselves are the RmData's; the snapshot sees them after the next refresh.
int SnapShotRaidManager::addVdOnFreshPds(UnConfiguredVd* plan)
{
    return rmData->addVdOnFreshPds(plan);
}

int SnapShotRaidManager::addVdOnFreeSpace(UnConfiguredVd* plan)
{
    return rmData->addVdOnFreeSpace(plan);
}

int SnapShotRaidManager::addVdOnDrives(VdOnDrivesRequest* request)
{
    return rmData->addVdOnDrives(request);
}

int SnapShotRaidManager::addVdOnSpans(VirtualDisk* model, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                      VdOnSpansRequest* request)
{
    return rmData->addVdOnSpans(model, spans, request);
}

int SnapShotRaidManager::createVdElement(VirtualDisk** vd, uint8_t primaryRaidLevel, uint8_t stripExponent,
                                         uint8_t currentCachePolicy, uint8_t defaultCachePolicy,
                                         uint8_t encryptionType)
{
    return rmData->createVdElement(vd, primaryRaidLevel, stripExponent, currentCachePolicy, defaultCachePolicy,
                                   encryptionType);
}
