// SPDX-License-Identifier: MIT
#include "tools/batch/BatchRunner.h"

#include "image/PhotographLoader.h"
#include "image/uPhotograph.h"
#include "platform/Errors.h"
#include "platform/EscapeText.h"
#include "platform/FilePath.h"
#include "platform/Processors.h"
#include "platform/RowFollower.h"
#include "tools/batch/BatchAnalysis.h"
#include "tools/batch/BatchSettings.h"
#include "tools/batch/CameraColumns.h"
#include "tools/batch/MemoryBudget.h"
#include "tools/batch/PhotoList.h"
#include "tools/batch/Progress.h"
#include "tools/batch/RingTable.h"
#include "tools/batch/RunFiles.h"
#include "tools/batch/TableLines.h"
#include "web/CellRowCounter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace zv::batch {

namespace {

struct TJob {
    std::string Path; // as given, for error lines
    std::string Name; // as printed in the table
    TWindowSettings Settings;
    std::string Warning; // printed with the job's result, not a failure
    bool Done = false;   // analysed, or failed before analysis
    TPhotoResult Result;
};

// Lists the photographs and works out their settings; paths that fail before
// any analysis come back done, with their reason.
std::vector<TJob> PlanJobs(const TBatchOptions& options, std::vector<std::string>& warnings) {
    const std::vector<TPhotoEntry> entries =
        ListPhotographs(options.Paths, options.Recursive, warnings);
    const std::vector<std::string> names = DisplayNames(entries);
    const bool writesFiles =
        !options.ZvlDir.empty() || !options.SunFileDir.empty() || !options.OverlayDir.empty() ||
        !options.Canopy.GapFractionsDir.empty() || !options.Season.DayFilesDir.empty();
    TSettingsLookup lookup(options.FieldOverrides);
    std::map<std::string, std::string> resultFileOwners; // result file name -> path
    TRunInputs inputs;
    if (writesFiles)
        for (const TPhotoEntry& entry : entries) {
            inputs.Add(entry.Path, "the input");
            if (entry.Error.empty())
                inputs.Add(ExtractFilePath(entry.Path) + kSettingsFileName, "the settings file");
        }
    std::vector<TJob> jobs(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        TJob& job = jobs[i];
        job.Path = entries[i].Path;
        job.Name = names[i];
        job.Result.Error = entries[i].Error;
        if (job.Result.Error.empty() && writesFiles) {
            // Two photographs writing the same result file would overwrite
            // each other, or interleave when analysed at the same time.
            const std::string stem = ChangeFileExt(ExtractFileName(job.Path), "");
            const auto [owner, isNew] = resultFileOwners.emplace(stem, job.Path);
            if (!isNew)
                job.Result.Error = "its result files would replace those of " + owner->second;
            // A link in a result folder must not turn an input into a result.
            for (const std::string& result : ResultFilesOf(options, job.Path)) {
                const std::string clash = inputs.Clash(result);
                if (job.Result.Error.empty() && !clash.empty())
                    job.Result.Error = "its result file " + result + " is " + clash;
            }
        }
        if (job.Result.Error.empty()) {
            try {
                job.Settings = lookup.SettingsFor(job.Path, job.Warning);
            } catch (const EConvertError& e) {
                job.Result.Error =
                    std::string("settings line in ") + kSettingsFileName + ": " + e.what();
            } catch (const EInOutError& e) {
                job.Result.Error = e.what();
            }
        }
        job.Done = !job.Result.Error.empty();
        // Here, while the jobs are planned, rather than by the workers.
        if (!job.Done)
            job.Result.Suns.reserve(options.Suns.size());
    }
    warnings.insert(warnings.end(), lookup.FolderWarnings().begin(), lookup.FolderWarnings().end());
    return jobs;
}

// Result folders are made up front so that a folder that cannot be made is
// one message, not one per photograph.
bool MakeFolders(const TBatchOptions& options, std::ostream& err) {
    for (const std::string& folder : {options.ZvlDir, options.SunFileDir, options.OverlayDir,
                                      options.Canopy.GapFractionsDir, options.Season.DayFilesDir}) {
        if (folder.empty())
            continue;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            err << EscapeControlCharacters(folder + ": cannot create folder: " + error.message())
                << "\n";
            return false;
        }
    }
    return true;
}

