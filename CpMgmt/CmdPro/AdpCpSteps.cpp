/*
 * Implements the shared command steps of the header. Each step calls the model or adapter and, on
 * failure, prints its standard line and hands back the status or -1, so a processor can return
 * that result unchanged. The steps that take a manager or an adapter first guard against a null
 * one.
 */
#include "CpMgmt/CmdPro/AdpCpSteps.h"

#include "ControllerMgmt/Controller.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpController.h"
#include "DataProvider/ControllerId.h"
#include "PavUtil/PrintableText.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"

Controller* controllerOf(CpController* cpController)
{
    return cpController != nullptr ? cpController->controller() : nullptr;
}

uint8_t adapterNumberOf(CpController* cpController)
{
    Controller* controller = controllerOf(cpController);
    ControllerId* id = controller != nullptr ? controller->controllerId() : nullptr;
    // CONTROLLER_NUMBER_UNASSIGNED stands in when there is no executor, controller or id.
    return id != nullptr ? id->getNumber() : CONTROLLER_NUMBER_UNASSIGNED;
}

Adapter* takeAdapter(RaidManager* manager, uint8_t adapterNumber)
{
    Adapter* adapter = nullptr;
    // A null manager, a failed getAdapter and a null adapter all lead to the same
    // communication-failure line.
    if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(MSG_ADAPTER_COMM_FAILED, static_cast<int>(adapterNumber));
        return nullptr;
    }
    return adapter;
}

int refreshModel(RaidManager* manager, uint8_t adapterNumber)
{
    // A null manager counts as a failed refresh (-1) and prints the same line.
    int status = manager != nullptr ? manager->refresh() : -1;
    if (status != 0)
        printMessage(MSG_RM_INIT_FAILED, static_cast<int>(adapterNumber));
    return status;
}

int takeDiskGroups(RaidManager* manager, ArrayList<DiskGroup*>** groups)
{
    int status = manager != nullptr ? manager->getDiskGroups(groups) : -1;
    // A successful read that leaves the list null still fails, with -1 after the message, so a
    // caller never gets 0 with a null list; groups itself must not be null.
    if (status == 0 && *groups != nullptr)
        return 0;
    printMessage(MSG_DISK_GROUP_LIST_FAILED);
    return status != 0 ? status : -1;
}

int takeAllDrives(RaidManager* manager, uint8_t adapterNumber, ArrayList<PhysicalDevice*>** drives)
{
    // A null manager gives -1 with no line printed.
    if (manager == nullptr)
        return -1;
    RmCfg* config = nullptr;
    // The configuration is read first, so its failure is named before any failure of the drive
    // lists.
    if (const int status = manager->getConfig(&config))
        return configUnreadable(adapterNumber, status);
    if (const int status = manager->getAllPds(drives))
        return driveListUnreadable(adapterNumber, status);
    return 0;
}

int checkBackgroundSuspendResume(Adapter* adapter, uint8_t adapterNumber)
{
    uint8_t allowed = 0;
    if (adapter == nullptr)
        return -1;
    if (const int unread = adapter->getAllowedOperations(&allowed))
        return controllerInfoUnreadable(adapterNumber, unread);
    if (allowed == 0) {
        printMessage(MSG_TEXT, "FW Not Allowed Suspend-Resume on BG Operations.\n");
        return -1;
    }
    return 0;
}

bool refusesName(const char* name, uint8_t adapterNumber)
{
    // A name without a control byte prints nothing.
    if (!holdsControlByte(name))
        return false;
    printMessage(MSG_NAME_HOLDS_CONTROL, static_cast<int>(adapterNumber));
    return true;
}
