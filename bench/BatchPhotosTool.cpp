// SPDX-License-Identifier: MIT
// Helper of the whole-process batch benchmark:
//   batch_photos make DIR COUNT WIDTH HEIGHT   writes synthetic photographs
//   batch_photos decode FILE...                reads and decodes each file bare,
//                                              the baseline of the batch tool
#include "BareJpegDecode.h"
#include "testsupport/SyntheticPhotos.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && argc == 6) {
        zv::test::WriteSyntheticPhotos(argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
                                       std::atoi(argv[5]));
        return 0;
    }
    if (command == "decode") {
        std::vector<uint8_t> pixels;
        for (int i = 2; i < argc; ++i) {
            std::ifstream file(argv[i], std::ios::binary | std::ios::ate);
            std::vector<uint8_t> jpeg(size_t(file.tellg()));
            file.seekg(0);
            file.read(reinterpret_cast<char*>(jpeg.data()), std::streamsize(jpeg.size()));
            zv::bench::BareJpegDecode(jpeg, pixels);
        }
        return 0;
    }
    std::fprintf(stderr, "usage: batch_photos make DIR COUNT WIDTH HEIGHT | decode FILE...\n");
    return 2;
}