// The jobs shared by the workers and the thread that writes the table.
class TJobBoard {
public:
    TJobBoard(std::vector<TJob>& jobs, const TBatchOptions& options, const TRunMemory& memory,
              bool covered)
        : Jobs(jobs),
          Options(options), Files{options.ZvlDir, options.SunFileDir, options.OverlayDir},
          Mask(options.Mask), Budget(memory.Budget), Room(memory.Room) {
        Mask.CoveredColumns = covered;
        // The season's sun positions once for the run.
        if (options.Season.Columns)
            SeasonSun.Prepare(options.Season.Settings);
        for (size_t i = 0; i < Jobs.size(); ++i) {
            if (Jobs[i].Done)
                ++DoneCount;
            else
                Pending.push_back(i);
        }
    }

    size_t PendingCount() const { return Pending.size(); }

    // withFollower: classify (or gather the histogram) on a second thread of
    // the worker's own while the decoder goes on, for runs that leave
    // processors idle.
    void Work(bool withFollower) {
        int64_t holding = 0; // what the worker's sky model may hold
        {
            // An automatic threshold is known only once the photograph is
            // decoded: rows classified with the stored one would be thrown
            // away. Its histogram is gathered from the rows instead, unless
            // the web moves onto the image circle after the decode.
            const bool classify = !Options.Canopy.Method;
            std::optional<TSkyHistogramRows> histogramRows;
            if (!classify && !Options.FitCircle)
                histogramRows.emplace();
            std::optional<TRowFollower> follower;
            if (withFollower && (classify || histogramRows))
                follower.emplace();
            // The openness's counts from the rows as they are classified,
            // unless the web moves after the decode (onto the image circle,
            // a full frame) or pixels may be unknown. A folder's own mask is
            // found only with its photograph: its counts go unused.
            std::optional<TCellRowCounter> cellRows;
            if (classify && !Options.FitCircle && !Options.Mask.FullFrame && !Options.Mask.InUse())
                cellRows.emplace();
            TSky sky; // kept from one photograph to the next for its memory
            sky.PhotographRef().SetRawReading(Options.Camera.Raw);
            TakeJobs(sky, holding, classify, follower ? &*follower : nullptr,
                     histogramRows ? &*histogramRows : nullptr, cellRows ? &*cellRows : nullptr);
        }
        Budget.GiveBack(holding);
    }

    void TakeJobs(TSky& sky, int64_t& holding, bool classify, TRowFollower* follower,
                  TSkyHistogramRows* histogramRows, TCellRowCounter* cellRows) {
        int64_t reserved = 0; // by the photograph last analysed
        const auto reserve = [&](int64_t bytes) {
            if (bytes > Room)
                throw EImageError("it needs " + std::to_string(bytes >> 20) +
                                  " MiB of memory, more than the " + std::to_string(Room >> 20) +
                                  " MiB this run can have");
            reserved = bytes;
            return Budget.Cover(holding, bytes);
        };
        TPhotographLoader loader(follower, reserve);
        loader.SetClassifyWhileDecoding(classify);
        loader.SetDecodedRows(histogramRows);
        loader.SetClassifiedRows(cellRows);
        // A photograph that fails is not looked at again.
        loader.SetDecodeInPlace(true);
        // Only the circle fit and an automatic threshold read colour rows
        // after the decode.
        loader.SetKeepColorImage(Options.FitCircle || !classify);
        // Only the camera's columns read the file's bytes after the decode.
        loader.SetKeepFileBytes(Options.Camera.Exif);
        while (true) {
            const size_t taken = NextPending.fetch_add(1);
            if (taken >= Pending.size())
                return;
            const size_t index = Pending[taken];
            {
                const std::lock_guard<std::mutex> lock(Mutex);
                Current = Jobs[index].Path;
            }
            // Filled in place: until Done is set, no other thread reads the job.
            TJob& job = Jobs[index];
            AnalysePhotograph(sky, job.Path, job.Settings, Options.Suns, Files, job.Result,
                              Options.Canopy, Options.FitCircle, &loader, &Season,
                              Options.Camera.Exif, histogramRows, &Mask, cellRows);
            if (job.Result.OutOfMemory) {
                // Once more alone: what the others held may be what it lacked.
                Budget.HoldAll(holding);
                AnalysePhotograph(sky, job.Path, job.Settings, Options.Suns, Files, job.Result,
                                  Options.Canopy, Options.FitCircle, &loader, &Season,
                                  Options.Camera.Exif, histogramRows, &Mask, cellRows);
                Budget.Shrink(holding, reserved);
            }
            const std::lock_guard<std::mutex> lock(Mutex);
            job.Done = true;
            ++DoneCount;
            Changed.notify_one();
        }
    }

