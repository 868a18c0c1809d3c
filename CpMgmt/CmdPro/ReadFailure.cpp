/*
 * Prints the one line that names a read which failed, and returns a non-zero status for the
 * command to end with. Every printer ends in failure(), which turns a status of 0 into -1. The
 * block-read and change-step functions only pick, by the enum they receive, which printer runs.
 * The drive variants take the enclosure and slot from the drive's model id through placeOf, and
 * fall back to a line naming only the read. lookUpDrive is the one function that does a read of
 * its own: it looks a drive up, then reads its state, so that a failure in either step is reported
 * here.
 */
#include "CpMgmt/CmdPro/ReadFailure.h"

#include <cstdio>

#include "CpMgmt/EnclosureIdText.h"
#include "Output/VoMessage.h"
#include "Output/VtMessages.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/VirtualDisk.h"

namespace {

// For example, status 5 gives 5, and status 0 (a failure that carried no status) gives -1.
int failure(int status)
{
    return status != 0 ? status : -1;
}

// The slot of an element the configuration made: it came with no drive-list entry.
const uint8_t SLOT_NOT_LISTED = 255;

// The drive's place, or null for a drive without one (its line then names the read alone).
const PdIdZpr* placeOf(PhysicalDevice* drive)
{
    // A drive whose id is not of the PdIdZpr type counts as having no place, like a null drive.
    const PdIdZpr* id = drive != nullptr ? dynamic_cast<const PdIdZpr*>(drive->getId()) : nullptr;
    // A slot of 255 marks an element that came from the configuration, which has no enclosure and
    // slot to print.
    return id != nullptr && id->getSlotNumber() != SLOT_NOT_LISTED ? id : nullptr;
}

// What the lookup answered, checked: see lookUpDrive.
int checkDriveLookup(uint8_t adapterNumber, uint16_t enclosureId, uint8_t slot, int lookup, PhysicalDevice* pd)
{
    // A failed lookup is reported with the address the caller asked for, because no drive was
    // found.
    if (lookup != 0)
        return driveUnreadable(adapterNumber, enclosureId, slot, lookup);
    // Not found is success here: the drive list was read and lacks the drive, and the caller
    // reports that.
    if (pd == nullptr)
        return 0;
    uint16_t state = 0;
    // The state itself is thrown away. The call only makes sure the drive's information can be
    // read, and reports the failure now if it cannot.
    const int status = pd->getFirmwareState(&state);
    return status != 0 ? driveUnreadable(adapterNumber, enclosureId, slot, status) : 0;
}

}  // namespace

int vdListUnreadable(int status)
{
    // This message takes no adapter number.
    printMessage(MSG_VD_LIST_FAILED);
    return failure(status);
}

int vdUnreadable(uint8_t adapterNumber, uint8_t targetId, int status)
{
    printMessage(MSG_VD_DATA_FAILED, static_cast<int>(adapterNumber), static_cast<int>(targetId));
    return failure(status);
}

int vdBlockUnreadable(uint8_t adapterNumber, uint8_t targetId, VdBlockRead read, int status)
{
    // VdBlockRead::Drive, and any value not listed, fall through to the drive's own message.
    switch (read) {
    case VdBlockRead::OemData: return oemDataUnreadable(adapterNumber, status);
    case VdBlockRead::SsdCacheList: return ssdCacheListUnreadable(adapterNumber, status);
    case VdBlockRead::ControllerInfo: return controllerInfoUnreadable(adapterNumber, status);
    case VdBlockRead::Drive: break;
    }
    return vdUnreadable(adapterNumber, targetId, status);
}

int driveUnreadable(uint8_t adapterNumber, uint16_t enclosureId, uint8_t slot, int status)
{
    printMessage(MSG_PD_INFO_READ_FAILED, static_cast<int>(adapterNumber), formatEnclosureId(enclosureId),
                 static_cast<int>(slot));
    return failure(status);
}

int driveUnreadable(uint8_t adapterNumber, PhysicalDevice* drive, int status)
{
    const PdIdZpr* id = placeOf(drive);
    // Without a place, the line names only the operation "get PD info".
    if (id == nullptr) {
        printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get PD info");
        return failure(status);
    }
    return driveUnreadable(adapterNumber, id->getEnclosureDeviceId(), id->getSlotNumber(), status);
}

int driveListUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get PD list");
    return failure(status);
}

int configUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "read configuration");
    return failure(status);
}

int controllerPropertiesUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get adapter properties");
    return failure(status);
}

int driveBlockUnreadable(uint8_t adapterNumber, PhysicalDevice* drive, PdBlockRead read, int status)
{
    switch (read) {
    // The configuration failure uses the disk-group list message and not the operation-failed
    // line.
    case PdBlockRead::Configuration:
        printMessage(MSG_DISK_GROUP_LIST_FAILED);
        return failure(status);
    case PdBlockRead::DriveList:
        return driveListUnreadable(adapterNumber, status);
    case PdBlockRead::ControllerInfo: return controllerInfoUnreadable(adapterNumber, status);
    case PdBlockRead::ConnectorInfo: return connectorInfoUnreadable(adapterNumber, status);
    case PdBlockRead::Drive: break;
    }
    return driveUnreadable(adapterNumber, drive, status);
}

int ssdCacheListUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get Tidewell association");
    return failure(status);
}

int controllerInfoUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get adapter info");
    return failure(status);
}

int reservedTargetIdsUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get reserved target ids");
    return failure(status);
}

int planDefaultsUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get VD defaults");
    return failure(status);
}

int oemDataUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get OEM data");
    return failure(status);
}

int readIsOfOem(Adapter* adapter, uint8_t adapterNumber, int32_t oemId, bool* isOfOem)
{
    int32_t answer = 0;
    bool present = false;
    // A failed read leaves `*isOfOem` untouched, so callers must not read it unless this returns
    // 0.
    const int status = adapter->getOemId(&answer, &present);
    if (status != 0)
        return oemDataUnreadable(adapterNumber, status);
    *isOfOem = present && answer == oemId;
    return 0;
}

int biosDataUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get BIOS data");
    return failure(status);
}

int allowedOperationsUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get allowed operations");
    return failure(status);
}

int patrolReadUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get Patrol Read info");
    return failure(status);
}

int driveProgressUnreadable(uint8_t adapterNumber, uint16_t enclosureId, uint8_t slot, int status)
{
    // The text is cut to fit 63 characters; snprintf always ends it with a NUL.
    char what[64] = {};
    snprintf(what, sizeof what, "get progress on Device(Encl-%s Slot-%d)", formatEnclosureId(enclosureId),
             static_cast<int>(slot));
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), what);
    return failure(status);
}

int driveProgressUnreadable(uint8_t adapterNumber, PhysicalDevice* drive, int status)
{
    const PdIdZpr* id = placeOf(drive);
    if (id == nullptr) {
        printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "to get progress on PD");
        return failure(status);
    }
    return driveProgressUnreadable(adapterNumber, id->getEnclosureDeviceId(), id->getSlotNumber(), status);
}

int mirrorInfoUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get mirror information");
    return failure(status);
}

int changeStepUnreadable(uint8_t adapterNumber, const ClearUnread& unread)
{
    // Read::NONE prints nothing and only maps the status, so the caller's own message stands
    // alone.
    switch (unread.read) {
    case ClearUnread::Read::SSD_CACHE_LIST:
        return ssdCacheListUnreadable(adapterNumber, unread.status);
    case ClearUnread::Read::LD_LIST:
        return vdListUnreadable(unread.status);
    case ClearUnread::Read::LD_INFO:
        // The target id is narrowed to 8 bits to fit the virtual-drive message.
        return vdUnreadable(adapterNumber, static_cast<uint8_t>(unread.targetId), unread.status);
    case ClearUnread::Read::CONTROLLER_INFO:
        return controllerInfoUnreadable(adapterNumber, unread.status);
    case ClearUnread::Read::NONE:
        break;
    }
    return failure(unread.status);
}

int connectorInfoUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "get connector information");
    return failure(status);
}

int lookUpDrive(RaidManager* manager, uint8_t adapterNumber, uint16_t enclosureId, uint8_t slot, PhysicalDevice** pd)
{
    *pd = nullptr;
    EnclSlotId address(enclosureId, slot);
    // Without a manager the lookup counts as failed with -1, which checkDriveLookup then reports
    // as an unreadable drive.
    const int lookup = manager != nullptr ? manager->findPdByEnclSlot(&address, pd) : -1;
    return checkDriveLookup(adapterNumber, enclosureId, slot, lookup, *pd);
}
