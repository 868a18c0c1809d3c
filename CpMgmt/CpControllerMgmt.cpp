#include "CpMgmt/CpControllerMgmt.h"

#include <cstdio>

#include "ControllerMgmt/AkIr2ControllerMgmt.h"
#include "ControllerMgmt/Controller.h"
#include "ControllerMgmt/ControllerMgmt.h"
#include "ControllerMgmt/LinuxControllerMgmt.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpControllerFactory.h"
#include "CpMgmt/CpTraits.h"
#include "CpMgmt/UnansweredCpController.h"
#include "DataProvider/ControllerId.h"
#include "Output/VoMessage.h"
#include "Parser/ParsedObject.h"
#include "PavUtil/Memory.h"
#include "RaidManager/RaidManager.h"
#include "System/PavError.h"

namespace {

// Indexed by CpManagementKind.
ControllerMgmt* managementOverride[2] = {nullptr, nullptr};

CpController* newControllerlessCpController(ParsedObject* request)
{
    return new (noThrowNew) CpController(nullptr, request);
}

void deleteCpControllers(ArrayList<CpController*>* list)
{
    if (list == nullptr)
        return;
    for (unsigned char i = 0; i < list->count(); ++i)
        delete list->get(i);
    delete list;
}

// Deletes the requests from `first` on (those before it belong to executors by now), then the
// list.
void deleteRequests(ArrayList<ParsedObject*>* requests, unsigned char first)
{
    if (requests == nullptr)
        return;
    for (unsigned char i = first; i < requests->count(); ++i)
        delete requests->get(i);
    delete requests;
}

// Puts one executor without a controller, owning the request, into the empty list; on failure
// the list and the request are deleted and the result is null.
ArrayList<CpController*>* addControllerless(ArrayList<CpController*>* list, ParsedObject* request)
{
    CpController* single = newControllerlessCpController(request);
    if (single == nullptr || list->add(single) != 0) {
        if (single == nullptr)
            delete request;  // consumed in every case, as with the other failures
        delete single;
        delete list;
        return nullptr;
    }
    return list;
}

// What a command ends with over the adapters it ran on. A command that is not a count ends with
// its first failure, with the last-error word as that failure left it, so that the exit code and
// the firmware description are those of the adapter that failed, not of an adapter that ran after
// it. A count ends with the last count, unless a count failed (-1): a failed count is never
// passed off as a number of drives.
class CommandOutcome {
public:
    explicit CommandOutcome(bool isCount) : isCount(isCount) {}

    // `counted`: the adapter's processor ran. An adapter that could not be counted (it did not
    // answer when it was numbered, or its controller check failed) gives the read's status,
    // which would pass for a count: it fails the count as -1 does.
    void take(int adapterResult, bool counted = true)
    {
        if (isCount) {
            countFailed = countFailed || adapterResult == -1 || (!counted && adapterResult != 0);
            result = adapterResult;
            return;
        }
        failure.note(adapterResult);
    }

    // The command's result so far.
    int current() const
    {
        if (isCount)
            return countFailed ? -1 : result;
        return failure.status();
    }