    // Waits until the job at index is done or another job finished since the
    // last call; returns how many are done and the file last started.
    size_t WaitForChange(size_t index, std::string& current) {
        std::unique_lock<std::mutex> lock(Mutex);
        Changed.wait(lock, [&] { return Jobs[index].Done || DoneCount != SeenCount; });
        SeenCount = DoneCount;
        current = Current;
        return DoneCount;
    }

    bool IsDone(size_t index) {
        const std::lock_guard<std::mutex> lock(Mutex);
        return Jobs[index].Done;
    }

private:
    std::vector<TJob>& Jobs;
    const TBatchOptions& Options;
    const TResultFiles Files;
    TMaskOptions Mask; // the run's, with its choice of covered columns
    TMemoryBudget Budget;
    const int64_t Room;
    TSeasonSun SeasonSun;
    const TSeasonRun Season{Options.Season, SeasonSun};
    std::vector<size_t> Pending;
    std::atomic<size_t> NextPending{0};
    std::mutex Mutex;
    std::condition_variable Changed;
    size_t DoneCount = 0;
    size_t SeenCount = 0;
    std::string Current;
};

} // namespace

int WorkerCount(int jobs, size_t photographs) {
    size_t count = jobs > 0 ? size_t(jobs) : UsableProcessors();
    return int(std::max<size_t>(1, std::min(count, photographs)));
}

bool UseRowFollowers(int workers, unsigned processors) {
    // A follower is busy for a fifth of its worker's time or less: the
    // workers and their followers fit while a fifth more than the workers
    // leaves no processor short.
    return workers > 0 && uint64_t(workers) * 6 <= uint64_t(processors) * 5;
}

int RunBatch(const TBatchOptions& options, std::ostream& out, std::ostream& err, bool progress) {
    TRunOutputs outputs;
    (options.Canopy.RingsToStandardOutput ? outputs.Rings : outputs.Table) = &out;
    if (!options.OutputFile.empty())
        outputs.TableName = EscapeControlCharacters(options.OutputFile);
    return RunBatch(options, outputs, err, progress);
}

