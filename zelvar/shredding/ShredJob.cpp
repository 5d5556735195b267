// The shredding job: engine hand-over, the polling loop, folder removal and the failure test.
#include "zelvar/shredding/ShredJob.h"

#include <map>
#include <set>

#include "platform/os/Identity.h"
#include "platform/text/Encoding.h"
#include "zelvar/engine/JobEndWait.h"
#include "zelvar/shredding/Report.h"

namespace zelvar {

namespace {

constexpr std::int32_t kTextCapacity = 255;
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorPathNotFound = 3;

// Attributes that neither keep the engine from opening and deleting an item nor say anything about it
// worth clearing first: an item with no others is handed over as it is. Resetting costs several calls per
// item (the check that the name leads nowhere else among them), which in a folder of many small files
// weighs more than overwriting them.
constexpr std::uint32_t kAttrNotContentIndexed = 0x2000;
constexpr std::uint32_t kNothingToReset =
    os::kAttrArchive | os::kAttrNormal | os::kAttrDirectory | kAttrNotContentIndexed;

// What a job writes for an item before handing it over: normal attributes, so the engine can open it.
std::uint32_t ResetAttributes(std::uint32_t attributes) {
    const std::uint32_t kept = attributes & os::kAttrNormal;
    return kept ? kept : os::kAttrNormal;
}

// Gone only when the system says so: a name it cannot resolve (invalid, access denied, a drive
// that does not answer) may still be there and is never counted as destroyed.
bool Survives(const os::AttributesAnswer& answer, bool folder) {
    if (answer.attributes == os::kInvalidAttributes) {
        return answer.error != kErrorFileNotFound && answer.error != kErrorPathNotFound;
    }
    return folder == ((answer.attributes & os::kAttrDirectory) != 0);
}

// Survives for each of `paths`, asked of all at once.
std::vector<bool> SurvivorsOf(os::Os& system, const StringList& paths, bool folder) {
    const std::vector<os::AttributesAnswer> answers = system.AttributesOfEach(paths);
    std::vector<bool> survived(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) survived[i] = Survives(answers[i], folder);
    return survived;
}

std::set<std::string> UpperNames(const StringList& list) {
    std::set<std::string> names;
    for (const std::string& entry : list) names.insert(UpperName(entry));
    return names;
}

// The engine's reason for each item it lists, by upper-cased name.
std::map<std::string, std::int32_t> ReasonsByName(const std::vector<EngineFailure>& engineFailures) {
    std::map<std::string, std::int32_t> reasons;
    for (const EngineFailure& failure : engineFailures) reasons.emplace(UpperName(failure.path), failure.reason);
    return reasons;
}

// Only a label for the report: the decision that the folder survived is made on the folder itself.
bool HoldsAny(const std::string& folder, const std::vector<Failure>& failures) {
    const std::string prefix = UpperName(folder) + "\\";
    for (const Failure& failure : failures) {
        if (UpperName(failure.path).rfind(prefix, 0) == 0) return true;
    }
    return false;
}

std::string LastName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// True when `name` (one name of a file) is covered by the named object `object`: it lies inside the
// named folder, or it is the named file's own entry (the same folder, the same name).
bool Covers(os::Os& system, const std::string& object, const std::string& name) {
    const std::optional<std::string> working = WorkingPath(object);
    if (!working) return false;
    std::string path = *working;
    if (path.size() > 1 && path.back() == '\\' && !IsRootPath(path)) path.pop_back();
    const std::optional<os::ObjectIdentity> identity = system.Identify(path);
    if (!identity || identity->IsLink()) return false;
    if (identity->IsFolder()) return os::PlaceOf(system, name, path) == os::Placement::Inside;
    const std::optional<std::string> namedFolder = os::ParentFolder(path);
    const std::optional<std::string> nameFolder = os::ParentFolder(name);
    return namedFolder && nameFolder && UpperName(LastName(path)) == UpperName(LastName(name)) &&
           os::SameObject(system, *namedFolder, *nameFolder);
}

bool NamesOutside(os::Os& system, const std::string& file, const os::NameCount& count, const StringList& named) {
    if (count.IsFolder() || count.linkCount <= 1) return false;
    const std::optional<std::vector<std::string>> names = system.LinkNames(file);
    if (!names || names->empty()) return true;
    for (const std::string& name : *names) {
        bool covered = false;
        for (const std::string& object : named) {
            if (Covers(system, object, name)) {
                covered = true;
                break;
            }
        }
        if (!covered) return true;
    }
    return false;
}

}  // namespace

bool HasNamesOutside(os::Os& system, const std::string& file, const StringList& named) {
    const std::optional<os::NameCount> names = system.CountNames(file);
    return names && NamesOutside(system, file, *names, named);
}

ShredJob::ShredJob(os::Os& system, Engine& engine, ZvContext context, const bool& cancelRequested, JobView& view)
    : system_(system), engine_(engine), context_(context), cancelRequested_(cancelRequested), view_(view) {}

void ShredJob::ResetAttributesOf(const std::string& path) { ResetAttributesOf(path, system_.GetAttributes(path)); }

void ShredJob::ResetAttributesOf(const std::string& path, std::uint32_t attributes) {
    if (attributes == os::kInvalidAttributes) return;
    // Setting attributes on a link would change its target, which lies outside what the user named.
    if (attributes & os::kAttrReparsePoint) return;
    if ((attributes & ~kNothingToReset) == 0) return;
    (void)system_.SetAttributes(path, ResetAttributes(attributes));
}

void ShredJob::HandOverAndPoll(const StringList& files, std::size_t overallUnits, const StringList& named) {
    if (engine_.SetDataAction(context_, ZV_ACTION_FILES) != 0) view_.ShowMessage("mysetdataaction_");
    (void)engine_.ClearDelItemList(context_);
    view_.SetOverallRange(static_cast<int>(overallUnits));
    view_.SetOverallPosition(1);
    leftAlone_.clear();
    std::string first;
    for (const std::string& path : files) {
        // Overwriting works on the storage, which every name of the file shares: a name nobody named
        // would lose its content. A file that cannot be asked how many names it has is not handed
        // over either; if it is still there, the end of the job lists it.
        const std::optional<os::NameCount> names = system_.CountNames(path);
        if (!names) continue;
        if (NamesOutside(system_, path, *names, named)) {
            leftAlone_.push_back(path);
            continue;
        }
        // As the handle just reported them: no second lookup by name.
        ResetAttributesOf(path, names->attributes);
        (void)engine_.AddItemUtf8(context_, path);
        if (first.empty()) first = path;
    }
    if (first.empty()) return;
    const std::int32_t started = engine_.Start(context_);
    // No pause for the engine to get going: a started context reports itself active from the start.
    if (started == 0) Poll(first);
}

void ShredJob::Poll(std::string previousItem) {
    char buffer[kTextCapacity + 1] = {};
    std::int32_t capacity = kTextCapacity;
    std::uint8_t active = 0;
    JobEndWait wait(system_, engine_, context_, view_.JobWindow());
    do {
        capacity = kTextCapacity;
        (void)engine_.StatusText(context_, buffer, &capacity);
        buffer[kTextCapacity] = 0;
        view_.ShowStatus(buffer);

        // As the engine holds it, so that a name outside Windows-1252 shows as it is.
        std::string item;
        (void)engine_.CurrentItemUtf8(context_, item);
        if (item != previousItem) {
            previousItem = item;
            view_.StepOverall();
        }
        view_.ShowItem(item);

        std::uint8_t percent = 0;
        (void)engine_.ItemPercent(context_, &percent);
        view_.ShowItemPercent(percent);
        std::uint32_t pass = 0, passes = 0, secondsLeft = 0;
        (void)engine_.CurrentPass(context_, &pass);
        (void)engine_.Passes(context_, &passes);
        (void)engine_.SecondsLeft(context_, &secondsLeft);
        view_.ShowPassLine("Durchgang " + std::to_string(pass) + " von " + std::to_string(passes) + ", Restdauer " +
                           std::to_string(secondsLeft) + " sec");

        view_.ProcessMessages();
        if (cancelRequested_) break;
        // Until the engine posts the end, a click or the next refresh: a click is answered at once.
        wait.Pause();
        active = 0;
        (void)engine_.IsActive(context_, &active);
    } while (!cancelRequested_ && active != 0);
}

void ShredJob::RemoveFolders(const StringList& folders, bool stepOverall) {
    if (cancelRequested_) return;
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        ResetAttributesOf(*it);
        (void)engine_.DeleteFolderUtf8(*it);
        if (stepOverall) view_.StepOverall();
    }
}

