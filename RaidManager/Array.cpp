/*
 * Holds an array's member drives, virtual drives and dedicated spares in lists it creates on first
 * add, plus a pointer to its disk group. Record values come from ArrayData only after
 * requireRecord confirms a record is attached. The smallest drive size and the foreign-drive
 * answer are derived from the member list, skipping drives whose information was not read.
 * ArraySpaceInfo compares and prints one extent.
 */
#include "RaidManager/Array.h"

#include <cstdio>

#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/Spare.h"

ArrayData::~ArrayData() {}

Array::Array(ArrayData* data, Controller* controller)
    : RaidElement(data, controller), arrayData(data), pds(nullptr), vds(nullptr), diskGroup(nullptr),
      spares(nullptr)
{
}

Array::~Array()
{
    // Each dedicated spare drops this array from the list of arrays it serves, only the first
    // occurrence, so no spare keeps a pointer to the deleted array. A spare whose list cannot be
    // read is skipped.
    for (unsigned char i = 0; spares != nullptr && i < spares->count(); ++i) {
        Spare* spare = spares->get(i);
        ArrayList<Array*>* served = nullptr;
        if (spare == nullptr || spare->getArrays(&served) != 0 || served == nullptr)
            continue;
        for (unsigned char j = 0; j < served->count(); ++j)
            if (served->get(j) == this) {
                served->removeAt(j);
                break;
            }
    }
    delete spares;
    delete vds;
    delete pds;
}

namespace {

// A list not yet created counts as 0.
template <class T>
int countOf(const ArrayList<T>* list)
{
    return list == nullptr ? 0 : list->count();
}

}  // namespace

int Array::toString(string* text)
{
    if (text == nullptr)
        return -1;
    char line[64];
    string block = arrayData != nullptr ? arrayData->toString() : string();
    snprintf(line, sizeof line, "Number of PDs: %d\n", countOf(pds));
    block += line;
    snprintf(line, sizeof line, "Number of VDs: %d\n", countOf(vds));
    block += line;
    snprintf(line, sizeof line, "Number of dedicated Hotspares: %d\n", countOf(spares));
    block += line;
    *text = block;
    return 0;
}

int Array::addPd(PhysicalDevice* pd)
{
    return appendToList(pds, pd);
}

int Array::addVirtualDisk(VirtualDisk* vd)
{
    return appendToList(vds, vd);
}

int Array::addSpare(Spare* spare)
{
    return appendToList(spares, spare);
}

int Array::setDiskGroup(DiskGroup* group)
{
    diskGroup = group;
    return 0;
}

int Array::requireRecord()
{
    if (arrayData == nullptr)
        return -1;
    // Starts at 1, so a data object that returns 0 without writing the answer counts as having no
    // record and gives -1.
    uint8_t none = 1;
    int status = arrayData->hasNoRecord(&none);
    if (status != 0)
        return status;
    return none == 1 ? -1 : 0;
}

int Array::getPdList(ArrayList<PhysicalDevice*>** list)
{
    // Any failure of requireRecord is reported as -1 here, not as the data object's own status.
    if (requireRecord() != 0 || pds == nullptr)
        return -1;
    if (list != nullptr)
        *list = pds;
    return 0;
}

// Unlike getPdList, no record is required.
int Array::getVdList(ArrayList<VirtualDisk*>** list)
{
    if (vds == nullptr)
        return -1;
    if (list != nullptr)
        *list = vds;
    return 0;
}

int Array::getSpares(ArrayList<Spare*>** list)
{
    if (list != nullptr)
        *list = spares;
    return 0;
}

int Array::getDiskGroup(DiskGroup** group)
{
    if (diskGroup == nullptr)
        return -1;
    if (group != nullptr)
        *group = diskGroup;
    return 0;
}

int Array::hasNoRecord(uint8_t* answer)
{
    return arrayData == nullptr ? -1 : arrayData->hasNoRecord(answer);
}