int RunBatch(const TBatchOptions& options, const TRunOutputs& outputs, std::ostream& err,
             bool progress) {
    if (!MakeFolders(options, err))
        return kExitFailed;
    std::vector<std::string> warnings;
    std::vector<TJob> jobs = PlanJobs(options, warnings);
    const auto warn = [&](const std::string& warning) {
        if (!options.Quiet)
            err << EscapeControlCharacters(warning) << "\n";
    };
    for (const std::string& warning : warnings)
        warn(warning);
    // Only a list can name nothing at all; the exit status alone would not say why.
    if (options.Paths.empty() && !options.FilesFrom.empty())
        err << EscapeControlCharacters("--files-from: " + options.FilesFrom +
                                       " names no photograph or folder")
            << "\n";
    const std::string lineEnd = options.Crlf ? "\r\n" : "\n";
    const bool csv = options.Format == TTableFormat::Csv;
    // Whenever a figure may rest on fewer than all pixels.
    bool covered = options.Mask.InUse();
    for (const TJob& job : jobs)
        covered = covered || (!job.Done && HasFolderMask(job.Path));
    const std::string header =
        TableHeader(options.Suns, options.FitCircle, covered) +
        CanopyHeader(options.Canopy, covered) + SeasonHeader(options.Season) +
        (covered && options.Season.Columns ? "\tseason_unknown_minutes\tseason_covered" : "") +
        CameraHeader(options.Camera);
    if (outputs.Table)
        *outputs.Table << (csv ? CsvHeader(header) : header) << lineEnd;
    if (outputs.Rings)
        *outputs.Rings << RingTableHeader(options) << lineEnd;
    const auto flush = [&] {
        for (std::ostream* stream : {outputs.Table, outputs.Rings})
            if (stream)
                stream->flush();
    };

    const size_t pending =
        size_t(std::count_if(jobs.begin(), jobs.end(), [](const TJob& job) { return !job.Done; }));
    const int workerCount = WorkerCount(options.Jobs, pending);
    const bool withFollowers = UseRowFollowers(workerCount, UsableProcessors());
    TRunMemory memory = options.MemoryBudget > 0
                            ? TRunMemory{options.MemoryBudget, std::numeric_limits<int64_t>::max()}
                            : RunMemory(MemoryRoom(), workerCount * (withFollowers ? 2 : 1));
    if (options.MemoryRoom > 0)
        memory.Room = options.MemoryRoom;
    TJobBoard board(jobs, options, memory, covered);
    std::vector<std::thread> workers;
    if (board.PendingCount() > 0)
        for (int i = 0; i < workerCount; ++i)
            workers.emplace_back([&board, withFollowers] { board.Work(withFollowers); });

    TProgress bar(err, progress && !options.Quiet, int(jobs.size()));
    bool anyFailed = false;
    bool anyAnalysed = false;
    size_t written = 0;
    while (written < jobs.size()) {
        std::string current;
        const size_t done = board.WaitForChange(written, current);
        bar.Clear();
        // Only this thread reads finished jobs; workers never touch them again.
        for (; written < jobs.size() && board.IsDone(written); ++written) {
            const TJob& job = jobs[written];
            if (job.Result.Ok) {
                // Beside a failure the warning would only add noise.
                if (!job.Warning.empty())
                    warn(job.Path + ": warning: " + job.Warning);
                anyAnalysed = true;
                if (outputs.Table) {
                    const std::string line =
                        TableLine(job.Name, job.Result, options.Decimals, covered);
                    *outputs.Table << (csv ? CsvLine(job.Name, line) : line) << lineEnd;
                }
                if (outputs.Rings)
                    WriteRingRows(*outputs.Rings, job.Name, job.Result.Canopy.RingLines,
                                  options.Format, lineEnd);
                for (const std::string& warning : job.Result.Canopy.Warnings)
                    warn(job.Path + ": warning: " + warning);
            } else {
                anyFailed = true;
                err << EscapeControlCharacters(job.Path + ": " + job.Result.Error) << "\n";
            }
        }
        flush();
        if (written < jobs.size())
            bar.Show(int(done), current);
    }
    for (std::thread& worker : workers)
        worker.join();
    bar.Clear();
    flush();
    if (outputs.Table && !*outputs.Table) {
        err << outputs.TableName << ": cannot write\n";
        return kExitFailed;
    }
    if (outputs.Rings && !*outputs.Rings) {
        err << "standard output: cannot write\n";
        return kExitFailed;
    }
    // A run that analysed nothing (an empty folder, a mistyped pattern) is
    // no success even when nothing failed.
    return anyFailed || !anyAnalysed ? kExitFailed : kExitOk;
}

} // namespace zv::batch
