#include "CpMgmt/UnansweredCpController.h"

#include "DataProvider/ControllerId.h"
#include "Output/VoMessage.h"

UnansweredController::UnansweredController(ControllerId* id, int status) : id(id)
{
    failure.note(status);
    PavError::takeLastError();
}

void UnansweredController::report() const
{
    // The catalogue's text has no line end of its own: each silent adapter gets a line.
    printMessage(MSG_ADAPTER_COMM_FAILED, id != nullptr ? static_cast<int>(id->getNumber()) : -1);
    printMessage(MSG_NEWLINE);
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
