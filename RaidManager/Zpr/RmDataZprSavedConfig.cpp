// The saved-configuration file of RmDataZpr: saving the controller's configuration and
// properties, and restoring them.
//
// A restore changes the controller only after everything has been checked: the file (by
// SavedConfigFile), then every drive the configuration names (present, and unconfigured good
// so that the controller can take it) and every logical drive's target id (not configured on
// the controller already). Only then are the drives spun up and the configuration sent, so a
// refused restore leaves the controller as it was.
#include "ControllerMgmt/LinExpLd.h"
#include "DataProvider/ControllerId.h"
#include "DataProvider/DcmdOpcodes.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/RmDataZpr.h"
#include "RaidManager/Zpr/SavedConfigFile.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerProperties.h"
#include "RaidManager/Zpr/ZprData.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"

namespace {

// A member the saved configuration already had missing: no drive stands for it.
const uint16_t MISSING_MEMBER = 0xFFFF;

// The drive's read that failed with `status`, into `unread` with the drive's address in the drive
// list (which made the element, so it is known without a read): the status.
int driveUnread(PhysicalDevice* pd, int status, RestoreUnread* unread)
{
    const PdIdZpr* id = dynamic_cast<const PdIdZpr*>(pd->getId());
    if (status != 0 && id != nullptr && unread->read == RestoreUnread::Read::NONE) {
        unread->read = RestoreUnread::Read::DRIVE_INFO;
        unread->enclosureId = id->getEnclosureDeviceId();
        unread->slot = id->getSlotNumber();
        unread->status = status;
    }
    return status;
}

// The drive of the list with the device id: 0 with `found` (null when none has it), else the
// status of a drive's information that could not be read on the way, into `unread`.
int findDrive(ArrayList<PhysicalDevice*>* drives, uint16_t deviceId, PhysicalDevice** found, RestoreUnread* unread)
{
    *found = nullptr;
    for (uint8_t i = 0; i < drives->count(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t id = 0;
        if (pd == nullptr)
            continue;
        if (const int status = pd->getDeviceId(&id))
            return driveUnread(pd, status, unread);
        if (id == deviceId) {
            *found = pd;
            return 0;
        }
    }
    return 0;
}

// The drive for a saved entry: 0 with its current sequence number in `sequence`, -1 when no
// drive has the id or the drive is not unconfigured good (the controller would refuse it, or
// worse, take a drive in use), else the status of a failed read of a drive's information, which
// goes into `unread`.
int takeDrive(ArrayList<PhysicalDevice*>* drives, uint16_t deviceId, uint16_t* sequence, RestoreUnread* unread)
{
    PhysicalDevice* pd = nullptr;
    int status = findDrive(drives, deviceId, &pd, unread);
    if (status != 0)
        return status;
    if (pd == nullptr)
        return -1;
    uint16_t state = 0;
    status = pd->getFirmwareState(&state);
    if (status == 0 && state != PD_STATE_UNCONFIGURED_GOOD)
        return -1;
    if (status == 0)
        status = pd->getSequenceNumber(sequence);
    return driveUnread(pd, status, unread);
}

// The read of a restore step that failed with `status`, into `unread`: the status.
int unreadFor(RestoreUnread* unread, RestoreUnread::Read read, int status)
{
    if (status != 0 && unread->read == RestoreUnread::Read::NONE) {
        unread->read = read;
        unread->status = status;
    }
    return status;
}

}  // namespace

int RmDataZpr::saveConfig(const char* fileName)
{
    if (zprData == nullptr)
        return -1;
    ZprConfigBuffer config;
    int status = zprData->readConfig(&config, 0);
    if (status != 0)
        return status;
    uint8_t properties[ZprControllerProperties::SIZE] = {};
    status = ZprData::sendCommand(controller, DCMD_ADP_GET_PROPERTIES, 0, properties, sizeof properties);
    if (status != 0)
        return status;
    return SavedConfigFile::write(fileName, config, properties);
}

int RmDataZpr::fitSavedConfig(ZprConfigBuffer& config, ArrayList<PhysicalDevice*>* drives, RestoreUnread* unread)
{
    for (uint32_t a = 0; a < config.arrayCount(); ++a) {
        const ZprArrayRecord array = config.arrayRecord(a);
        for (uint32_t d = 0; d < array.driveEntryCount(); ++d) {
            ZprArrayDrive entry = array.drive(d);
            if (entry.deviceId() == MISSING_MEMBER) {
                PhysicalDevice* member = nullptr;
                if (const int status = findDrive(drives, MISSING_MEMBER, &member, unread))
                    return status;
                if (member == nullptr)
                    continue;
            }
            uint16_t sequence = 0;
            const int status = takeDrive(drives, entry.deviceId(), &sequence, unread);
            if (status != 0)
                return status;
            entry.setSequenceNumber(sequence);
        }
    }
    // A target id the controller has configured already would make the add fail half-way, or
    // shadow the drive that has it.
    ZprConfigBuffer current;
    const int status = zprData != nullptr ? unreadFor(unread, RestoreUnread::Read::CONFIG, zprData->readConfig(&current, 0)) : -1;
    if (status != 0)
        return status;
    for (uint32_t l = 0; l < config.ldCount(); ++l) {
        ZprLdRecord ld = config.ldRecord(l);
        for (uint32_t c = 0; c < current.ldCount(); ++c)
            if (current.ldRecord(c).targetId() == ld.targetId())
                return -1;
        ld.setReference(ld.targetId(), 0);
    }
    for (uint32_t s = 0; s < config.spareCount(); ++s) {
        ZprSpareRecord spare = config.spareRecord(s);
        uint16_t sequence = 0;
        const int taken = takeDrive(drives, spare.deviceId(), &sequence, unread);
        if (taken != 0)
            return taken;
        spare.setSequenceNumber(sequence);
    }
    return 0;
}

int RmDataZpr::spinUpSavedDrives(const ZprConfigBuffer& config, ArrayList<PhysicalDevice*>* drives,
                                 RestoreUnread* unread)
{
    for (uint32_t a = 0; a < config.arrayCount(); ++a) {
        const ZprArrayRecord array = config.arrayRecord(a);
        for (uint32_t d = 0; d < array.driveEntryCount(); ++d) {
            PhysicalDevice* pd = nullptr;
            int status = findDrive(drives, array.drive(d).deviceId(), &pd, unread);
            if (status == 0 && pd != nullptr)
                status = unreadFor(unread, RestoreUnread::Read::SPIN_UP, pd->spinUp());
            if (status != 0)
                return status;
        }
    }
    return 0;
}

int RmDataZpr::restoreConfig(const char* fileName, RestoreUnread* wanted)
{
    RestoreUnread ignored;
    RestoreUnread* unread = wanted != nullptr ? wanted : &ignored;
    SavedConfigFile file;
    int status = file.read(fileName);
    if (status != 0)
        return status;
    RaidManager* manager = getRaidManager(controller);
    if (manager == nullptr)
        return -1;
    status = manager->refresh();
    if (status != 0)
        return status;
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr)
        return -1;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    status = unreadFor(unread, RestoreUnread::Read::DRIVE_LIST, getAllPdsRaw(&drives));
    if (status != 0 || drives == nullptr) {
        deleteOwnedList(drives);
        return status != 0 ? status : -1;
    }
    ZprConfigBuffer config = file.config();
    status = fitSavedConfig(config, drives, unread);
    if (status == 0)
        status = spinUpSavedDrives(config, drives, unread);
    deleteOwnedList(drives);
    if (status != 0)
        return status;
    status = ZprData::sendCommand(controller, DCMD_CFG_ADD, 0, file.config().view().writableData(), file.configSize());
    if (status != 0)
        return status;
    // The controller has the configuration now; disks the operating system fails to see do
    // not undo that.
    const uint8_t adapterNumber = controllerId != nullptr ? controllerId->getNumber() : 0;
    LinExpLd::instance(adapterNumber)->expose(controller, 0, EXPOSE_ADD_NEW);
    uint16_t sequence = 0;
    status = unreadFor(unread, RestoreUnread::Read::PROPERTIES, adapter->getPropertiesSequenceNumber(&sequence));
    if (status != 0)
        return status;
    ZprControllerProperties properties(file.properties(), ZprControllerProperties::SIZE);
    properties.view().setU16(ZprControllerProperties::SEQUENCE_NUMBER, sequence);
    return ZprData::sendCommand(controller, DCMD_ADP_SET_PROPERTIES, 0, file.properties(), ZprControllerProperties::SIZE);
}
