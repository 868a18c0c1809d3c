/*
 * Sets or removes hot spares from the controller's own records. process reads the drive list and
 * configuration once into members, then handles each requested drive in turn and stops at the
 * first failure. handleDrive finds the drive in the list, refuses non-disks and array members, and
 * reads its information into driveInfo. It then either removes the spare or builds spareRecord and
 * sends it. These member buffers carry state between methods: buildSpareRecord reads the driveInfo
 * that handleDrive filled, and addDedicatedArrays adds to the record buildSpareRecord started. A
 * dedicated spare must share its logical sector size with the first present drive of each of its
 * arrays.
 */
#include "CpMgmt/CmdPro/Drive/PdHspCp.h"

#include <cstring>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"

namespace {

const char* const OPERATION = "PD hotspare";

// The first present drive of an array record; false when every row is missing.
bool firstPresentDrive(const ZprArrayRecord& record, uint16_t* deviceId)
{
    // Rows holding MISSING_DEVICE_ID are skipped. The first id of any other row is taken.
    const uint32_t rows = record.driveEntryCount();
    for (uint32_t j = 0; j < rows; ++j) {
        if (record.drive(j).deviceId() != MISSING_DEVICE_ID) {
            *deviceId = record.drive(j).deviceId();
            return true;
        }
    }
    return false;
}

}  // namespace

int PdHspCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<PdHspParsedObject> start(cpController, request, "PdHspParsedObject *");
    if (!start)
        return start.result();
    adapter = start.number();
    PdHspParsedObject* own = start.request();
    // A dedicated spare's record has room for 16 arrays: a longer list is refused whole.
    if (own->set != 0 && own->dedicated != 0 && own->arrayNumbers != nullptr &&
        own->arrayNumbers->count() > ZprSpareRecord::MAX_ARRAY_REFS) {
        printMessage(MSG_OPERATION_FAILED, adapter, OPERATION);
        return -1;
    }
    int status = readFirmwarePdList(cpController, pdList);
    // The configuration is read only after the drive list succeeds, and one message covers a
    // failure of either.
    if (status == 0)
        status = readFirmwareConfig(cpController, ConfigSecondRead::Always, config);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, adapter, OPERATION);
        return status;
    }
    for (unsigned char i = 0; own->driveList != nullptr && i < own->driveList->count(); ++i) {
        const PdIdListObject* entry = own->driveList->get(i);
        if (entry == nullptr)
            return -1;
        status = handleDrive(cpController, *own, *entry);
        if (status != 0)
            return status;
    }
    return 0;
}

bool PdHspCp::isArrayMember(uint16_t deviceId) const
{
    const ZprConfigBuffer buffer = configOf(config);
    const uint32_t arrays = arraysRead(config);
    for (uint32_t i = 0; i < arrays; ++i) {
        const ZprArrayRecord record = buffer.arrayRecord(i);
        const uint32_t rows = record.driveEntryCount();
        for (uint32_t j = 0; j < rows; ++j)
            if (record.drive(j).deviceId() == deviceId)
                return true;
    }
    return false;
}

int PdHspCp::handleDrive(CpController* cpController, const PdHspParsedObject& request, const PdIdListObject& entry)
{
    unsigned short enclosureId = entry.getEnclosureId();
    int status = resolveEnclosureId(cpController, &enclosureId);
    if (status != 0)
        return status;
    const int slot = entry.getSlot();
    const ZprPdList list = pdListOf(pdList);
    uint16_t deviceId = 0;
    // The first lookup accepts any device type so that "not found" can be told apart from "not a
    // disk". The second lookup then demands a disk.
    if (!findListedDevice(list, enclosureId, entry.getSlot(), false, &deviceId)) {
        printMessage(MSG_PD_NOT_FOUND, adapter, formatEnclosureId(enclosureId), slot);
        return STATUS_NO_DEVICE;
    }
    if (!findListedDevice(list, enclosureId, entry.getSlot(), true, &deviceId)) {
        printMessage(MSG_OPERATION_FAILED, adapter, OPERATION);
        return STATUS_NO_DEVICE;
    }
    // A drive in any array row of the configuration can't become a spare.
    if (isArrayMember(deviceId)) {
        printMessage(MSG_OPERATION_FAILED, adapter, OPERATION);
        return STATUS_RESOURCE_IN_USE;
    }
    memset(driveInfo, 0, sizeof driveInfo);
    // driveInfo is zeroed first so bytes the reply leaves unset read as zero.
    status = sendDcmdWithWord(cpController, DCMD_PD_GET_INFO, deviceId, driveInfo, 0);
    if (status != 0) {
        printMessage(MSG_PD_INFO_READ_FAILED, adapter, formatEnclosureId(enclosureId), slot);
        return status;
    }
    const ZprDriveInfo info(driveInfo, sizeof driveInfo);
    // Removal goes by the drive's reference from its information and needs no spare record.
    if (request.set == 0) {
        status = sendDcmdWithWord(cpController, DCMD_CFG_REMOVE_HOTSPARE, info.deviceRef(), nullptr, 0);
        printMessage(MSG_PD_HOT_SPARE_RESULT, adapter, "Remove", formatEnclosureId(enclosureId), slot,
                     status == 0 ? "Success" : "Failed");
        return status;
    }
    status = buildSpareRecord(cpController, request);
    if (status != 0)
        return status;
    status = sendDcmd(cpController, DCMD_CFG_MAKE_HOTSPARE, spareRecord);
    printMessage(MSG_PD_HOT_SPARE_RESULT, adapter, "Set", formatEnclosureId(enclosureId), slot,
                 status == 0 ? "Success" : "Failed");
    return status;
}

