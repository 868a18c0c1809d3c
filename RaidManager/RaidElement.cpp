/*
 * Implements the element bases: an element owns and deletes its data object, which owns and
 * deletes its identifier, and the element gets its identifier through it.
 */
#include "RaidManager/RaidElement.h"

#include "ControllerMgmt/Controller.h"

// A null controller leaves the controller identifier null.
RaidElementData::RaidElementData(Controller* controller, RaidElementId* id)
    : controller(controller), controllerId(controller != nullptr ? controller->controllerId() : nullptr), id(id)
{
}

RaidElementData::~RaidElementData()
{
    delete id;
}

RaidElement::RaidElement(RaidElementData* data, Controller* controller) : controller(controller), data(data) {}

RaidElement::~RaidElement()
{
    delete data;
}

RaidElementId* RaidElement::getId() const
{
    // An element without a data object has no identifier.
    return data != nullptr ? data->getId() : nullptr;
}
