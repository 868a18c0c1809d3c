/*
 * Builds the model's elements (adapter, drives, virtual drives, arrays, disk groups, spans,
 * spares) by pairing a Zpr data object with the factory's element, and turns a configuration
 * buffer into an RmCfg snapshot. Every create method hands its identifier to the data object, and
 * the data object to the element, so a failure at each step deletes whatever has no owner yet.
 * parseConfig reads the logical drives first, and they bring in their spans, arrays and disk
 * groups. The spares come next, since a dedicated one looks up arrays the logical drives made, and
 * foreign marking comes last. The object keeps the ZprData instance, a drive cache that
 * resetCaches rebuilds, and an enclosure list that lives until destruction.
 */
#include "RaidManager/Zpr/RmDataZpr.h"

#include "ControllerMgmt/Controller.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/Memory.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementFactory.h"
#include "RaidManager/RmCfg.h"
#include "RaidManager/Span.h"
#include "RaidManager/Spare.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/AdapterDataZpr.h"
#include "RaidManager/Zpr/ArrayDataZpr.h"
#include "RaidManager/Zpr/PdDataZpr.h"
#include "RaidManager/Zpr/SpanDataZpr.h"
#include "RaidManager/Zpr/SpareDataZpr.h"
#include "RaidManager/Zpr/VdDataZpr.h"
#include "RaidManager/Zpr/ZprData.h"

namespace {

// The element the factory builds for the type code over `data`, as an Element; null when
// there is none (the data object, and with it its identifier, is deleted then).
template <class Element>
Element* buildElement(unsigned char typeCode, RaidElementData* data, Controller* controller)
{
    if (data == nullptr)
        return nullptr;
    RaidElementFactory* factory = RaidElementFactory::instance();
    // A missing factory gives a null element, so the data object is deleted below as if no element
    // had been made.
    RaidElement* element = factory != nullptr ? factory->create(typeCode, data, controller) : nullptr;
    Element* built = dynamic_cast<Element*>(element);
    if (built == nullptr) {
        // An element of another kind took the data object over; otherwise nobody did.
        if (element != nullptr)
            delete element;
        else
            delete data;
    }
    return built;
}

}  // namespace

RmDataZpr::RmDataZpr(Controller* controller)
    : RmData(controller), zprData(ZprData::instance(controller)), driveCache(nullptr), enclosureList(nullptr)
{
}

RmDataZpr::~RmDataZpr()
{
    // The shared data object is released only when the constructor obtained one.
    if (zprData != nullptr)
        ignoreStatus(ZprData::release(controller), "the controller's data object may be released already");
    deleteDriveCache();
    delete[] enclosureList;
}

RmData* RmDataZpr::create(Controller* controller)
{
    // Null when the allocation fails.
    return new (noThrowNew) RmDataZpr(controller);
}

void RmDataZpr::deleteDriveCache()
{
    for (unsigned char i = 0; driveCache != nullptr && i < driveCache->count(); ++i)
        delete driveCache->get(i);
    delete driveCache;
    // Resetting to null lets resetCaches and the destructor both call this without deleting twice.
    driveCache = nullptr;
}

int RmDataZpr::resetCaches()
{
    // The enclosure list is deliberately not dropped here: once read, it is kept until this
    // object dies. The adapter's records live in its own data object, which a refresh replaces.
    if (zprData != nullptr)
        ignoreStatus(zprData->resetCaches(), "frees the cached records: always 0");
    deleteDriveCache();
    // A drive list that cannot be read leaves the cache absent; the lookups build it again.
    ArrayList<PhysicalDevice*>* rebuilt = nullptr;
    // On a failed read the cache stays null after deleteDriveCache, yet the reset still returns 0.
    if (getAllPdsRaw(&rebuilt) == 0)
        driveCache = rebuilt;
    return 0;
}

int RmDataZpr::getAdapter(Adapter** adapter)
{
    if (adapter == nullptr)
        return -1;
    AdapterDataZpr* data = new (noThrowNew) AdapterDataZpr(controller, nullptr);
    // The adapter's data object has no identifier; a failed allocation reaches buildElement as
    // null and returns null, so *adapter is left unchanged.
    Adapter* built = buildElement<Adapter>(ELEMENT_TYPE_ADAPTER, data, controller);
    if (built == nullptr)
        return -1;
    *adapter = built;
    return 0;
}

