#include "RaidManager/OemData.h"

#include "Output/VoError.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"

int oemDataReadOutcome(int status, bool* present)
{
    if (status != 0 && status != STATUS_INVALID_COMMAND)
        return status;
    if (status == STATUS_INVALID_COMMAND)
        setLastErrorCode(0);
    if (present != nullptr)
        *present = status == 0;
    return 0;
}
