/*
 * Holds the default behaviour shared by command processors, plus two helpers: one resolves the "?"
 * enclosure id through the controller's RAID manager, and one builds a list of command ids.
 */
#include "CpMgmt/CommandProcessor.h"

#include "ControllerMgmt/Controller.h"
#include "CpMgmt/CpController.h"
#include "DataProvider/ControllerId.h"
#include "Output/VoMessage.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmStatus.h"

bool CommandProcessor::isDone()
{
    // A processor that does not override this finishes after a single run.
    return true;
}

CommandProcessor::~CommandProcessor() {}

int CommandProcessor::resolveEnclosureId(CpController* cpController, unsigned short* enclosureId)
{
    Controller* controller = cpController != nullptr ? cpController->controller() : nullptr;
    ControllerId* id = controller != nullptr ? controller->controllerId() : nullptr;
    int adapterNumber = id != nullptr ? id->getNumber() : CONTROLLER_NUMBER_UNASSIGNED;

    RaidManager* manager = controller != nullptr ? getRaidManager(controller) : nullptr;
    if (manager == nullptr) {
        printMessage(MSG_RM_INSTANCE_FAILED, adapterNumber);
        return -1;
    }
    // The manager is checked before the id, so a null or concrete id still fails with -1 and a
    // message when no manager exists.
    if (enclosureId == nullptr || *enclosureId != ENCLOSURE_ID_RESOLVE)
        return 0;

    uint16_t resolved = 0;
    RmStatus refusal = RmStatus::NONE;
    // A failed enclosure read returns its status before any message or change to the id.
    if (int status = manager->getOnlyEnclosureId(&resolved, &refusal))
        return status;
    if (refusal == RmStatus::SEVERAL_ENCLOSURES)
        printMessage(MSG_MULTIPLE_ENCLOSURES);
    else if (refusal == RmStatus::DRIVE_WITHOUT_ENCLOSURE)
        printMessage(MSG_DIRECT_CONNECTED_DEVICE);
    else
        *enclosureId = resolved;
    // Here the refusal, not a read status, decides the result.
    return exitCodeOf(refusal);
}

ArrayList<unsigned short>* makeCommandIdList(const unsigned short* ids, unsigned char count)
{
    // The list is allocated without throwing, so null means memory ran out.
    ArrayList<unsigned short>* list = new (noThrowNew) ArrayList<unsigned short>(count);
    if (list == nullptr)
        return nullptr;
    for (unsigned char i = 0; i < count; ++i) {
        // A failed add deletes the partial list, so callers get either every id or null.
        if (list->add(ids[i]) != 0) {
            delete list;
            return nullptr;
        }
    }
    return list;
}
