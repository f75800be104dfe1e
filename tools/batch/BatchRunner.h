// SPDX-License-Identifier: MIT
#pragma once

#include "tools/batch/BatchOptions.h"

#include <ostream>
#include <string>

namespace zv::batch {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Analyses every photograph of the options' paths with options.Jobs workers
// (or one per usable processor) and writes the table to out, in input order; one
// "PATH: reason" line per failed photograph goes to err, also in input order.
// "PATH: warning: ..." lines (a folder without photographs, a photograph
// without a line in its folder's settings file) go to err too, and fail
// nothing. progress: draw a progress line on err. Returns the exit status: 0,
// or 1 when a photograph failed or none was analysed.
int RunBatch(const TBatchOptions& options, std::ostream& out, std::ostream& err, bool progress);

// Where a run writes: the table of figures and the ring table of
// --gap-fractions -, each when not null. A table that cannot be written is
// named by TableName (escaped) in the error line, the ring table as
// "standard output".
struct TRunOutputs {
    std::ostream* Table = nullptr;
    std::string TableName = "standard output";
    std::ostream* Rings = nullptr;
};
// As above; the one-stream form writes the ring table to out in place of the
// table when the options ask for it.
int RunBatch(const TBatchOptions& options, const TRunOutputs& outputs, std::ostream& err,
             bool progress);

// Number of workers for jobs (0: one per processor the process may use) and count photographs.
int WorkerCount(int jobs, size_t photographs);

// Whether each of workers gets a second thread that classifies the rows of
// its photograph while they are decoded: only while the processors outnumber
// the workers by a fifth or more, so that the followers do not take turns
// with the workers.
bool UseRowFollowers(int workers, unsigned processors);

} // namespace zv::batch
