/*
 * Implements the dispatcher test doubles. FakeControllerMgmt builds a simulated host the first
 * time it detects with entries present. It discovers that host's controllers through the driver,
 * installing the host only for the call, and maps each identifier it returns to its entry so that
 * createController can answer per entry. Controllers it creates send firmware commands through
 * SimHostProvider, which installs the host around each call and then leaves it as it found it.
 * ScriptedCp logs every call in the shared processorScript and answers from it, while
 * OutputCapture and dispatchRequests collect what a dispatch run prints.
 */
#include "DispatchFakes.h"

#include <cstring>

#include <gtest/gtest.h>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpControllerMgmt.h"
#include "DataProvider/ControllerId.h"
#include "DataProvider/DpParams.h"
#include "DataProvider/LinuxZprDataProvider.h"
#include "Output/VoError.h"
#include "Output/VoPrint.h"
#include "System/PavError.h"

int TestRequest::alive = 0;
ProcessorScript processorScript;

int SimHostProvider::execute(DpParams* request)
{
    // The earlier install state is kept so that a call made while the host is already installed
    // does not uninstall it under its caller.
    bool wasInstalled = host->installed();
    host->install();
    int result = LinuxZprDataProvider::instance()->execute(request);
    if (!wasInstalled)
        host->uninstall();
    return result;
}

bool SimHostProvider::supports(uint8_t kind)
{
    return LinuxZprDataProvider::instance()->supports(kind);
}

FakeController::FakeController(ControllerId* id, uint16_t typeCode, DataProvider* provider)
    : Controller(id), typeCode(typeCode)
{
    addDataProvider(provider);
}

FakeController::~FakeController() {}

const string& FakeController::name() const
{
    static const string text("Test Controller");
    return text;
}

FakeControllerMgmt::FakeControllerMgmt() {}

FakeControllerMgmt::~FakeControllerMgmt()
{
    dropHost();
}

void FakeControllerMgmt::makeHost()
{
    simhost::StateEdit edit = simhost::withControllers(static_cast<unsigned>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const SimFirmwareSetup& f = entries[i].firmware;
        unsigned n = static_cast<unsigned>(i);
        edit = simhost::both(edit, simhost::withCompatibility(n, f.forwardCompat, f.backwardCompat));
        edit = simhost::both(edit, simhost::withOemId(n, f.oemId));
        // Entry n is SCSI host 2 + n, so faults are keyed by 2 + n; sent() reads opcodes with the
        // same offset, so entry 0 maps to host 2.
        for (const auto& failing : f.failStatus)
            edit = simhost::both(edit, simhost::withStatusFault(failing.first, static_cast<uint8_t>(failing.second),
                                                                static_cast<int>(2 + n)));
    }
    host.reset(new simhost::SimHostFixture("one", edit, false));
    provider.reset(new SimHostProvider(host.get()));
    // Discovery is built with the host installed and the host is uninstalled right after, so
    // managements that each own a host can take turns.
    host->install();
    discovery.reset(new simhost::SimControllers());
    host->uninstall();
}

void FakeControllerMgmt::dropHost()
{
    if (host != nullptr) {
        // Discovery is destroyed while the host is installed, and the provider, which holds a raw
        // pointer to the host, is released before the host.
        host->install();   // the explorer closes its driver nodes through the host
        discovery.reset();
        host->uninstall();
    }
    provider.reset();
    host.reset();
}

ArrayList<ControllerId*>* FakeControllerMgmt::detect()
{
    // Calls are counted even when detection is scripted to fail.
    ++detectCalls;
    if (detectFails)
        return nullptr;
    // The index is emptied on every detection, so identifiers from an earlier detection no longer
    // resolve and createController gives them no controller.
    index.clear();
    // With no entries an empty list is returned and no host is ever made.
    if (entries.empty())
        return new ArrayList<ControllerId*>(4);
    if (host == nullptr)
        makeHost();
    host->install();
    ArrayList<ControllerId*>* ids = discovery->detect();
    host->uninstall();
    host->clearCommands();   // what discovery read is not the dispatcher's doing
    // On a count mismatch the test is marked failed but the list is still returned, with an empty
    // index, so no identifier yields a controller.
    if (ids == nullptr || ids->count() != entries.size()) {
        ADD_FAILURE() << "the simulated host shows " << (ids ? ids->count() : 0) << " controllers, not "
                      << entries.size();
        return ids;
    }
    // The i-th identifier is taken as entry i, which relies on discovery order matching the
    // entries.
    for (unsigned char i = 0; i < ids->count(); ++i)
        index[ids->get(i)] = i;
    return ids;
}