ShredOutcome TestFailures(os::Os& system, const StringList& files, const StringList& folders,
                          const std::vector<EngineFailure>& engineFailures, bool cancelled,
                          const StringList& leftAlone) {
    const std::map<std::string, std::int32_t> notDestroyed = ReasonsByName(engineFailures);
    const std::set<std::string> keptForOtherNames = UpperNames(leftAlone);
    ShredOutcome outcome;
    // Asked of every file, those the engine lists and those left alone among them: one batch.
    std::vector<bool> survived = SurvivorsOf(system, files, false);
    for (std::size_t i = files.size(); i-- > 0;) {
        if (keptForOtherNames.count(UpperName(files[i]))) {
            survived[i] = true;
            outcome.failures.push_back({files[i], kOtherHardLinks});
            continue;
        }
        const auto listed = notDestroyed.find(UpperName(files[i]));
        survived[i] = listed != notDestroyed.end() || survived[i];
        if (survived[i]) {
            const std::int32_t reason = listed != notDestroyed.end() ? listed->second : ZV_REASON_FAILED;
            outcome.failures.push_back({files[i], ReasonText(reason)});
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!survived[i]) outcome.deletedFiles.push_back(files[i]);
    }
    survived = SurvivorsOf(system, folders, true);
    for (std::size_t i = folders.size(); i-- > 0;) {
        if (!survived[i]) continue;
        const std::int32_t reason = cancelled                                ? ZV_REASON_NOT_REACHED
                                    : HoldsAny(folders[i], outcome.failures) ? kReasonFolderNotEmpty
                                                                             : ZV_REASON_FAILED;
        outcome.failures.push_back({folders[i], ReasonText(reason)});
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (!survived[i]) outcome.deletedFolders.push_back(folders[i]);
    }
    return outcome;
}

int WriteLogFile(os::Os& system, const std::string& path, bool append, const StringList& reportLines) {
    return WriteLogText(system, path, append, reportLines).written ? 0 : -1;
}

}  // namespace zelvar