int PdHspCp::buildSpareRecord(CpController* cpController, const PdHspParsedObject& request)
{
    // The record starts zeroed, with the spare's device id and sequence number taken from the
    // information read in handleDrive.
    memset(spareRecord, 0, sizeof spareRecord);
    const ZprDriveInfo info(driveInfo, sizeof driveInfo);
    ZprSpareRecord record(LeView(spareRecord, sizeof spareRecord));
    record.setDeviceId(info.deviceId());
    record.setSequenceNumber(info.sequenceNumber());
    uint8_t controllerInfo[ZprControllerInfo::SIZE];
    memset(controllerInfo, 0, sizeof controllerInfo);
    int status = sendDcmd(cpController, DCMD_ADP_GET_INFO, controllerInfo);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, adapter, OPERATION);
        return status;
    }
    uint8_t flags = 0;
    // The revertible flag is set only when the controller supports it and the low bit of the
    // request's value is set.
    if (ZprControllerInfo(controllerInfo, sizeof controllerInfo).revertibleSparesSupported() &&
        (request.revertible & 1) != 0)
        flags |= 1u << ZprSpareRecord::FLAG_REVERTIBLE;
    if (request.dedicated != 0)
        flags |= 1u << ZprSpareRecord::FLAG_DEDICATED;
    if (request.enclAffinity != 0)
        flags |= 1u << ZprSpareRecord::FLAG_ENCLOSURE_AFFINITY;
    record.setFlags(flags);
    // A global spare needs no array list and no sector-size check, so the record is complete here.
    if (request.dedicated == 0)
        return 0;
    // The sector sizes come from the model: without it, or without the spare in it, nothing
    // can be compared and nothing is sent.
    CpModelSteps model(cpController, static_cast<uint8_t>(adapter), CP_NEEDS_MODEL);
    if (!model)
        return model.result();
    RaidManager* manager = model.manager();
    uint16_t spareSectorSize = 0;
    bool present = false;
    status = sectorSizeOf(manager, info.deviceId(), &present, &spareSectorSize);
    if (status != 0)
        return driveUnreadable(static_cast<uint8_t>(adapter), info.enclosureDeviceId(), info.slotNumber(), status);
    if (!present) {
        printMessage(MSG_OPERATION_FAILED, adapter, OPERATION);
        return -1;
    }
    return addDedicatedArrays(manager, request, spareSectorSize);
}

int PdHspCp::addDedicatedArrays(RaidManager* manager, const PdHspParsedObject& request, uint16_t spareSectorSize)
{
    ZprSpareRecord record(LeView(spareRecord, sizeof spareRecord));
    const unsigned char count = request.arrayNumbers != nullptr ? request.arrayNumbers->count() : 0;
    // The count is stored before the loop. If the loop fails partway, the caller sends nothing
    // because of the nonzero status.
    record.setArrayRefCount(count);
    const ZprConfigBuffer buffer = configOf(config);
    for (unsigned char j = 0; j < count; ++j) {
        const unsigned char* number = request.arrayNumbers->get(j);
        // Array numbers are bounded by the records read, not by the header's count.
        if (number == nullptr || *number >= arraysRead(config)) {
            printMessage(MSG_OPERATION_FAILED, adapter, OPERATION);
            return STATUS_INVALID_ARRAY;
        }
        const ZprArrayRecord array = buffer.arrayRecord(*number);
        uint16_t memberId = 0;
        uint16_t memberSectorSize = 0;
        // An array whose rows are all missing is still referenced, with no sector-size check.
        if (firstPresentDrive(array, &memberId)) {
            bool present = false;
            const int status = sectorSizeOf(manager, memberId, &present, &memberSectorSize);
            if (status != 0)
                return driveUnreadable(static_cast<uint8_t>(adapter), nullptr, status);
            if (!present) {
                printMessage(MSG_OPERATION_FAILED, adapter, OPERATION);
                return -1;
            }
            if (memberSectorSize != spareSectorSize) {
                printMessage(MSG_TEXT, "Failed to assign Ded. HS to one or more arrays due to sector size mismatch . \n");
                return -1;
            }
        }
        record.setArrayRef(j, array.arrayRef());
    }
    return 0;
}

namespace {
// Construction at static initialization registers the processor with the factory.
const CpRegistration<PdHspCp> registration;
}  // namespace
