#include "RaidManager/PhysicalDevice.h"

#include "RaidManager/Spare.h"

PdData::~PdData() {}

PhysicalDevice::PhysicalDevice(PdData* data, Controller* controller)
    : RaidElement(data, controller), pdData(data), array(nullptr), spare(nullptr)
{
}

PhysicalDevice::~PhysicalDevice() {}

int PhysicalDevice::toString(string* text)
{
    string block;
    const int status = pdData != nullptr ? pdData->toString(&block) : -1;
    if (status != 0)
        return status;
    if (spare != nullptr)
        block += spare->toString();
    else
        block += "\n";
    *text = block;
    return 0;
}

int PhysicalDevice::formatStateDetails(string* text)
{
    string block;
    const int status = pdData != nullptr ? pdData->formatStateDetails(&block) : -1;
    if (status != 0)
        return status;
    block += "\n";
    *text = block;
    return 0;
}

int PhysicalDevice::formatSecurityDetails(string* text)
{
    string block;
    const int status = pdData != nullptr ? pdData->formatSecurityDetails(&block) : -1;
    if (status != 0)
        return status;
    block += "\n";
    *text = block;
    return 0;
}

string PhysicalDevice::toString()
{
    string text;
    return toString(&text) == 0 ? text : string();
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
