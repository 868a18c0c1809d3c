// The records a controller's firmware may be without (a description's `lacks`): the firmware
// answers every command of such a record with the record's own answer for its absence: "invalid
// command", as it answers a code it has no handler for, or "hardware not present" for a part the
// controller is built without. One row per record, its name in the description, the commands it
// owns and that answer.
#ifndef SIMLACKEDRECORDS_H
#define SIMLACKEDRECORDS_H

#include <cstdint>
#include <string>
#include <vector>

#include "Simulator/SimModel.h"

namespace sim {

struct LackableRecord {
    const char* name;                 // as a description names it
    std::vector<uint32_t> opcodes;    // the controller commands (DCMD opcodes) of the record, and the
                                      // driver's commands it answers for the controller
    uint8_t status;                   // what the firmware answers them with when the record is lacked
};

// Every record a controller may lack, in the order a message lists them.
const std::vector<LackableRecord>& lackableRecords();

// The status `controller` answers command `opcode` with because it lacks the record the command
// belongs to; 0 when it does not lack it.
uint8_t lackedCommandStatus(const Controller& controller, uint32_t opcode);

} // namespace sim

#endif
