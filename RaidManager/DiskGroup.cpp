/*
 * Keeps the arrays of one disk group in a list created on the first add and reports their count.
 * Its foreign-drive question is put to each array through Array::hasForeignPdIfRecorded.
 */
#include "RaidManager/DiskGroup.h"

#include <cstdio>

#include "RaidManager/Array.h"

DgData::~DgData() {}

DiskGroup::DiskGroup(DgData* data, Controller* controller) : RaidElement(data, controller), dgData(data), arrays(nullptr)
{
}

DiskGroup::~DiskGroup()
{
    delete arrays;
}

int DiskGroup::toString(string* text)
{
    if (arrays == nullptr || text == nullptr)
        return -1;
    char line[40];
    snprintf(line, sizeof line, "Number of Spans: %d\n", arrays->count());
    *text = line;
    return 0;
}

RaidElement* DiskGroup::create(RaidElementData* data, Controller* controller)
{
    // A data object of another kind is not taken over: the group is built without one.
    return new (noThrowNew) DiskGroup(dynamic_cast<DgData*>(data), controller);
}

int DiskGroup::addArray(Array* array)
{
    return appendToList(arrays, array);
}

int DiskGroup::getArrays(ArrayList<Array*>** list)
{
    if (arrays == nullptr)
        return -1;
    if (list != nullptr)
        *list = arrays;
    return 0;
}

int DiskGroup::hasForeignPd(uint8_t* answer)
{
    if (arrays == nullptr)
        return -1;
    // The per-array check passes over an array without a record with 0, so such an array adds
    // nothing instead of failing the whole group.
    return findAnswerOne(arrays, answer, &Array::hasForeignPdIfRecorded);
}
