/*
 * Defines the task interface's virtual destructor out of line.
 */
#include "platform/tasks/BackgroundTask.h"

namespace zorv {

IBackgroundTask::~IBackgroundTask() = default;

} // namespace zorv