PhysicalDevice* RmDataZpr::createPd(PdIdZpr* id)
{
    if (id == nullptr)
        return nullptr;
    PdDataZpr* data = new (noThrowNew) PdDataZpr(controller, id);
    // The data object never took the id, so it is freed here; once the data exists, buildElement
    // frees both if no element is made.
    if (data == nullptr) {
        delete id;
        return nullptr;
    }
    return buildElement<PhysicalDevice>(ELEMENT_TYPE_PD, data, controller);
}

int RmDataZpr::createVdWithRecord(VdIdZpr* id, const ZprLdRecord* record, VirtualDisk** vd)
{
    VirtualDisk* built = nullptr;
    VdDataZpr* data = id != nullptr ? new (noThrowNew) VdDataZpr(controller, id) : nullptr;
    // With a null id no data is made, buildElement returns null and *vd becomes null; the method
    // still returns 0, so callers must check the element.
    if (id != nullptr && data == nullptr)
        delete id;
    // The settings and layout are the record's own bytes, which the data object writes back
    // through; a read-only buffer leaves the data to read the logical drive itself.
    uint8_t* bytes = record != nullptr ? record->view().writableData() : nullptr;
    // Properties and parameters are set only when both the data object and a writable record
    // buffer exist.
    if (data != nullptr && bytes != nullptr) {
        data->setProperties(bytes + ZprLdRecord::TARGET_ID);
        data->setParameters(bytes + ZprLdRecord::PARAMETERS);
    }
    built = buildElement<VirtualDisk>(ELEMENT_TYPE_VD, data, controller);
    if (vd != nullptr)
        *vd = built;
    return 0;
}

Array* RmDataZpr::createArray(ArrayIdZpr* id, const ZprArrayRecord& record)
{
    if (id == nullptr)
        return nullptr;
    ArrayDataZpr* data = new (noThrowNew) ArrayDataZpr(controller, id);
    if (data == nullptr) {
        delete id;
        return nullptr;
    }
    // The array's record is set before the element is built, so the element sees it from the
    // start.
    data->setRecord(record);
    return buildElement<Array>(ELEMENT_TYPE_ARRAY, data, controller);
}

DiskGroup* RmDataZpr::createDiskGroup(DiskGroupId* id)
{
    if (id == nullptr)
        return nullptr;
    DgData* data = new (noThrowNew) DgData(controller, id);
    if (data == nullptr) {
        delete id;
        return nullptr;
    }
    return buildElement<DiskGroup>(ELEMENT_TYPE_DISK_GROUP, data, controller);
}

Spare* RmDataZpr::createSpare(const ZprSpareRecord& record)
{
    SpareDataZpr* data = new (noThrowNew) SpareDataZpr(controller, nullptr);
    if (data == nullptr)
        return nullptr;
    data->setRecord(record);
    return buildElement<Spare>(ELEMENT_TYPE_SPARE, data, controller);
}

Span* RmDataZpr::createSpan(const ZprSpanRecord& record)
{
    SpanDataZpr* data = new (noThrowNew) SpanDataZpr(controller, nullptr);
    if (data == nullptr)
        return nullptr;
    data->setRecord(record);
    return buildElement<Span>(ELEMENT_TYPE_SPAN, data, controller);
}

Array* RmDataZpr::findArrayByRef(ArrayList<Array*>* arrays, uint16_t arrayRef)
{
    // Returns the first array whose ArrayIdZpr reference matches; a null list, or a member that is
    // not an ArrayIdZpr, matches nothing.
    for (unsigned char i = 0; arrays != nullptr && i < arrays->count(); ++i) {
        Array* array = arrays->get(i);
        ArrayIdZpr* id = array != nullptr ? dynamic_cast<ArrayIdZpr*>(array->getId()) : nullptr;
        if (id != nullptr && id->getArrayRef() == arrayRef)
            return array;
    }
    return nullptr;
}

int RmDataZpr::linkArrayDrives(const ZprConfigBuffer& buffer, uint16_t arrayRef, Array* array, uint8_t foreign)
{
    if (array == nullptr)
        return -1;
    const uint32_t arrays = buffer.arrayCount();
    for (uint32_t a = 0; a < arrays; ++a) {
        ZprArrayRecord record = buffer.arrayRecord(a);
        // When no present record carries the reference, the array is left without drives and the
        // result is still 0.
        if (!record.isPresent() || record.arrayRef() != arrayRef)
            continue;
        // Only the first record with the reference counts.
        for (uint32_t d = 0; d < record.driveEntryCount(); ++d) {
            ZprArrayDrive entry = record.drive(d);
            PhysicalDevice* pd = pdElementFor(entry.deviceId());
            // Any drive entry without an element fails the whole link, leaving the drives linked
            // so far in the array.
            if (pd == nullptr)
                return -1;
            if (foreign == 1) {
                ignoreStatus(pd->setForeignState(entry.state()), "a setter of the snapshot: always 0");
                if (entry.sequenceNumber() == 0)
                    ignoreStatus(pd->markOutdated(), "a setter of the snapshot: always 0");
            }
            // The drive is added to the array before it is pointed back at the array.
            if (array->addPd(pd) != 0)
                return -1;
            ignoreStatus(pd->setArray(array), "a setter of the snapshot: always 0");
        }
        return 0;
    }
    return 0;
}

