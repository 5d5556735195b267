// The encryption and decryption tasks: the question, the password, the job, the summary and the sources.
#pragma once

#include <memory>
#include <string>

#include "zelvar/crypt/CryptFormat.h"
#include "zelvar/shell/CryptPages.h"
#include "zelvar/shell/ProgressPage.h"
#include "zelvar/shell/ShreddingStage.h"
#include "zelvar/shell/WizardFrame.h"
#include "zelvar/shell/WizardTask.h"

namespace zelvar {

// Encryption: the question (TabSheet3), the password twice (TabSheet4), the job (TabSheet5), when
// asked for the shredding of the sources whose encryption completed (on the shredding page), then the
// summary of both and the after-work action. Decryption: the password (TabSheet6), the job
// (TabSheet7), the summary with the check of the targets' signatures. Either ends the program after
// its summary.
class CryptTask final : public WizardTask {
public:
    CryptTask(WizardFrame& frame, crypt::Direction direction);  // adds the direction's pages
    ~CryptTask() override;

    void Start(const std::string& argument) override;
    void Next() override;
    void Cancel() override;
    std::string HelpTopic() const override { return "cryptintro.htm"; }
    bool Running() const override { return jobRunning_ || (sources_ && sources_->Running()); }

    void CheckBox1Click();  // masks or shows the two encryption passwords
    void CheckBox2Click();  // masks or shows the decryption password
    // The encryption question on TabSheet3.
    void Verschluesseln();
    // The files below `folder` that the task works on, into the run's file list.
    void Scan_CryptFiles(const std::string& folder);
    // The job over the run's file list, its summary and, for an encryption, the shredding of the sources.
    void DoWork(crypt::Direction direction, const std::string& password);

private:
    bool AcceptEncryptionPassword();
    bool AcceptDecryptionPassword();
    void PasswordMessage(const std::string& text);
    void ShowSummary(const std::string& text, bool warning);

    WizardFrame& frame_;
    RunState& state_;
    crypt::Direction direction_;
    std::unique_ptr<ShreddingStage> sources_;  // encryption only: where its sources are shredded
    std::unique_ptr<EncryptPages> encrypt_;
    std::unique_ptr<DecryptPage> decrypt_;
    std::unique_ptr<ProgressPage> progress_;
    bool jobRunning_ = false;
};

}  // namespace zelvar
