#include "RecordingUserInterface.h"

namespace zv::test {

TMsgResult TRecordingUserInterface::MessageBox(const std::string& text, const std::string& caption,
                                               TMsgButtons) {
    BoxTexts.push_back(text);
    BoxCaptions.push_back(caption);
    return NextAnswer;
}

void TRecordingUserInterface::SetCursor(TCursor cursor) {
    if (cursor == TCursor::HourGlass && CurrentCursor != TCursor::HourGlass)
        ++HourGlassShown;
    CurrentCursor = cursor;
}

} // namespace zv::test
