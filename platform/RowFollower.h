// SPDX-License-Identifier: MIT
#pragma once

#include "platform/RowsDone.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zv {

// A thread of its own that works on the rows of an image while another thread
// is still producing them, so that the two overlap: the producer says how many
// rows from the top are complete, and the follower hands each new range, in
// order, to the handler of the image in hand. Nothing is allocated per image.
class TRowFollower {
public:
    TRowFollower();
    ~TRowFollower();
    TRowFollower(const TRowFollower&) = delete;
    TRowFollower& operator=(const TRowFollower&) = delete;

    // Starts an image: handler(first, count) runs on the follower's thread for
    // the rows that RowsReady makes complete. The handler must not throw and
    // must outlive the next Finish, which is why it is taken as an lvalue.
    template <class THandler> void Begin(THandler& handler) { Start(TRowsDone(handler)); }
    // Rows 0 up to rows (not included) are complete; the count never falls
    // within one image.
    void RowsReady(int rows);
    // Waits until rows 0 up to rows (not included) have been handled, for a
    // producer that writes its next rows where those were.
    void WaitHandled(int rows);
    // Waits until every complete row has been handled; the rows written by
    // the handler are then visible to the caller.
    void Finish();

private:
    void Start(TRowsDone handler);
    void Run();

    std::mutex Mutex;
    std::condition_variable Wake;     // rows ready, or stopping
    std::condition_variable Handling; // rows handled
    TRowsDone Handler;
    int Ready = 0;
    int Handled = 0;
    bool Stopping = false;
    std::thread Thread; // last, so that it starts once the rest is set up
};

// Calls Finish when it leaves scope, so that no handler still runs on rows
// that an exception is unwinding past.
class TRowFollowerScope {
public:
    template <class THandler>
    TRowFollowerScope(TRowFollower& follower, THandler& handler) : Follower(follower) {
        Follower.Begin(handler);
    }
    ~TRowFollowerScope() { Follower.Finish(); }
    TRowFollowerScope(const TRowFollowerScope&) = delete;
    TRowFollowerScope& operator=(const TRowFollowerScope&) = delete;

private:
    TRowFollower& Follower;
};

} // namespace zv
