/*
 * Implements the hot-spare element: it forwards its two flag queries to the data object, keeps the
 * drive and the served arrays it is given, and builds its text from them. setPd and addArray fill
 * what getPd and getArrays return; until then both answer -1. A spare whose array list is null
 * reads as global, both in getArrays and in toString.
 */
#include "RaidManager/Spare.h"

#include <cstdio>

#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Array.h"

SpareData::~SpareData() {}

Spare::Spare(SpareData* data, Controller* controller)
    : RaidElement(data, controller), spareData(data), pd(nullptr), arrays(nullptr)
{
}

Spare::~Spare()
{
    delete arrays;
}

RaidElement* Spare::create(RaidElementData* data, Controller* controller)
{
    return createElementOver<Spare, SpareData>(data, controller);
}

int Spare::setPd(PhysicalDevice* drive)
{
    pd = drive;
    return 0;
}

int Spare::addArray(Array* array)
{
    return appendToList(arrays, array);
}

int Spare::getPd(PhysicalDevice** drive)
{
    if (pd == nullptr)
        return -1;
    if (drive != nullptr)
        *drive = pd;
    return 0;
}

int Spare::getArrays(ArrayList<Array*>** list)
{
    if (arrays == nullptr)
        return -1;
    if (list != nullptr)
        *list = arrays;
    return 0;
}

int Spare::hasEnclosureAffinity(uint8_t* answer)
{
    return spareData == nullptr ? -1 : spareData->hasEnclosureAffinity(answer);
}

int Spare::isRevertible(uint8_t* answer)
{
    return spareData == nullptr ? -1 : spareData->isRevertible(answer);
}

string Spare::toString()
{
    string text("Hotspare Information: \n");
    text += "Type: ";
    // No type flag is read: a null array list alone is what marks the spare as global.
    text += arrays != nullptr ? "Dedicated" : "Global";
    uint8_t affinity = 0;
    uint8_t revertible = 0;
    // A failed read leaves the flag at 0, so its text is simply left out rather than the whole
    // text failing.
    ignoreStatus(hasEnclosureAffinity(&affinity),
                 "no read: the flag is the spare's record in the refresh's configuration read");
    ignoreStatus(isRevertible(&revertible),
                 "no read: the flag is the spare's record in the refresh's configuration read");
    if (affinity != 0)
        text += ", with enclosure affinity";
    if (revertible != 0)
        text += ", is revertible";
    text += "\n";
    if (arrays != nullptr) {
        text += "Array #: ";
        for (unsigned char i = 0; i < arrays->count(); ++i) {
            Array* array = arrays->get(i);
            uint16_t ref = 0;
            // An array whose number cannot be read is left out; its position still counts.
            if (array == nullptr || array->getArrayRef(&ref) != 0)
                continue;
            char number[16];
            // The separator depends on the position: arrays numbered 3 and 7 append "3", then ",
            // 7", giving "Array #: 3, 7".
            snprintf(number, sizeof number, "%s%d", i == 0 ? "" : ", ", ref);
            text += number;
        }
    }
    text += "\n";
    return text;
}
