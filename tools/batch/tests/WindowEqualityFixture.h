// SPDX-License-Identifier: MIT
#pragma once

#include "app/tests/WindowFixture.h"
#include "tools/batch/tests/TestPhotos.h"

#include <gtest/gtest.h>

namespace zv::batch::test {

// A started window beside the tool, for one case of TCase: the folder of the
// photograph both analyse and the folders each writes its result files into.
template <typename TCase>
class TWindowEqualityTest : public zv::test::TWindowTest,
                            public testing::WithParamInterface<TCase> {
protected:
    TScratchFolder Photos;
    TScratchFolder ToolFiles;
    TScratchFolder WindowFiles;
};

} // namespace zv::batch::test