    // The command's result; a failure's last-error word is put back for the entry point.
    int finish() const { return isCount ? current() : failure.end(0); }

private:
    bool isCount;
    bool countFailed = false;
    int result = 0;           // the last count
    FirstFailure failure;     // a command that is not a count
};

// Whether the command's result is a count. Every request of one command carries the same
// command id.
bool isCountCommand(ArrayList<ParsedObject*>* requests)
{
    for (unsigned char i = 0; requests != nullptr && i < requests->count(); ++i) {
        if (requests->get(i) != nullptr)
            return commandTraits(requests->get(i)->getCommandToken()).resultIsCount;
    }
    return false;
}

// Runs the executors of one request in order and deletes them, keeping those whose processor
// has not finished in `pending` (made on first need). A non-zero result ends the request's
// controller loop (the later adapters of -aALL are not run), unless the command's result is a
// count. Each result goes to `outcome`.
void runOnEachController(ArrayList<CpController*>* list, const CpTraits& traits, ArrayList<CpController*>*& pending,
                         CommandOutcome& outcome)
{
    for (unsigned char i = 0; i < list->count(); ++i) {
        CpController* cpController = list->get(i);
        int result = cpController->process();
        outcome.take(result, cpController->getProcessor() != nullptr);
        if (result != 0 && !traits.resultIsCount) {
            // This request's later adapters are not run; the next request still is.
            for (unsigned char j = i; j < list->count(); ++j)
                delete list->get(j);
            break;
        }
        if (cpController->isDone()) {
            delete cpController;
            continue;
        }
        if (pending == nullptr)
            pending = new (noThrowNew) ArrayList<CpController*>(4);
        if (pending == nullptr || pending->add(cpController) != 0) {
            // Cannot keep it for a later pass: it has run once, as far as it can go.
            delete cpController;
        }
    }
    delete list;
}

// Later passes over the executors whose processors have not finished, until all are done or a
// call gives a non-zero result, which is then the result (0 when nothing fails).
int runLaterPasses(ArrayList<CpController*>* pending)
{
    int result = 0;
    bool pendingWork = pending != nullptr && pending->count() > 0;
    while (result == 0 && pendingWork) {
        pendingWork = false;
        for (unsigned char i = 0; i < pending->count(); ++i) {
            CpController* cpController = pending->get(i);
            if (cpController->isDone())
                continue;
            result = cpController->process();
            if (result != 0)
                break;
            if (!cpController->isDone())
                pendingWork = true;
        }
    }
    return result;
}

}  // namespace

CpControllerMgmt* CpControllerMgmt::instance()
{
    static CpControllerMgmt* dispatcher = new (noThrowNew) CpControllerMgmt();
    return dispatcher;
}

CpControllerMgmt::CpControllerMgmt() : controllerIds(nullptr), controllers(nullptr), unanswered(nullptr)
{
    registerCpControllers();
}

CpControllerMgmt::~CpControllerMgmt() {}

void CpControllerMgmt::setControllerMgmtOverride(ControllerMgmt* management)
{
    setControllerMgmtOverride(CpManagementKind::LinuxDriver, management);
    setControllerMgmtOverride(CpManagementKind::HostCacheLibrary, management);
}

void CpControllerMgmt::setControllerMgmtOverride(CpManagementKind kind, ControllerMgmt* management)
{
    managementOverride[static_cast<unsigned char>(kind)] = management;
}

ControllerMgmt* CpControllerMgmt::managementFor(unsigned short commandToken)
{
    CpManagementKind kind = commandTraits(commandToken).management;
    if (managementOverride[static_cast<unsigned char>(kind)] != nullptr)
        return managementOverride[static_cast<unsigned char>(kind)];
    if (kind == CpManagementKind::HostCacheLibrary)
        return AkIr2ControllerMgmt::instance(0);
    return LinuxControllerMgmt::instance(255);
}

unsigned char CpControllerMgmt::firstAdapterNumber(Controller* controller)
{
    // Every controller kind numbers from 0; a controller that did not answer cannot be asked.
    const unsigned char base = controller != nullptr ? controller->adapterNumberBase() : 0;
    return static_cast<unsigned char>(base + getAdapterNumberOffset());
}

void CpControllerMgmt::loadControllerIds(unsigned short commandToken)
{
    if (controllerIds != nullptr)
        return;
    ControllerMgmt* management = managementFor(commandToken);
    if (management == nullptr) {
        printMessage(MSG_NO_CONTROLLER_MGMT);
        return;
    }
    controllerIds = management->detect();
}

