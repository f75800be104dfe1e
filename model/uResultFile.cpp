/*
 * Shows the failed path in an Ok-only message box, giving no reason and returning nothing.
 */
#include "model/uResultFile.h"

#include "platform/UserInterface.h"

namespace zv {

namespace {

constexpr const char* kApplicationTitle = "Zenvale2";

} // namespace

void ReportResultFileFailure(const std::string& fileName) {
    UserInterface().MessageBox(fileName, kApplicationTitle, TMsgButtons::Ok);
}

} // namespace zv