int FakeControllerMgmt::createController(ControllerId* id, Controller** out)
{
    ++createCalls;
    *out = nullptr;
    // An unknown identifier returns 0 with a null controller.
    auto found = index.find(id);
    if (found == index.end())
        return 0;
    Entry& entry = entries[found->second];
    if (entry.detectStatus != 0) {
        // As the transport leaves it after a detect read that completed with this status.
        setLastErrorCode(PAVERROR_FW_STATUS | static_cast<uint32_t>(entry.detectStatus));
        // For example, detectStatus 3 leaves PAVERROR_FW_STATUS | 3 as the last error, returns 3,
        // and *out stays null.
        return entry.detectStatus;
    }
    // Success with a null controller models an identifier that no class claims.
    if (!entry.yieldsController)
        return 0;
    *out = new FakeController(id, entry.typeCode, provider.get());
    return 0;
}

std::vector<uint32_t> FakeControllerMgmt::sent(size_t i) const
{
    // With no host, before the first detection or after reset, there are no opcodes.
    return host != nullptr ? host->opcodes(static_cast<int>(2 + i)) : std::vector<uint32_t>();
}

void FakeControllerMgmt::reset()
{
    detectFails = false;
    entries.clear();
    detectCalls = 0;
    createCalls = 0;
    index.clear();
    dropHost();
}

TestRequest::TestRequest(unsigned short token, unsigned char adapter, bool copyable)
    : ParsedObject(token, adapter), copyable(copyable)
{
    // The counter lets tests check that every request and clone the dispatcher made was deleted.
    ++alive;
}

TestRequest::~TestRequest()
{
    --alive;
}

ParsedObject* TestRequest::clone()
{
    if (!copyable)
        return nullptr;
    return new TestRequest(getCommandToken(), getAdapterNumber(), true);
}

int ScriptedCp::process(CpController* cpController, ParsedObject* request)
{
    // The count is 1 on a processor's first call and is looked up in resultOnCall.
    ++callCount;
    Controller* controller = cpController->controller();
    int adapter = -1;
    if (controller != nullptr && controller->controllerId() != nullptr)
        adapter = controller->controllerId()->getNumber();
    // The token is logged as 0 when there is no request.
    processorScript.calls.push_back({adapter, request != nullptr ? request->getCommandToken() : (unsigned short)0,
                                     request != nullptr});
    // The last-error word is set before the result is chosen, so it applies even when a scripted
    // result overrides it.
    auto word = processorScript.lastErrorWords.find(adapter);
    if (word != processorScript.lastErrorWords.end())
        PavError::setLastError(word->second);
    // A per-call result wins over the per-adapter one. For example, with results {1: 5} and
    // resultOnCall {2: 9}, adapter 1 answers 5 and then 9.
    auto scripted = processorScript.resultOnCall.find(callCount);
    if (scripted != processorScript.resultOnCall.end())
        return scripted->second;
    // Key -2 is used only when there is no controller; a controller without an identifier is
    // looked up under -1.
    auto result = processorScript.results.find(controller != nullptr ? adapter : -2);
    return result != processorScript.results.end() ? result->second : 0;
}

// The current print mode is saved and screen mode is forced, so printed text reaches the captured
// stream.
OutputCapture::OutputCapture() : savedMode(VoPrint::instance()->getMode())
{
    VoPrint::instance()->setMode(VOPRINT_MODE_SCREEN);
}

std::string OutputCapture::take()
{
    return stream.take();
}

OutputCapture::~OutputCapture()
{
    // Output that was never taken is discarded before the print mode is restored.
    stream.take();
    VoPrint::instance()->setMode(savedMode);
}

std::vector<int> ProcessorScript::adaptersRun() const
{
    std::vector<int> adapters;
    for (const Call& call : calls)
        adapters.push_back(call.adapter);
    return adapters;
}

int dispatchRequests(const std::vector<ParsedObject*>& requests, std::string& printed)
{
    ArrayList<ParsedObject*>* list = new ArrayList<ParsedObject*>(4);
    for (ParsedObject* r : requests)
        list->add(r);
    // The capture lives through the whole run, so everything printed during dispatch is included
    // in the text taken.
    OutputCapture capture;
    int result = CpControllerMgmt::instance()->run(list);
    printed = capture.take();
    return result;
}
