// Command dispatch: runs the requests of one command on the controllers they address.
//
// The controllers are detected once per run (again only while detection gives no list) and
// made lazily, in discovery order: a request for adapter N makes and numbers the controllers
// only up to adapter N, and a later request of the same run resumes where numbering stopped.
// Adapter numbers follow the driver's list: a controller that does not answer its detect read
// keeps its number (UnansweredCpController.h), and a command addressed to it fails and names it,
// so that a silent controller never shifts a command onto the controller after it. Every
// addressed controller gets one CpController; a request for all adapters is copied once per
// controller, answering or not. What a command needs (a controller or not, the controller check, which
// controller management, whether its result is a count, or an answer from the dispatcher
// itself, as the controller count has) comes from the command's traits (CpTraits.h); nothing
// here names a command.
//
// With "-aALL" a failure on one adapter leaves the later adapters unrun and ends the command
// with that result; with "-a0,1,2" each adapter is a request of its own and runs regardless of
// the others, and the command ends with the first failing adapter's result (and the last-error
// word that failure left); a request that cannot be dispatched ends the command with -1 (unless
// an adapter failed before it) and the requests after it are not run. A count command runs on
// every adapter and ends with the last count, or with -1 when a count failed.
#ifndef CPCONTROLLERMGMT_H
#define CPCONTROLLERMGMT_H

#include "CpMgmt/CpTraits.h"
#include "PavUtil/List.h"

class Controller;
class ControllerId;
class ControllerMgmt;
class CpController;
class ParsedObject;
class UnansweredController;

class CpControllerMgmt {
public:
    // The process-wide dispatcher; the first call also fills the CpControllerFactory.
    static CpControllerMgmt* instance();

    // Runs the requests and returns the command's result. Takes ownership of the list and of
    // every request in it; releases the RAID managers, the controllers and the identifiers
    // before it returns.
    int run(ArrayList<ParsedObject*>* requests);

    // Detects the controller identifiers unless a list is held already.
    void loadControllerIds(unsigned short commandToken);
    // The first controller of the list that carries the adapter number, or null.
    Controller* findController(unsigned char adapterNumber, ArrayList<Controller*>* list);
    // The controller numbered so far that carries the adapter number but did not answer, or null.
    UnansweredController* findUnanswered(unsigned char adapterNumber) const;
    // The executor of a single-adapter request, owning it; null when the request cannot be
    // dispatched (the request then stays the caller's).
    CpController* getCpController(ParsedObject* request);
    // The executors of an all-adapters request, one per controller, each owning its own copy;
    // null when there are none. The request itself is consumed in every case.
    ArrayList<CpController*>* getAllCpControllers(ParsedObject* request);

    virtual ~CpControllerMgmt();

    // Test seam: the controller management that detection and controller creation use instead
    // of the Linux driver's and the integrated-RAID library's (null restores them).
    static void setControllerMgmtOverride(ControllerMgmt* management);
    // Test seam: the same for the commands of one management kind only.
    static void setControllerMgmtOverride(CpManagementKind kind, ControllerMgmt* management);

    CpControllerMgmt(const CpControllerMgmt&) = delete;
    CpControllerMgmt& operator=(const CpControllerMgmt&) = delete;

private:
    CpControllerMgmt();

    // The management that serves the command, by its traits' management kind: the Linux
    // driver's or the integrated-RAID library's.
    ControllerMgmt* managementFor(unsigned short commandToken);
    // The number of the first controller numbered in a run (null: one that did not answer).
    static unsigned char firstAdapterNumber(Controller* controller);

    enum class Numbering { Found, NotPresent, Failed };
    // Makes and numbers the controllers of the identifiers after the last one numbered, a
    // controller that does not answer included, until one carries the adapter number (Found) or
    // the list ends (NotPresent; with `all` the list always ends). Failed: nothing is left to
    // number, or a failure with its message.
    Numbering numberControllers(unsigned char adapterNumber, bool all, unsigned short token);
    // Makes and numbers every controller not numbered yet; false when none carries a number.
    bool makeAllControllers(unsigned short token);
    // The executor of the numbered controller (answering or not) that carries the adapter
    // number, owning the request; null when it cannot be made.
    CpController* executorFor(unsigned char adapterNumber, ParsedObject* request);
    // How many controllers carry a number, answering or not.
    unsigned char numberedCount() const;
    // The executors of one request, which is consumed; null (after its message) when the request
    // cannot be dispatched.
    ArrayList<CpController*>* cpControllersFor(ParsedObject* request);
    // The controller count: the number of executors an all-adapters request gets; every
    // controller is released afterwards.
    int answerControllerCount(ParsedObject* request);
    // Deletes the controllers and the identifiers (after the RAID managers are gone).
    void releaseControllers();

    ArrayList<ControllerId*>* controllerIds;
    ArrayList<Controller*>* controllers;
    ArrayList<UnansweredController*>* unanswered;   // numbered controllers that did not answer
};

#endif
