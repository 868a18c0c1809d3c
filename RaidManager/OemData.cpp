/*
 * Passes an OEM data read's status to the shared optional-record rule.
 */
#include "RaidManager/OemData.h"

#include "RaidManager/OptionalRecords.h"

int oemDataReadOutcome(int status, bool* present)
{
    return optionalReadOutcome(OptionalRecord::OEM_DATA, status, present);
}
