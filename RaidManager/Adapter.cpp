/*
 * Wraps an AdapterData object as the controller's model element and turns the boot device that the
 * data object names into an element of the model. Both boot lookups first ask the data object for
 * an id, then search the lists of the RAID manager of the element's controller.
 */
#include "RaidManager/Adapter.h"

#include "PavUtil/Memory.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Controller/ZprBiosData.h"

Adapter::Adapter(AdapterData* data, Controller* controller) : RaidElement(data, controller), adapterData(data) {}

Adapter::~Adapter() {}

string Adapter::toString()
{
    return adapterData != nullptr ? adapterData->toString() : string();
}

RaidElement* Adapter::create(RaidElementData* data, Controller* controller)
{
    // Data of another kind is refused here, so create returns null and no Adapter is built over
    // data it would misread.
    AdapterData* adapterData = dynamic_cast<AdapterData*>(data);
    if (adapterData == nullptr)
        return nullptr;
    return new (noThrowNew) Adapter(adapterData, controller);
}

int Adapter::getBootVirtualDrive(VirtualDisk** vd)
{
    VdIdZpr* bootId = nullptr;
    int status = adapterData->getBootVirtualDrive(&bootId);
    // A failure, or success with no id, returns at once with `*vd` untouched; 0 with no id means
    // there is no boot virtual drive.
    if (status != 0 || bootId == nullptr)
        return status;
    RaidManager* manager = getRaidManager(getController());
    ArrayList<VirtualDisk*>* vds = nullptr;
    status = manager != nullptr ? manager->getVds(&vds) : -1;
    if (status == 0 && vds == nullptr)
        status = -1;
    // The search stops at the first match or the first failure. One element without a readable
    // VdId makes the whole lookup -1, even when a later element would match.
    for (unsigned char i = 0; status == 0 && vds != nullptr && i < vds->count(); ++i) {
        VirtualDisk* candidate = vds->get(i);
        VdId* id = candidate != nullptr ? dynamic_cast<VdId*>(candidate->getId()) : nullptr;
        if (id == nullptr) {
            status = -1;
        } else if (id->equals(bootId)) {
            if (vd != nullptr)
                *vd = candidate;
            break;
        }
    }
    // The id was made for the search only.
    delete bootId;
    return status;
}

int Adapter::getBootPhysicalDrive(PhysicalDevice** pd)
{
    // Starts at NONE, so a data object that succeeds without writing the id reads as no boot
    // drive.
    uint16_t bootId = ZprBiosData::BOOT_DEVICE_READ_NONE;
    int status = adapterData->getBootPhysicalDrive(&bootId);
    if (status != 0 || bootId == ZprBiosData::BOOT_DEVICE_READ_NONE)
        return status;
    RaidManager* manager = getRaidManager(getController());
    if (manager == nullptr)
        return -1;
    // Found by the drive list: a boot drive whose own record cannot be read is still the boot
    // drive, and a drive list that cannot be read gives its status, not "no boot drive".
    PhysicalDevice* found = nullptr;
    status = manager->findPdByDeviceId(bootId, &found);
    if (status == 0 && found != nullptr && pd != nullptr)
        *pd = found;
    return status;
}