Controller* CpControllerMgmt::findController(unsigned char adapterNumber, ArrayList<Controller*>* list)
{
    if (list == nullptr)
        return nullptr;
    for (unsigned char i = 0; i < list->count(); ++i) {
        Controller* controller = list->get(i);
        if (controller == nullptr)
            continue;
        ControllerId* id = controller->controllerId();
        if (id != nullptr && id->getNumber() == adapterNumber)
            return controller;
    }
    return nullptr;
}

UnansweredController* CpControllerMgmt::findUnanswered(unsigned char adapterNumber) const
{
    for (unsigned char i = 0; unanswered != nullptr && i < unanswered->count(); ++i) {
        UnansweredController* silent = unanswered->get(i);
        if (silent->controllerId() != nullptr && silent->controllerId()->getNumber() == adapterNumber)
            return silent;
    }
    return nullptr;
}

unsigned char CpControllerMgmt::numberedCount() const
{
    unsigned char count = 0;
    for (unsigned char i = 0; controllerIds != nullptr && i < controllerIds->count(); ++i) {
        ControllerId* id = controllerIds->get(i);
        if (id != nullptr && id->getNumber() != CONTROLLER_NUMBER_UNASSIGNED)
            ++count;
    }
    return count;
}

CpControllerMgmt::Numbering CpControllerMgmt::numberControllers(unsigned char adapterNumber, bool all,
                                                              unsigned short token)
{
    // Resume after the last identifier that was numbered; identifiers of controllers that
    // answered but that no class claims keep CONTROLLER_NUMBER_UNASSIGNED.
    int resume = 0;
    bool anyNumbered = false;
    unsigned char nextNumber = 0;
    for (int i = controllerIds->count() - 1; i >= 0; --i) {
        ControllerId* id = controllerIds->get(static_cast<unsigned char>(i));
        if (id != nullptr && id->getNumber() != CONTROLLER_NUMBER_UNASSIGNED) {
            resume = i + 1;
            anyNumbered = true;
            nextNumber = static_cast<unsigned char>(id->getNumber() + 1);
            break;
        }
    }
    if (resume >= controllerIds->count())
        return all ? Numbering::NotPresent : Numbering::Failed;

    ControllerMgmt* management = managementFor(token);
    if (management == nullptr) {
        printMessage(MSG_NO_CONTROLLER_MGMT);
        return Numbering::Failed;
    }
    for (int i = resume; i < controllerIds->count(); ++i) {
        ControllerId* id = controllerIds->get(static_cast<unsigned char>(i));
        if (id == nullptr)
            continue;
        Controller* controller = nullptr;
        const int status = management->createController(id, &controller);
        if (controller == nullptr && status == 0)
            continue;   // it answered, but it is not a controller of ours
        bool kept;
        if (controller != nullptr) {
            if (controllers == nullptr)
                controllers = new (noThrowNew) ArrayList<Controller*>(4);
            kept = controllers != nullptr && controllers->add(controller) == 0;
            if (!kept)
                Controller::release(controller);
        } else {
            if (unanswered == nullptr)
                unanswered = new (noThrowNew) ArrayList<UnansweredController*>(4);
            UnansweredController* silent = new (noThrowNew) UnansweredController(id, status);
            kept = unanswered != nullptr && silent != nullptr && unanswered->add(silent) == 0;
            if (!kept)
                delete silent;
        }
        if (!kept)
            return Numbering::Failed;
        if (!anyNumbered) {
            nextNumber = firstAdapterNumber(controller);
            anyNumbered = true;
        }
        id->setNumber(nextNumber);
        ++nextNumber;
        if (!all && id->getNumber() == adapterNumber)
            return Numbering::Found;
    }
    return Numbering::NotPresent;
}

