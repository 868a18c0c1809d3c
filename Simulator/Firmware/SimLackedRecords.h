// The records a controller's firmware may be without (a description's `lacks`): the firmware
// answers every command of such a record with "invalid command", as it answers a code it has
// no handler for. One row per record, its name in the description and the commands it owns.
#ifndef SIMLACKEDRECORDS_H
#define SIMLACKEDRECORDS_H

#include <cstdint>
#include <string>
#include <vector>

#include "Simulator/SimModel.h"

namespace sim {

struct LackableRecord {
    const char* name;                 // as a description names it
    std::vector<uint32_t> opcodes;    // the controller commands (DCMD opcodes) of the record
};

// Every record a controller may lack, in the order a message lists them.
const std::vector<LackableRecord>& lackableRecords();

// Whether `controller` lacks the record that controller command `opcode` belongs to.
bool lacksCommand(const Controller& controller, uint32_t opcode);

} // namespace sim

#endif
