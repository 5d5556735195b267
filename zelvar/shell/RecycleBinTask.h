// The recycle-bin task: the recycle bins of the local hard drives, emptied by shredding their contents.
#pragma once

#include <string>

#include "zelvar/shell/ShredTask.h"

namespace zelvar {

// The shredding task with the bins' question and the recycle-bin job; the report and what follows
// the job are the same.
class RecycleBinTask final : public ShredTask {
public:
    using ShredTask::ShredTask;

    void Start(const std::string& argument) override;
    void MethodChanged() override;

    // The job: the bins' contents shredded, their folders removed, the bins emptied; then its end.
    void PapierkorbLeeren();

protected:
    void RunJob() override { PapierkorbLeeren(); }
};

}  // namespace zelvar
