/*
 * Implements the drive element over its PdData. Text blocks are built in a local string and copied
 * out only when the data object's block succeeds. The array and spare links are unowned pointers
 * that start null and are set after construction.
 */
#include "RaidManager/PhysicalDevice.h"

#include "RaidManager/Spare.h"

PdData::~PdData() {}

PhysicalDevice::PhysicalDevice(PdData* data, Controller* controller)
    : RaidElement(data, controller), pdData(data), array(nullptr), spare(nullptr)
{
}

PhysicalDevice::~PhysicalDevice() {}

int PhysicalDevice::toString(string* text, PdBlockRead* failed)
{
    string block;
    // Without a data object the result is -1 and `failed` is not written.
    const int status = pdData != nullptr ? pdData->toString(&block, failed) : -1;
    if (status != 0)
        return status;
    // A hot spare's block ends with the spare's own text instead of a single line end.
    if (spare != nullptr)
        block += spare->toString();
    else
        block += "\n";
    *text = block;
    return 0;
}

namespace {

// One block of the drive's data object, followed by one line end; nothing written on failure.
int blockWithLineEnd(PdData* data, int (PdData::*format)(string*, PdBlockRead*), string* text,
                     PdBlockRead* failed)
{
    string block;
    // The chosen PdData member is called through the member pointer, so both detail blocks share
    // the null check and the line end.
    const int status = data != nullptr ? (data->*format)(&block, failed) : -1;
    if (status != 0)
        return status;
    block += "\n";
    *text = block;
    return 0;
}

}  // namespace

int PhysicalDevice::formatStateDetails(string* text, PdBlockRead* failed)
{
    return blockWithLineEnd(pdData, &PdData::formatStateDetails, text, failed);
}

int PhysicalDevice::formatSecurityDetails(string* text, PdBlockRead* failed)
{
    return blockWithLineEnd(pdData, &PdData::formatSecurityDetails, text, failed);
}


RaidElement* PhysicalDevice::create(RaidElementData* data, Controller* controller)
{
    return createElementOver<PhysicalDevice, PdData>(data, controller);
}

int PhysicalDevice::setArray(Array* memberOf)
{
    array = memberOf;
    return 0;
}

int PhysicalDevice::getArray(Array** memberOf)
{
    if (memberOf != nullptr)
        *memberOf = array;
    return 0;
}

int PhysicalDevice::setSpare(Spare* spareOf)
{
    spare = spareOf;
    return 0;
}
