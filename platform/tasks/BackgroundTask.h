#pragma once
// What the scheduler (and `zorvanta task`) needs of a background task: a
// class registered by name that runs once with named parameters and raises
// its failure.

#include "platform/rtl/Excecao.h"

#include <QMap>
#include <QString>

#include <stdexcept>

namespace zorv {

using TaskParameters = QMap<QString, QString>;

class ETaskFailure : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

class IBackgroundTask {
public:
    virtual ~IBackgroundTask();
    // Runs the task to the end; a failure is raised as an exception whose
    // text is what the operator reads.
    virtual void runTask(const TaskParameters &params) = 0;
};

} // namespace zorv
