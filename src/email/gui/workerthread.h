// Runs blocking work (an SMTP delivery) on a worker thread while the windows keep
// repainting; the active modal window takes no input and cannot be closed meanwhile.
#pragma once

#include <functional>

namespace tc {

void runKeepingWindowsPainted(const std::function<void()>& work);

}  // namespace tc
