/*
 * Three processors share one walk that sets each listed drive's firmware state to offline,
 * unconfigured good or JBOD. Each process passes its StateChange row to changeDrives. changeDrives
 * takes the request and the model, then for each drive entry resolves the enclosure, looks up the
 * drive and sets the state. It stops at the first drive that fails.
 */
#include "CpMgmt/CmdPro/Drive/PdStateChangeCp.h"

#include <cstdint>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"

namespace {

// What one of the three commands does to each drive.
struct StateChange {
    // The firmware state set on every drive of the list.
    uint8_t target;
    unsigned int changedMessage;
    bool guardsJbod;   // a JBOD drive changes only with "-Force"
};

const StateChange OFFLINE = {PD_STATE_OFFLINE, MSG_PD_STATE_OFFLINE, false};
// Only make-good guards JBOD drives, and only it has the conversion-limit message.
const StateChange MAKE_GOOD = {PD_STATE_UNCONFIGURED_GOOD, MSG_PD_STATE_UNCONFIGURED_GOOD, true};
const StateChange MAKE_JBOD = {PD_STATE_JBOD, MSG_PD_STATE_JBOD, false};

// One drive of the list: 0 when it changed, else the result that ends the command.
int changeDrive(CpController* cpController, RaidManager* manager, const PdOffLineParsedObject& request, EnclSlotId* entry,
                const StateChange& change)
{
    const int adapter = request.getAdapterNumber();
    unsigned short enclosureId = entry->getEnclosureId();
    int status = CommandProcessor::resolveEnclosureId(cpController, &enclosureId);
    if (status != 0)
        return status;
    const int slot = entry->getSlotNumber();
    PhysicalDevice* pd = nullptr;
    status = lookUpDrive(manager, static_cast<uint8_t>(adapter), enclosureId, entry->getSlotNumber(), &pd);
    if (status != 0)
        return status;
    // A lookup can succeed yet find no drive; that case prints not-found and ends with -1.
    if (pd == nullptr) {
        printMessage(MSG_PD_NOT_FOUND, adapter, formatEnclosureId(enclosureId), slot);
        return -1;
    }
    uint16_t state = 0;
    // The guard applies only when the state read succeeds. A drive whose state cannot be read goes
    // on to the state change.
    if (change.guardsJbod && pd->getFirmwareState(&state) == 0 && state == PD_STATE_JBOD && request.force != 1) {
        printMessage(MSG_PD_JBOD_NEEDS_FORCE);
        return -1;
    }
    status = pd->setFirmwareState(change.target);
    if (status == 0) {
        printMessage(change.changedMessage, adapter, formatEnclosureId(enclosureId), slot);
        return 0;
    }
    // STATUS_CONVERSION_LIMIT has its own message only for make-good; other changes print the
    // generic failure.
    if (change.guardsJbod && status == STATUS_CONVERSION_LIMIT)
        printMessage(MSG_PD_JBOD_CONVERSION_LIMIT);
    else
        printMessage(MSG_PD_STATE_CHANGE_FAILED, adapter, formatEnclosureId(enclosureId), slot);
    return status;
}

int changeDrives(CpController* cpController, ParsedObject* request, const StateChange& change)
{
    CpStart<PdOffLineParsedObject> start(cpController, request, "PdOffLineParsedObject *", CP_NEEDS_MODEL);
    if (!start)
        return start.result();
    ArrayList<EnclSlotId*>* drives = start.request()->getDriveList();
    for (unsigned char i = 0; drives != nullptr && i < drives->count(); ++i) {
        EnclSlotId* entry = drives->get(i);
        // A null entry ends the command with -1 and no message; drives before it have already
        // changed.
        if (entry == nullptr)
            return -1;
        int status = changeDrive(cpController, start.manager(), *start.request(), entry, change);
        if (status != 0)
            return status;
    }
    return 0;
}

}  // namespace

int PdOfLnCp::process(CpController* cpController, ParsedObject* request)
{
    return changeDrives(cpController, request, OFFLINE);
}

int PdMakeGoodCp::process(CpController* cpController, ParsedObject* request)
{
    return changeDrives(cpController, request, MAKE_GOOD);
}

int PdMakeSystemCp::process(CpController* cpController, ParsedObject* request)
{
    return changeDrives(cpController, request, MAKE_JBOD);
}

namespace {

const CpRegistration<PdOfLnCp> offlineRegistration;
const CpRegistration<PdMakeGoodCp> makeGoodRegistration;
const CpRegistration<PdMakeSystemCp> makeSystemRegistration;

}  // namespace
