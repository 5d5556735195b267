// The recycle-bin task: the recycle bins of the local hard drives, emptied by shredding their contents.
#pragma once

#include <string>

#include "zelvar/shell/ShredTask.h"
#include "zelvar/shredding/RecycleRecord.h"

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
    // A deleted item under the path it had before it was deleted, with its place in the bin.
    std::string ShownName(const std::string& path) const override { return names_.Shown(path); }

private:
    RecycledNames names_;
};

}  // namespace zelvar
