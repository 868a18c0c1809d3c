/*
 * Carries out controller actions that run at once and report in one line. Each process first
 * builds a start object that checks the request and fetches the model, and returns early when that
 * object tests false. It then calls one adapter operation and prints its outcome. Shutdown,
 * restart and downgrade wrap their start in CpQuietRefresh and return -1 when it fails, not the
 * start's result. The CpRegistration objects at the end are built during static initialization,
 * one per processor class.
 */
#include "CpMgmt/CmdPro/Adapter/AdpControllerActionCp.h"

#include <cstring>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/AdpParsedObjects.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"

namespace {

// The argument of the shutdown and restart commands: act now.
const uint8_t ACT_NOW = 1;
// The longest diagnostic that leaves the driver connected.
const uint32_t MAX_DIAG_SECONDS = 180;

}  // namespace

// ---------------------------------------------------------------------------------------------

// The request is not looked at: a flush has nothing to choose.
int AdpCacheFlushCp::process(CpController* cpController, ParsedObject* request)
{
    CpPlainStart start(cpController, request, CP_NEEDS_MODEL_ADAPTER);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    // Any nonzero flush status becomes -1, so the firmware's status never reaches the caller.
    if (start.adapter()->flushCache() != 0) {
        printMessage(MSG_CACHE_FLUSH_FAILED, static_cast<int>(adapterNumber));
        return -1;
    }
    printMessage(MSG_CACHE_FLUSH_DONE, static_cast<int>(adapterNumber));
    return 0;
}

// ---------------------------------------------------------------------------------------------

int AdpCfgClrCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<AdpCfgClrParsedObject> start(cpController, request, "AdpCfgClrParsedObject *", CP_NEEDS_MODEL);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    // Only a field of exactly 1 forces the clear; any other value is a plain clear.
    const bool force = start.request()->force == 1;
    ClearUnread unread;
    // clearConfig records in unread a read it depended on that failed; the status alone does not
    // show that case.
    const int status = start.manager()->clearConfig(force ? 1 : 0, &unread);
    const bool stopped = unread.read != ClearUnread::Read::NONE;
    if (!force) {
        // The -Force hint needs both a plain clear that the SSD-cache data refused and no stopped
        // read. The newline follows every plain clear.
        if (status == STATUS_SSD_CACHE_DATA && !stopped)
            printMessage(MSG_FORCE_REQUIRED);
        printMessage(MSG_NEWLINE);
    }
    if (stopped) {
        // A read the clear depends on failed: nothing was sent, the configuration stays.
        const int result = changeStepUnreadable(adapterNumber, unread);
        // The result of the unreadable-step report is returned, not the clear's status.
        printMessage(MSG_CONFIG_CLEAR_FAILED, static_cast<int>(adapterNumber));
        return result;
    }
    // OS_STEP_FAILED gets its own line, so a clear the controller did is not reported as a failed
    // clear.
    if (status == 0)
        printMessage(MSG_CONFIG_CLEARED, static_cast<int>(adapterNumber));
    else if (status == OS_STEP_FAILED)
        printMessage(MSG_OS_UPDATE_FAILED);
    else
        printMessage(MSG_CONFIG_CLEAR_FAILED, static_cast<int>(adapterNumber));
    return status;
}

// ---------------------------------------------------------------------------------------------

int AdpShutDownCp::process(CpController* cpController, ParsedObject* request)
{
    CpQuietRefresh<CpStart<AdpShutDownParsedObject>> start(cpController, request, "AdpShutDownParsedObject *");
    if (!start)
        return -1;
    // ACT_NOW (1) asks for an immediate shutdown.
    int status = start.adapter()->shutdownController(ACT_NOW);
    printMessage(status == 0 ? MSG_SHUTDOWN_DONE : MSG_SHUTDOWN_FAILED, static_cast<int>(start.number()));
    return status;
}

// ---------------------------------------------------------------------------------------------

AdpRestartCp::AdpRestartCp()
{
    // Starts the information buffer at zero, so no stale bytes can be read before the first read.
    memset(controllerInfo, 0, sizeof controllerInfo);
}

int AdpRestartCp::process(CpController* cpController, ParsedObject* request)
{
    CpQuietRefresh<CpStart<AdpRestartParsedObject>> start(cpController, request, "AdpRestartParsedObject *");
    if (!start)
        return -1;
    // The controller information is read into the member buffer on every call.
    int status = sendDcmd(cpController, DCMD_ADP_GET_INFO, controllerInfo);
    if (status != 0) {
        // A failed read clears the buffer, so no partial record is left for a later call.
        memset(controllerInfo, 0, sizeof controllerInfo);
        return start.failed(INFO_READ_NAME, status);
    }
    // Gates the restart on the online-firmware-update capability in the record just read.
    if (!ZprControllerInfo(controllerInfo, sizeof controllerInfo).onlineFwUpdateSupported()) {
        printMessage(MSG_TEXT, "Adapter Restart is not supported\n");
        return -1;
    }
    // The restart status is returned without a line, so success prints nothing.
    return start.adapter()->restartController(ACT_NOW);
}

// ---------------------------------------------------------------------------------------------

int AdpDowngradeCp::process(CpController* cpController, ParsedObject* request)
{
    CpQuietRefresh<CpStart<AdpDowngradeParsedObject>> start(cpController, request, "DowngradeParsedObject *");
    if (!start)
        return -1;
    // Either outcome prints its fixed text; only the status tells them apart.
    int status = start.adapter()->downgradeController();
    printMessage(MSG_TEXT, status == 0 ? "Please shut down your system and ensure that the memory module is "
                                         "disconnected from the controller and reboot the system.\n"
                                       : "Failed to downgrade the controller.\n");
    return status;
}

// ---------------------------------------------------------------------------------------------

int AdpDiagCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<AdpDiagParsedObject> start(cpController, request, "AdpDiagParsedObject");
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    const uint32_t seconds = start.request()->getValue();
    // A length over the limit is refused before any model read: 180 runs, 181 prints both lines
    // and returns -1.
    if (seconds > MAX_DIAG_SECONDS) {
        printMessage(MSG_DIAG_TOO_LONG, static_cast<int>(adapterNumber));
        printMessage(MSG_DIAG_NOT_STARTED, static_cast<int>(adapterNumber));
        return -1;
    }
    // The model is read only for a length that is let through: nothing is sent for another.
    CpQuietRefresh<CpPlainStart> model(cpController, request);
    // This second start reads the model; its failure gives -1.
    if (!model)
        return -1;
    // The seconds go as the long their conversion expects.
    printMessage(MSG_DIAG_RUNNING, static_cast<int>(adapterNumber), static_cast<long>(seconds));
    // The seconds are passed through unchanged after the range check.
    int status = model.adapter()->runDiagnostic(seconds);
    printMessage(status == 0 ? MSG_DIAG_COMPLETED : MSG_DIAG_FAILED, static_cast<int>(adapterNumber));
    return status;
}

namespace {

// Each object's construction registers its processor class; the objects themselves are not used
// again.
const CpRegistration<AdpCacheFlushCp> cacheFlushRegistration;
const CpRegistration<AdpCfgClrCp> cfgClrRegistration;
const CpRegistration<AdpShutDownCp> shutDownRegistration;
const CpRegistration<AdpRestartCp> restartRegistration;
const CpRegistration<AdpDowngradeCp> downgradeRegistration;
const CpRegistration<AdpDiagCp> diagRegistration;

}  // namespace
