// Whether write-back caching can take effect now: a battery that is present, sound, charged
// enough and not in a learn cycle, and no virtual drive under reconstruction. Asked before a
// write-back policy takes effect at once and by the write-back property.
#ifndef WRITEBACKCHECK_H
#define WRITEBACKCHECK_H

class CpController;

// Whether write-back caching is possible now, apart from whether that could be told: 0 with the
// answer in *possible (false after the message that says why not); else, after the line that
// names it, the status of the read that failed, the battery status, the configuration or a
// virtual drive's progress (-1 when the read gave none, or without a model). A read that failed
// is never an answer.
int readWriteBackPossible(CpController* cpController, bool* possible);

#endif
