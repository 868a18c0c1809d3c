/*
 * Runs the save and restore configuration commands. process gets the parsed request and a freshly
 * read model through CpStart, then picks saveConfig or restoreConfig by the command token. Both
 * pass the file name to the RAID manager and print the outcome. When a read stops a restore,
 * restoreUnreadable names that read before the restore's failure line.
 */
#include "CpMgmt/CmdPro/Config/CfgSaveRestoreCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmStatus.h"

int CfgSaveRestoreCp::process(CpController* cpController, ParsedObject* request)
{
    // CP_NEEDS_REFRESHED_MODEL asks the start for a model read afresh. When the start fails, its
    // own result is returned and neither operation runs.
    CpStart<CfgSaveRestorePo> start(cpController, request, "CfgSaveRestorePo *", CP_NEEDS_REFRESHED_MODEL);
    if (!start)
        return start.result();
    switch (start.request()->getCommandToken()) {
    case TOKEN_ADPCFGSAVE:
        return saveConfig(start.manager(), start.request());
    case TOKEN_ADPCFGRESTORE:
        return restoreConfig(start.manager(), start.request(), start.number());
    default:
        return 0;
    }
}

int CfgSaveRestoreCp::saveConfig(RaidManager* manager, CfgSaveRestorePo* request)
{
    const string fileName = request->getFileName();
    const int result = manager->saveConfig(fileName.c_str());
    printMessage(result == 0 ? MSG_CFG_SAVED : MSG_CFG_SAVE_FAILED);
    return result;
}

namespace {

// Names the read that stopped the restore (nothing when none did): its status, else 0.
int restoreUnreadable(uint8_t adapterNumber, const RestoreUnread& unread)
{
    // Each kind of read goes to its own reporting helper, which prints the line and returns the
    // status. A failed spin-up prints its message here and returns the status unchanged.
    switch (unread.read) {
    case RestoreUnread::Read::CONTROLLER_INFO:
        return controllerInfoUnreadable(adapterNumber, unread.status);
    case RestoreUnread::Read::DRIVE_LIST:
        return driveListUnreadable(adapterNumber, unread.status);
    case RestoreUnread::Read::DRIVE_INFO:
        return driveUnreadable(adapterNumber, unread.enclosureId, unread.slot, unread.status);
    case RestoreUnread::Read::CONFIG:
        return configUnreadable(adapterNumber, unread.status);
    case RestoreUnread::Read::SPIN_UP:
        printMessage(MSG_SPINUP_FAILED);
        return unread.status;
    case RestoreUnread::Read::PROPERTIES:
        return controllerPropertiesUnreadable(adapterNumber, unread.status);
    // NONE means the restore failed for a reason other than a read, so 0 comes back and
    // restoreConfig turns it into -1.
    case RestoreUnread::Read::NONE:
        break;
    }
    return 0;
}

}  // namespace

int CfgSaveRestoreCp::restoreConfig(RaidManager* manager, CfgSaveRestorePo* request, uint8_t adapterNumber)
{
    const string fileName = request->getFileName();
    // The manager fills this only to say which read, if any, stopped the restore.
    RestoreUnread unread;
    if (manager->restoreConfig(fileName.c_str(), &unread) != 0) {
        // A refused file or configuration, or a failed change, ends with -1; a failed read is
        // named before the restore's own line and ends with its status.
        const int status = restoreUnreadable(adapterNumber, unread);
        printMessage(MSG_CFG_RESTORE_FAILED);
        return status != 0 ? status : -1;
    }
    printMessage(MSG_CFG_RESTORED);
    return 0;
}

namespace {

const CpRegistration<CfgSaveRestoreCp> registration;

}  // namespace
