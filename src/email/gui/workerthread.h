// Runs blocking work (an SMTP delivery) on a worker thread while the windows keep
// repainting.
#pragma once

#include <functional>

namespace tc {

// The windows keep answering meanwhile; the caller decides what they may do.
void runOnWorkerThread(const std::function<void()>& work);
// The active modal window takes no input and cannot be closed meanwhile.
void runKeepingWindowsPainted(const std::function<void()>& work);

}  // namespace tc
