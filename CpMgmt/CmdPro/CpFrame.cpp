/*
 * Opens a command for one adapter: the number comes from the request, or from the controller when
 * there is none. takeModelSteps then takes the RAID manager, refreshes the model and takes the
 * adapter as the needs bits ask, stopping at the first failure with its result in result_, where a
 * refused request has already left -1.
 */
#include "CpMgmt/CmdPro/CpFrame.h"

#include "CpMgmt/CmdPro/ReadFailure.h"
#include "Output/VoMessage.h"
#include "Output/VtMessages.h"
#include "Parser/ParsedObject.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/RaidManager.h"

namespace {

// The controller's RAID manager; null after message 0x30021.
RaidManager* takeRaidManager(CpController* cpController, uint8_t adapterNumber)
{
    Controller* controller = controllerOf(cpController);
    RaidManager* manager = controller != nullptr ? getRaidManager(controller) : nullptr;
    if (manager == nullptr)
        printMessage(MSG_RM_INSTANCE_FAILED, static_cast<int>(adapterNumber));
    return manager;
}

} // namespace

CpOpening::CpOpening(CpController* cpController, ParsedObject* request)
    : CpOpening(cpController, request != nullptr ? request->getAdapterNumber() : adapterNumberOf(cpController))
{
}

CpOpening::CpOpening(CpController* cpController, uint8_t number) : executor_(cpController), number_(number) {}

void CpOpening::refuseRequest(const char* requestText)
{
    printMessage(MSG_DYNAMIC_CAST_FAILED, static_cast<int>(number_), requestText);
    result_ = -1;
}

void CpOpening::takeModelSteps(unsigned needs)
{
    // A refused or failed opening skips every model step.
    if (result_ != 0 || needs == CP_NEEDS_NOTHING_MORE)
        return;
    manager_ = takeRaidManager(executor_, number_);
    if (manager_ == nullptr) {
        result_ = -1;
        return;
    }
    // The refresh comes before the adapter is taken, so the adapter is looked up in the refreshed
    // model; a failed refresh's status becomes the result.
    if ((needs & CP_NEEDS_REFRESH) != 0) {
        const int status = refreshModel(manager_, number_);
        if (status != 0) {
            result_ = status;
            return;
        }
    }
    if ((needs & CP_NEEDS_ADAPTER) != 0) {
        adapter_ = takeAdapter(manager_, number_);
        if (adapter_ == nullptr)
            result_ = -1;
    }
}

int CpOpening::failed(const char* what, int status) const
{
    // The caller's status passes through unchanged.
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(number_), what);
    return status;
}

void refreshQuietly(RaidManager* manager)
{
    // A null manager is skipped, and a failed refresh does not stop the caller.
    if (manager != nullptr)
        ignoreStatus(manager->refresh(), REFRESH_READS_NOTHING_IT_ANSWERS);
}
