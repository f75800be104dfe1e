// SPDX-License-Identifier: MIT
#include "platform/RowFollower.h"

namespace zv {

// Two counters under one mutex carry the hand-over. RowsReady raises Ready and wakes the thread;
// Run passes the gap between Handled and Ready to the handler, then raises Handled and wakes
// whoever waits in WaitHandled or Finish. Start resets both counters, so it belongs after the
// Finish of the image before.
TRowFollower::TRowFollower() : Thread([this] { Run(); }) {}

TRowFollower::~TRowFollower() {
    {
        const std::lock_guard<std::mutex> lock(Mutex);
        Stopping = true;
    }
    Wake.notify_one();
    Thread.join();
}

void TRowFollower::Start(TRowsDone handler) {
    const std::lock_guard<std::mutex> lock(Mutex);
    Handler = handler;
    Ready = 0;
    Handled = 0;
}

void TRowFollower::RowsReady(int rows) {
    {
        const std::lock_guard<std::mutex> lock(Mutex);
        if (rows <= Ready)
            return;
        Ready = rows;
    }
    Wake.notify_one();
}

void TRowFollower::WaitHandled(int rows) {
    std::unique_lock<std::mutex> lock(Mutex);
    Handling.wait(lock, [this, rows] { return Handled >= rows; });
}

void TRowFollower::Finish() {
    std::unique_lock<std::mutex> lock(Mutex);
    Handling.wait(lock, [this] { return Handled == Ready; });
    Handler = TRowsDone();
}

void TRowFollower::Run() {
    std::unique_lock<std::mutex> lock(Mutex);
    while (true) {
        Wake.wait(lock, [this] { return Stopping || Handled < Ready; });
        // Rows still pending win over Stopping, so the destructor's join returns only once they
        // are handled.
        if (Handled == Ready)
            return; // stopping, and nothing left
        const int first = Handled;
        const int last = Ready;
        const TRowsDone handler = Handler;
        // Unlocked so that RowsReady can raise Ready meanwhile. With Handled 4 and Ready 10 the
        // handler gets (4, 6), and later rows wait for the next turn.
        lock.unlock();
        handler(first, last - first);
        lock.lock();
        Handled = last;
        Handling.notify_all();
    }
}

} // namespace zv
