// A controller of the driver's list that did not answer its controller-information read when the
// controllers were numbered (its firmware hangs, it is being reset, the ioctl failed).
//
// It keeps its adapter number all the same: adapter numbers follow the driver's list, so a
// controller that is silent for a moment never moves the numbers of the controllers after it,
// and a command typed for one controller never reaches another. A command addressed to it runs
// on an UnansweredCpController, which names the adapter, sends nothing and ends with the read's
// status, the last-error word of that read put back for the exit code.
#ifndef UNANSWEREDCPCONTROLLER_H
#define UNANSWEREDCPCONTROLLER_H

#include "CpMgmt/CpController.h"
#include "System/PavError.h"

class ControllerId;

// "Adapter #N: Failed communicating to adapter..." on a line of its own: the line of an adapter
// that does not answer, at discovery or at its controller check.
void reportAdapterNotAnswering(int adapterNumber);

class UnansweredController {
public:
    // Keeps the read's status (non-zero) with the last-error word it left, and clears the word:
    // the status of a controller that is not addressed must not speak for another's result.
    UnansweredController(ControllerId* id, int status);

    ControllerId* controllerId() const { return id; }
    // The line that names the adapter as one that does not answer.
    void report() const;
    // The read's status, its last-error word set again.
    int status() const { return failure.end(0); }

    UnansweredController(const UnansweredController&) = delete;
    UnansweredController& operator=(const UnansweredController&) = delete;

private:
    ControllerId* id;   // not owned: the dispatcher's identifier list owns it
    FirstFailure failure;
};

// The executor of a request addressed to a controller that did not answer: no controller, no
// processor, nothing sent.
class UnansweredCpController : public CpController {
public:
    // Takes ownership of the request (which may be null); the silent controller stays the
    // dispatcher's.
    UnansweredCpController(const UnansweredController* silent, ParsedObject* request);

    // The adapter's line and the read's status.
    int process() override;
    ~UnansweredCpController() override {}

private:
    const UnansweredController* silent;
};

#endif
