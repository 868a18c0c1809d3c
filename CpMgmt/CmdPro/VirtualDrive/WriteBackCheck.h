// Whether write-back caching can take effect now: a battery that is present, sound, charged
// enough and not in a learn cycle, and no virtual drive under reconstruction. Asked before a
// write-back policy takes effect at once and by the write-back property.
#ifndef WRITEBACKCHECK_H
#define WRITEBACKCHECK_H

class CpController;

// Whether write-back caching is possible now, apart from whether that could be told: 0 with the
// answer in *possible (false after the message that says why not); else, after the line that
// names it, the status of the read that failed, the battery status or the configuration (-1
// when the read gave none, or without a model). A read that failed is never an answer.
int readWriteBackPossible(CpController* cpController, bool* possible);

// 0 when write-back caching is possible now; -1 after the message that says why not, or after
// the line naming a read that failed.
int checkWriteBackPossible(CpController* cpController);

#endif
