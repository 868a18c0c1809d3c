#include "CpMgmt/CmdPro/VirtualDrive/LdPowerPolicyCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdValues.h"
#include "RaidManager/Zpr/Records/Mfc/ZprMfcDefaults.h"

namespace {

// The value of the policy word; `bothMaximum` when the controller has both maximum levels.
uint8_t policyValue(unsigned short word, bool bothMaximum)
{
    switch (word) {
    case TOKEN_AUTO:
        return 1;
    case TOKEN_MAX:
        return bothMaximum ? POWER_SAVE_MAXIMUM : POWER_SAVE_MAXIMUM_WITHOUT_CACHING;
    case TOKEN_DONOTCACHE:
        return POWER_SAVE_MAXIMUM_WITHOUT_CACHING;
    case TOKEN_NONE:
        return 254;
    default:
        return 0;
    }
}

// The controller's checks before any drive: -1 after the refusal's text; the status of a read
// that failed after the line that names it (nothing is written to a drive then).
int checkController(CpController* cpController, uint8_t adapterNumber, unsigned short word, bool* bothMaximum,
                    uint8_t* options)
{
    uint8_t info[ZprControllerInfo::SIZE] = {};
    // Unread, the controller's features are unknown: never taken for a controller without them.
    if (const int unread = sendDcmd(cpController, DCMD_ADP_GET_INFO, info))
        return controllerInfoUnreadable(adapterNumber, unread);
    ZprControllerInfo controller(info, sizeof info);
    if (controller.flag(ZprControllerInfo::LD_FEATURES, ZprControllerInfo::LD_POWER_SAVING_BIT) == 0) {
        printMessage(MSG_TEXT, "Adapter does not support Power savings on logical drives.\n");
        return -1;
    }
    uint8_t defaults[ZprMfcDefaults::SIZE] = {};
    if (const int unread = sendDcmd(cpController, DCMD_ADP_MFC_GET_DEFAULTS, defaults)) {
        printMessage(MSG_TEXT, "\nFailed to read MFC default data from adapter\n");
        return unread;
    }
    *options = ZprMfcDefaults(defaults, sizeof defaults).byteAt(ZprMfcDefaults::POWER_SAVING_OPTIONS);
    if (*options != ZprMfcDefaults::POWER_SAVING_UNSET && ((*options >> ZprMfcDefaults::NOT_PER_DRIVE_BIT) & 1u) != 0) {
        printMessage(MSG_TEXT, "Power savings level cannot be set on per logical drive basis.\n");
        return -1;
    }
    *bothMaximum = controller.flag(ZprControllerInfo::LD_FEATURES, ZprControllerInfo::MAXIMUM_WITHOUT_CACHING_BIT) != 0;
    if (!*bothMaximum && word == TOKEN_DONOTCACHE) {
        printMessage(MSG_TEXT, "Invalid power savings level input.\n");
        return -1;
    }
    return 0;
}

} // namespace

int LdPowerPolicyCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<LdPowerPolicyParsedObject> start(cpController, request, "LdPowerPolicyParsedObject", CP_NEEDS_MODEL);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    const int a = static_cast<int>(adapterNumber);
    LdPowerPolicyParsedObject* own = start.request();
    RaidManager* manager = start.manager();
    bool bothMaximum = false;
    uint8_t options = 0;
    const int checked = checkController(cpController, adapterNumber, own->getPowerSavePolicy(), &bothMaximum, &options);
    if (checked != 0)
        return checked;
    VdWalk walk(manager, adapterNumber, own);
    if (const int counted = walk.count(VdCountLine::LD_OPERATION))
        return counted;
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, a);
        return -1;
    }
    if (const int listed = walk.list())
        return listed;
    int result = 0;
    bool refused = false;
    const int stop = walk.forEach([&](uint8_t targetId, unsigned) {
        // A drive the configuration holds whose lookup or settings cannot be read is unknown,
        // not absent: nothing is written to it, and the walk ends with that read's status.
        VdLookup lookup;
        if (walk.lookUp(targetId, &lookup) != 0)
            return VdWalk::Go::ON;
        VirtualDisk* vd = lookup.get();
        if (const int unread = vd->beginUpdate()) {
            printMessage(MSG_TEXT, "\nbeginUpdate() failed on Vd object\n");
            walk.failed(unread);
            return VdWalk::Go::ON;
        }
        uint8_t value = policyValue(own->getPowerSavePolicy(), bothMaximum);
        // Defaults that are not set count as refusing both maximum levels.
        if (((options >> ZprMfcDefaults::NO_MAXIMUM_BIT) & 1u) != 0 &&
            (value == POWER_SAVE_MAXIMUM || value == POWER_SAVE_MAXIMUM_WITHOUT_CACHING)) {
            printMessage(MSG_TEXT, "Maximum power saving on logical drives is not allowed\n");
            refused = true;
            return VdWalk::Go::END;
        }
        if (vd->setPowerSavingsPolicy(value) != 0) {
            printMessage(MSG_LDPROP_SET_FAILED, a);
            refused = true;
            return VdWalk::Go::END;
        }
        // A drive whose write failed stays failed: the walk ends with the first such status.
        result = walk.failed(vd->endUpdate());
        if (result == 0)
            printMessage(MSG_LDPROP_SET_SUCCESS, "LdPowerPolicy", a, static_cast<int>(targetId),
                         static_cast<int>(targetId));
        else
            printMessage(MSG_LDPROP_SET_ERROR, "LdPowerPolicy", a, static_cast<int>(targetId));
        return VdWalk::Go::ON;
    });
    // A refusal ends the command with -1 as it stands, whatever the walk met before it.
    if (stop != 0 || refused)
        return stop != 0 ? stop : -1;
    return walk.end(result);
}

namespace {

const CpRegistration<LdPowerPolicyCp> registration;

} // namespace