int Array::getSize(uint64_t* blocks)
{
    int status = requireRecord();
    return status != 0 ? status : arrayData->getSize(blocks);
}

int Array::getArrayRef(uint16_t* arrayRef)
{
    int status = requireRecord();
    return status != 0 ? status : arrayData->getArrayRef(arrayRef);
}

int Array::getMaxVdsPerArray(uint8_t* count)
{
    int status = requireRecord();
    return status != 0 ? status : arrayData->getMaxVdsPerArray(count);
}

int Array::getSmallestPdSize(uint64_t* blocks)
{
    ArrayList<PhysicalDevice*>* list = nullptr;
    int status = getPdList(&list);
    if (status != 0)
        return status;
    // 0 stands for none found yet. Example: readable sizes 500, 300 and 400 give 300. When no
    // drive can be read, 0 is written with status 0.
    uint64_t smallest = 0;
    for (unsigned char i = 0; i < list->count(); ++i) {
        PhysicalDevice* pd = list->get(i);
        uint8_t unavailable = 1;
        if (pd != nullptr)
            ignoreStatus(pd->isInfoUnavailable(&unavailable),
                         "not a read's status (always 0): the answer is whether the drive information was read");
        if (unavailable != 0)
            continue;
        uint64_t size = 0;
        // A null drive never gets here, because `unavailable` stays 1. The first failing size read
        // ends the walk with its status and leaves `blocks` untouched.
        status = pd->getCoercedSize(&size);
        if (status != 0)
            return status;
        if (smallest == 0 || size < smallest)
            smallest = size;
    }
    if (blocks != nullptr)
        *blocks = smallest;
    return 0;
}

int Array::setSizeToSmallestPd()
{
    uint64_t smallest = 0;
    int status = getSmallestPdSize(&smallest);
    if (status != 0)
        return status;
    // arrayData cannot be null here: getSmallestPdSize reaches 0 only through requireRecord.
    return arrayData->setSize(smallest);
}

int Array::hasForeignPd(uint8_t* answer)
{
    ArrayList<PhysicalDevice*>* list = nullptr;
    int status = getPdList(&list);
    if (status != 0)
        return status;
    return findAnswerOne(list, answer, [](PhysicalDevice* pd, uint8_t* foreign) {
        // A null or unread drive gives 0 without writing `foreign`.
        uint8_t unavailable = 1;
        if (pd != nullptr)
            ignoreStatus(pd->isInfoUnavailable(&unavailable),
                         "not a read's status (always 0): the answer is whether the drive information was read");
        return unavailable == 1 ? 0 : pd->isForeign(foreign);
    });
}

int Array::hasForeignPdIfRecorded(Array* array, uint8_t* answer)
{
    if (array == nullptr)
        return -1;
    // Starts at 0, unlike requireRecord, so a data object that does not write the answer counts as
    // recorded. An array without a record returns 0 with `answer` untouched.
    uint8_t none = 0;
    int status = array->hasNoRecord(&none);
    if (status != 0 || none == 1)
        return status;
    return array->hasForeignPd(answer);
}

ArrayHmg::ArrayHmg(ArrayData* data, Controller* controller) : Array(data, controller) {}

ArrayHmg::~ArrayHmg() {}

RaidElement* ArrayHmg::create(RaidElementData* data, Controller* controller)
{
    return createElementOver<ArrayHmg, ArrayData>(data, controller);
}

bool ArraySpaceInfo::equals(const ArraySpaceInfo* other) const
{
    return other != nullptr && other->start == start && other->size == size;
}

string ArraySpaceInfo::toString() const
{
    char text[160];
    // The shift by 11 divides the block count by 2048. Example: 0x100000 blocks print as 1048576
    // >> 11 = 512MB.
    snprintf(text, sizeof text, "Start: 0x%llx(%lldMB)\t Size: 0x%llx(%lldMB) \n", static_cast<unsigned long long>(start),
             static_cast<long long>(start >> 11), static_cast<unsigned long long>(size),
             static_cast<long long>(size >> 11));
    return string(text);
}