CpController* CpControllerMgmt::executorFor(unsigned char adapterNumber, ParsedObject* request)
{
    CpController* cpController = nullptr;
    Controller* controller = findController(adapterNumber, controllers);
    if (controller != nullptr) {
        CpControllerFactory* factory = CpControllerFactory::instance();
        cpController = factory != nullptr ? factory->create(controller, request) : nullptr;
    } else {
        UnansweredController* silent = findUnanswered(adapterNumber);
        const bool needsController =
            request == nullptr || commandTraits(request->getCommandToken()).needsController;
        // The version and help texts run as they do when no controller fits: nothing can be
        // asked of a silent controller, and they send it nothing.
        if (silent != nullptr && !needsController)
            cpController = newControllerlessCpController(request);
        else if (silent != nullptr)
            cpController = new (noThrowNew) UnansweredCpController(silent, request);
    }
    return cpController;
}

CpController* CpControllerMgmt::getCpController(ParsedObject* request)
{
    if (request == nullptr)
        return nullptr;
    unsigned char adapterNumber = request->getAdapterNumber();
    unsigned short token = request->getCommandToken();
    bool needsController = commandTraits(token).needsController;
    if (adapterNumber == NO_ADAPTER)
        return newControllerlessCpController(request);

    if (findController(adapterNumber, controllers) == nullptr && findUnanswered(adapterNumber) == nullptr) {
        if (controllerIds == nullptr) {
            loadControllerIds(token);
            if (controllerIds == nullptr) {
                if (!needsController)
                    return newControllerlessCpController(request);
                // Deliberately outside the message printer: neither paged nor logged.
                printf("ERROR:Could not detect controller.\n");
                printMessage(MSG_NO_CONTROLLER_ID_LIST);
                return nullptr;
            }
        }
        Numbering numbering = numberControllers(adapterNumber, false, token);
        if (numbering == Numbering::Failed)
            return nullptr;
        if (numbering == Numbering::NotPresent) {
            if (!needsController)
                return newControllerlessCpController(request);
            printMessage(MSG_CONTROLLER_NOT_PRESENT);
            return nullptr;
        }
    }
    CpController* cpController = executorFor(adapterNumber, request);
    if (cpController == nullptr)
        printMessage(MSG_CPCONTROLLER_CREATE_FAILED);
    return cpController;
}

bool CpControllerMgmt::makeAllControllers(unsigned short token)
{
    loadControllerIds(token);
    if (controllerIds == nullptr)
        return false;
    if (numberControllers(0, true, token) == Numbering::Failed)
        return false;
    return numberedCount() > 0;
}

ArrayList<CpController*>* CpControllerMgmt::getAllCpControllers(ParsedObject* request)
{
    if (request == nullptr)
        return nullptr;
    unsigned short token = request->getCommandToken();
    CpTraits traits = commandTraits(token);
    bool countsControllers = traits.answer == CpAnswer::ControllerCount;
    bool haveControllers = makeAllControllers(token);
    if (!haveControllers && !traits.needsController) {
        // No controller detected: such a command still runs once, without a controller.
        ArrayList<CpController*>* single = new (noThrowNew) ArrayList<CpController*>(1);
        if (single != nullptr)
            return addControllerless(single, request);
        delete request;
        return nullptr;
    }
    const unsigned char adapters = numberedCount();
    ArrayList<CpController*>* list =
        haveControllers ? new (noThrowNew) ArrayList<CpController*>(adapters) : nullptr;
    if (list == nullptr) {
        delete request;
        return nullptr;
    }

    // A command that can run without a controller and whose request cannot be copied per
    // controller runs once, on an executor without a controller, so that no processor is ever
    // handed a missing request.
    if (!traits.needsController) {
        ParsedObject* probe = request->clone();
        if (probe == nullptr)
            return addControllerless(list, request);
        delete probe;
    }

    // Every numbered controller in number order, a silent one included.
    for (unsigned char i = 0; list != nullptr && i < controllerIds->count(); ++i) {
        ControllerId* id = controllerIds->get(i);
        if (id == nullptr || id->getNumber() == CONTROLLER_NUMBER_UNASSIGNED)
            continue;
        ParsedObject* copy = request->clone();
        if (copy != nullptr) {
            copy->setAdapterNumber(id->getNumber());
        } else if (!countsControllers) {
            // Only the controller count is made of executors without requests (it never runs
            // them); for any other command a missing copy means memory ran out.
            deleteCpControllers(list);
            list = nullptr;
            break;
        }
        CpController* cpController = executorFor(id->getNumber(), copy);
        if (cpController == nullptr || list->add(cpController) != 0) {
            if (cpController != nullptr)
                delete cpController;  // owns the copy
            else
                delete copy;
            deleteCpControllers(list);
            list = nullptr;
        }
    }
    delete request;
    // Nothing to run is no success: only the controller count may come out empty.
    if (list != nullptr && list->count() == 0 && !countsControllers) {
        delete list;
        list = nullptr;
    }
    return list;
}

