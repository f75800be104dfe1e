// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace zv::batch::test {

// One hostile input of the broken-input corpus and what the batch tool must
// make of it.
struct TBrokenCase {
    enum TOutcome {
        Result,  // a table line, nothing on standard error for it
        Error,   // a "PATH: reason" line holding Text, no table line
        Warning, // a table line and a warning line holding Text
    };
    std::string Path; // the photograph, below the corpus folder
    TOutcome Outcome = Result;
    std::string Text; // part of the error or warning line
};

// Writes the corpus into root (a folder ending in '/'), each case in a folder
// of its own with its "zvl.ini": truncated and corrupt JPEGs, BMPs with bad
// headers, good and broken run-length compressed BMPs, good and broken PNG,
// TIFF and raw files, malformed settings lines (byte-order mark, NUL byte,
// huge radius, absurd north, spaces for TABs, UTF-16), names with TAB,
// newline and backslash. Every file is a few hundred bytes. Returns the
// photographs' cases; root also gets folders that hold no photograph at all.
std::vector<TBrokenCase> WriteBrokenCorpus(const std::string& root);

} // namespace zv::batch::test
