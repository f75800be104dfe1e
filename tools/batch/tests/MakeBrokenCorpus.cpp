// SPDX-License-Identifier: MIT
// Writes the broken-input corpus into the folder given, for seeding the fuzzers.

#include "tools/batch/tests/BrokenCorpus.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_broken_corpus FOLDER\n";
        return 2;
    }
    try {
        std::string root = argv[1];
        if (root.empty() || root.back() != '/')
            root += '/';
        zv::batch::test::WriteBrokenCorpus(root);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