void CpControllerMgmt::releaseControllers()
{
    if (controllers != nullptr) {
        for (unsigned char i = 0; i < controllers->count(); ++i)
            Controller::release(controllers->get(i));
        delete controllers;
        controllers = nullptr;
    }
    if (controllerIds != nullptr) {
        for (unsigned char i = 0; i < controllerIds->count(); ++i)
            delete controllerIds->get(i);
        delete controllerIds;
        controllerIds = nullptr;
    }
    if (unanswered != nullptr) {
        for (unsigned char i = 0; i < unanswered->count(); ++i)
            delete unanswered->get(i);
        delete unanswered;
        unanswered = nullptr;
    }
}

int CpControllerMgmt::answerControllerCount(ParsedObject* request)
{
    ArrayList<CpController*>* all = getAllCpControllers(request);
    int count = all != nullptr ? all->count() : 0;
    deleteCpControllers(all);
    // A controller that did not answer is counted, since it holds its number, and named.
    for (unsigned char i = 0; unanswered != nullptr && i < unanswered->count(); ++i)
        unanswered->get(i)->report();
    // No processor has run for this request; those of earlier requests hold RAID managers
    // that refer to the controllers, so the managers go first.
    releaseRaidManagers();
    releaseControllers();
    return count;
}

ArrayList<CpController*>* CpControllerMgmt::cpControllersFor(ParsedObject* request)
{
    if (request->getAdapterNumber() == ALL_ADAPTERS)
        return getAllCpControllers(request);
    CpController* cpController = getCpController(request);
    if (cpController == nullptr) {
        printMessage(MSG_NO_CPCONTROLLER);
        delete request;
        return nullptr;
    }
    ArrayList<CpController*>* list = new (noThrowNew) ArrayList<CpController*>(1);
    if (list == nullptr || list->add(cpController) != 0) {
        delete cpController;
        delete list;
        return nullptr;
    }
    return list;
}

int CpControllerMgmt::run(ArrayList<ParsedObject*>* requests)
{
    ArrayList<CpController*>* pending = nullptr;
    unsigned char next = 0;
    unsigned char requestCount = requests != nullptr ? requests->count() : 0;
    CommandOutcome outcome(isCountCommand(requests));

    while (next < requestCount) {
        ParsedObject* request = requests->get(next);
        ++next;
        if (request == nullptr)
            continue;
        CpTraits traits = commandTraits(request->getCommandToken());
        if (traits.answer == CpAnswer::ControllerCount) {
            deleteCpControllers(pending);
            int count = answerControllerCount(request);
            deleteRequests(requests, next);
            printMessage(MSG_CONTROLLER_COUNT, count);
            return count;
        }
        ArrayList<CpController*>* list = cpControllersFor(request);
        if (list == nullptr) {
            outcome.take(-1);
            break;
        }
        // A failure on one adapter of a list does not keep the adapters after it from running.
        runOnEachController(list, traits, pending, outcome);
    }

    // Requests after a dispatch failure never run; they still belong to the dispatcher.
    deleteRequests(requests, next);
    if (outcome.current() == 0)
        outcome.take(runLaterPasses(pending));
    deleteCpControllers(pending);

    releaseRaidManagers();
    releaseControllers();
    return outcome.finish();
}