int RmDataZpr::addSpanOfLd(const ZprConfigBuffer& buffer, const ZprSpanRecord& spanRecord, VirtualDisk* vd,
                           RmCfg* cfg, DiskGroup** group, uint8_t* groupCounter, uint8_t foreign)
{
    const uint16_t ref = spanRecord.arrayRef();
    // An array made for an earlier span or logical drive is reused: only the virtual drive and the
    // span are added to it, and no group is created.
    Array* array = findArrayByRef(cfg->getArrays(), ref);
    if (array == nullptr) {
        ZprArrayRecord record;
        // Takes the first record carrying the reference; when none does, the array is made from an
        // empty record.
        for (uint32_t a = 0; a < buffer.arrayCount() && !record.isPresent(); ++a)
            if (buffer.arrayRecord(a).arrayRef() == ref)
                record = buffer.arrayRecord(a);
        array = createArray(new (noThrowNew) ArrayIdZpr(ref), record);
        if (array == nullptr)
            return -1;
        if (cfg->getArrays()->add(array) != 0) {
            // Once in the list the array belongs to the configuration; before that, a failed add
            // must delete it here.
            delete array;
            return -1;
        }
        // No read: the configuration read's own drive entries are linked; this fails only when
        // no element can be made, and an array without its drives is no configuration.
        if (int status = linkArrayDrives(buffer, ref, array, foreign))
            return status;
        // The group is made lazily and numbered from the shared counter. For example, LD0 spanning
        // new arrays 0 and 1 puts both in group 0, and LD1 on new array 2 gets group 1.
        if (*group == nullptr) {
            *group = createDiskGroup(new (noThrowNew) DiskGroupId((*groupCounter)++));
            if (*group == nullptr)
                return -1;
            if (cfg->getDiskGroups()->add(*group) != 0) {
                delete *group;
                *group = nullptr;
                return -1;
            }
        }
        if ((*group)->addArray(array) != 0)
            return -1;
        ignoreStatus(array->setDiskGroup(*group), "a setter of the snapshot: always 0");
    }
    if (array->addVirtualDisk(vd) != 0)
        return -1;
    Span* span = createSpan(spanRecord);
    if (span == nullptr)
        return -1;
    ignoreStatus(span->setArray(array), "a setter of the snapshot: always 0");
    // The virtual drive's data owns the span from here on.
    return vd->addSpan(span) == 0 ? 0 : (delete span, -1);
}

int RmDataZpr::readLogicalDrive(const ZprConfigBuffer& buffer, const ZprLdRecord& ld, RmCfg* cfg,
                                uint8_t* groupCounter, uint8_t foreign)
{
    VirtualDisk* vd = nullptr;
    // A failed VdIdZpr allocation passes a null id, which yields a null vd below.
    ignoreStatus(createVdWithRecord(new (noThrowNew) VdIdZpr(ld.targetId(), ld.sequenceNumber()), &ld, &vd),
                 "builds the element from the configuration read's record (always 0); the element, "
                 "or null, tells the outcome");
    if (vd == nullptr)
        return -1;
    // After a successful add the configuration's list owns vd, so later failures do not delete it
    // here.
    if (cfg->getVds()->add(vd) != 0) {
        delete vd;
        return -1;
    }
    // Reset for each logical drive, so its new arrays share one group of their own.
    DiskGroup* group = nullptr;   // the logical drive's own group, once it brings in an array
    for (uint32_t s = 0; s < ld.spanEntryCount(); ++s) {
        int status = addSpanOfLd(buffer, ld.span(s), vd, cfg, &group, groupCounter, foreign);
        if (status != 0)
            return status;
    }
    return 0;
}

