#include "CpMgmt/UnansweredCpController.h"

#include "DataProvider/ControllerId.h"
#include "Output/VoMessage.h"

UnansweredController::UnansweredController(ControllerId* id, int status) : id(id)
{
    failure.note(status);
    PavError::takeLastError();
}

void reportAdapterNotAnswering(int adapterNumber)
{
    // The catalogue's text has no line end of its own; and a display of the adapter before may
    // have left its last line open: each failing adapter gets a line of its own.
    startOwnLine();
    printMessage(MSG_ADAPTER_COMM_FAILED, adapterNumber);
    printMessage(MSG_NEWLINE);
}

void UnansweredController::report() const
{
    reportAdapterNotAnswering(id != nullptr ? static_cast<int>(id->getNumber()) : -1);
}

UnansweredCpController::UnansweredCpController(const UnansweredController* silent, ParsedObject* request)
    : CpController(nullptr, request), silent(silent)
{
}

int UnansweredCpController::process()
{
    silent->report();
    return silent->status();
}
