// The advanced event capture command ("-AdpAEC"): starts, stops and disables the controller's
// capture of events, sets its mode and filter masks, shows its settings, and copies the
// captured buffer (32 KiB segments, in order, as the controller returns them) into a file.
#ifndef ADAECCP_H
#define ADAECCP_H

#include "CpMgmt/CmdPro/CpFrame.h"
#include "Parser/TokenIds.h"

class AdAECPo;

class AdAECCp : public CpFrame<AdAECCp, TOKEN_ADPAEC> {
public:
    AdAECCp() {}
    // 0 success; -1 for a refusal of the controller or of the command itself; a read that
    // fails (the settings, a segment) is named and its status ends the command.
    int process(CpController* cpController, ParsedObject* request) override;
    ~AdAECCp() override {}

private:
    static int copyToFile(const CpOpening& start, AdAECPo* request);
    static int showSettings(const CpOpening& start);
};

#endif