int RmDataZpr::readSpare(const ZprSpareRecord& record, RmCfg* cfg, ArrayList<Spare*>* built)
{
    Spare* spare = createSpare(record);
    if (spare == nullptr)
        return -1;
    // On a failed adopt the spare is still here and must be deleted.
    if (cfg->adoptSpare(spare) != 0) {
        delete spare;
        return -1;
    }
    if (built->add(spare) != 0)
        return -1;
    PhysicalDevice* pd = pdElementFor(record.deviceId());
    if (pd == nullptr)
        return -1;
    ignoreStatus(pd->setSpare(spare), "a setter of the snapshot: always 0");
    ignoreStatus(spare->setPd(pd), "a setter of the snapshot: always 0");
    // A global spare joins the configuration's spare list; a dedicated one is linked both ways to
    // each array it names, and each of those arrays must already exist.
    if (!record.isDedicated())
        return cfg->getSpares()->add(spare);
    for (uint32_t i = 0; i < record.arrayRefEntryCount(); ++i) {
        Array* array = findArrayByRef(cfg->getArrays(), record.arrayRef(i));
        if (array == nullptr)
            return -1;
        if (array->addSpare(spare) != 0 || spare->addArray(array) != 0)
            return -1;
    }
    return 0;
}

int RmDataZpr::parseConfig(const ZprConfigBuffer& buffer, RmCfg** config, uint8_t foreign)
{
    // Only a buffer whose records lie where its header says is walked, and never more records
    // than a list can hold.
    if (!buffer.isPresent() || buffer.checkLayout() != ZprConfigBuffer::LAYOUT_OK ||
        buffer.arrayCount() > MAX_LIST_ITEMS || buffer.ldCount() > MAX_LIST_ITEMS ||
        buffer.spareCount() > MAX_LIST_ITEMS)
        return -1;
    // Either check above failing returns -1 before anything is allocated.
    RmCfg* cfg = new (noThrowNew) RmCfg();
    if (cfg == nullptr)
        return -1;
    cfg->setDiskGroups(new (noThrowNew) ArrayList<DiskGroup*>(4));
    // The counts, checked above against MAX_LIST_ITEMS, set the initial list capacities.
    cfg->setArrays(new (noThrowNew) ArrayList<Array*>(static_cast<unsigned char>(buffer.arrayCount())));
    cfg->setVds(new (noThrowNew) ArrayList<VirtualDisk*>(static_cast<unsigned char>(buffer.ldCount())));
    cfg->setSpares(new (noThrowNew) ArrayList<Spare*>(4));
    ArrayList<Spare*>* allSpares = new (noThrowNew) ArrayList<Spare*>(4);   // every spare built
    // All five allocations are checked together; any failure skips every loop below and goes
    // straight to cleanup.
    int status = (cfg->getDiskGroups() != nullptr && cfg->getArrays() != nullptr && cfg->getVds() != nullptr &&
                  cfg->getSpares() != nullptr && allSpares != nullptr)
                     ? 0
                     : -1;
    uint8_t groupCounter = 0;
    // Each loop stops at the first nonzero status, and that status is what the caller receives.
    for (uint32_t i = 0; status == 0 && i < buffer.ldCount(); ++i)
        status = readLogicalDrive(buffer, buffer.ldRecord(i), cfg, &groupCounter, foreign);
    for (uint32_t i = 0; status == 0 && i < buffer.spareCount(); ++i)
        status = readSpare(buffer.spareRecord(i), cfg, allSpares);
    ArrayList<VirtualDisk*>* vds = cfg->getVds();
    for (unsigned char i = 0; status == 0 && vds != nullptr && i < vds->count(); ++i) {
        uint8_t isForeign = 0;
        // A virtual drive with a foreign drive is marked foreign, and so is every virtual drive
        // when the whole buffer is foreign.
        status = vds->get(i)->hasForeignPd(&isForeign);
        // Every drive of a foreign configuration's buffer is foreign, also one whose own drives
        // the controller does not have (a missing drive is no foreign drive).
        if (status == 0 && (isForeign == 1 || foreign != 0))
            ignoreStatus(vds->get(i)->markForeign(), "a setter of the snapshot: always 0");
    }
    if (status != 0) {
        // Drive elements are looked up rather than built here, but setArray and setSpare linked
        // them into cfg; unlinkDrives runs before cfg is deleted on failure.
        cfg->unlinkDrives();
        delete allSpares;
        delete cfg;
        return status;
    }
    // allSpares is only a working list, deleted on both paths; *config is written only on success.
    delete allSpares;
    *config = cfg;
    return 0;
}
