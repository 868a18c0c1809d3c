/*
 * Wraps a virtual drive's data record as an element and answers questions that walk its spans to
 * their arrays: which dedicated spares serve it, and whether any span's array records a foreign
 * drive. The spare list is cached in the element when at least one spare is found. Both queries
 * read the spans first and pass a failed read's status through.
 */
#include "RaidManager/VirtualDisk.h"

#include <algorithm>
#include <vector>

#include "RaidManager/Array.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/Span.h"
#include "RaidManager/Spare.h"

VdData::~VdData() {}

VirtualDisk::VirtualDisk(VdData* data, Controller* controller)
    : RaidElement(data, controller), vdData(data), dedicatedSpares(nullptr)
{
}

VirtualDisk::~VirtualDisk()
{
    // The cached spare container belongs to this element.
    delete dedicatedSpares;
}

RaidElement* VirtualDisk::create(RaidElementData* data, Controller* controller)
{
    return createElementOver<VirtualDisk, VdData>(data, controller);
}

int VirtualDisk::getDedicatedSpares(ArrayList<Spare*>** spares, PhysicalDevice** unread)
{
    // Cleared first, so a caller never sees a drive left over from an earlier call.
    if (unread != nullptr)
        *unread = nullptr;
    // A cached list is returned without reading the spans again. An empty result is never cached,
    // so a disk without spares reads its spans on every call.
    if (dedicatedSpares != nullptr) {
        *spares = dedicatedSpares;
        return 0;
    }
    ArrayList<Span*>* spans = nullptr;
    int status = getSpans(&spans);
    if (status != 0)
        return status;
    ArrayList<Spare*>* found = new (noThrowNew) ArrayList<Spare*>(4);
    if (found == nullptr)
        return -1;
    // The device ids of the spares found so far: a drive dedicated to two arrays is one spare.
    std::vector<uint16_t> ids;
    for (unsigned char s = 0; spans != nullptr && s < spans->count(); ++s) {
        Array* array = nullptr;
        ArrayList<Spare*>* arraySpares = nullptr;
        Span* span = spans->get(s);
        // A span whose array or spare list cannot be had is skipped rather than failing the whole
        // list.
        if (span == nullptr || span->getArray(&array) != 0 || array == nullptr ||
            array->getSpares(&arraySpares) != 0 || arraySpares == nullptr)
            continue;
        for (unsigned char i = 0; i < arraySpares->count(); ++i) {
            Spare* spare = arraySpares->get(i);
            PhysicalDevice* pd = nullptr;
            uint16_t id = 0;
            if (spare == nullptr || spare->getPd(&pd) != 0 || pd == nullptr)
                continue;
            // The drive's information could not be read: the spare is there, its drive unknown,
            // so the list is not made (a spare left out would read as "no spare").
            if ((status = pd->getDeviceId(&id)) != 0) {
                if (unread != nullptr)
                    *unread = pd;
                delete found;
                return status;
            }
            // Example: two arrays both listing the spare with id 9 add it once, as the first Spare
            // seen.
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(id);
                found->add(spare);
            }
        }
    }
    // With no spare found, *spares is null and the status is 0.
    if (found->count() == 0) {
        delete found;
        found = nullptr;
    }
    dedicatedSpares = found;
    *spares = dedicatedSpares;
    return 0;
}

int VirtualDisk::hasForeignPd(uint8_t* answer)
{
    ArrayList<Span*>* spans = nullptr;
    int status = getSpans(&spans);
    if (status != 0)
        return status;
    // The span read succeeded but gave no list.
    if (spans == nullptr)
        return -1;
    // Each span answers through its array's recorded foreign-drive flag; a failed array lookup
    // gives that status instead of an answer.
    return findAnswerOne(spans, answer, [](Span* span, uint8_t* foreign) {
        Array* array = nullptr;
        if (span == nullptr)
            return -1;
        int lookup = span->getArray(&array);
        return lookup != 0 ? lookup : Array::hasForeignPdIfRecorded(array, foreign);
    });
}
