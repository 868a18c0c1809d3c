// The virtual-drive layout ("-LdPdInfo"): every virtual drive by target id with its
// information block, its spans and the drives of each span.
#ifndef LDPDINFOCP_H
#define LDPDINFOCP_H

#include <cstdint>

#include "CpMgmt/CmdPro/CpFrame.h"
#include "Parser/TokenIds.h"

class FirstFailure;
class VirtualDisk;

class LdPdInfoCp : public CpFrame<LdPdInfoCp, TOKEN_LDPDINFO> {
public:
    LdPdInfoCp() {}
    // The request is not read. 0; -1 without model or for a missing element; the status of a
    // failed refresh, drive-list read or lookup (the output so far stays). A virtual drive whose
    // block cannot be made (message 0x32105) is passed over: the layout goes on to the next
    // drive and ends with the first such failure's status.
    int process(CpController* cpController, ParsedObject* request) override;
    ~LdPdInfoCp() override {}

private:
    // One drive's layout: 0 also after a drive whose block cannot be made (noted in `failure`).
    static int showVd(uint8_t adapterNumber, VirtualDisk* vd, FirstFailure& failure);
};

#endif
