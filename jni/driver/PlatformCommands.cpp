// Script commands of the platform modules' fakes: the rewarded video, the full-screen and native
// ads, the leaderboard's cover, and the module-call record and Android log read back.
#include "ScriptRunner.h"

#include "ADFMovieReward.h"
#include "AndroidLog.h"
#include "AppCover.h"
#include "AppSettings.h"
#include "Driver.h"
#include "ImobileModule.h"
#include "ModuleRecord.h"

#include <utility>

namespace {

using Event = ADFMovieReward::Event;

void printLines(const std::vector<std::string>& lines, ScriptOutput& out) {
    for (const std::string& line : lines) out.line(line);
}

}  // namespace

// The runner registers these after its built-ins, and CommandTable::add overwrites an existing
// word, so a name reused here would replace the built-in. A command returns an empty string for
// success, kScriptUsageError to have the runner print its usage, or a message that is printed as
// it stands.
void registerPlatformCommands(CommandTable& table) {
    table.add("video", "video ready|start|finish|fail|close", [](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        const char* id = AppSettings::kVideoAppId;
        // "ready" is missing from this table because it sets a state through setPrepared instead
        // of firing an event.
        const std::pair<const char*, Event> events[] = {{"start", Event::StartPlaying},
                                                        {"finish", Event::FinishedPlaying},
                                                        {"fail", Event::FailedPlaying},
                                                        {"close", Event::AdClose}};
        if (a.size() != 1) return kScriptUsageError;
        if (a[0] == "ready") {
            ADFMovieReward::setPrepared(id, true);
        } else {
            bool known = false;
            for (const auto& [word, event] : events) {
                if (a[0] != word) continue;
                ADFMovieReward::fire(id, event);
                known = true;
            }
            // An unknown word leaves before the frame below, so a mistyped command does not move
            // the game on.
            if (!known) return kScriptUsageError;
        }
        d.frames(1);
        return std::string();
    });

    table.add("ad", "ad close | ad native [TITLE SPONSORED]", [](Driver& d, const ScriptArgs& a, ScriptOutput& out) {
        if (a.size() == 1 && a[0] == "close") {
            if (!ImobileModule::fireClose(AppSettings::kImobileFullScreenSpotId)) {
                return std::string("no full-screen ad is showing");
            }
            d.frames(1);
            return std::string();
        }
        // One word or three: a title without a sponsor is refused. Words are split at blanks, so
        // "ad native Big Sale Acme" arrives as four arguments and is a usage error.
        if (a.empty() || a[0] != "native" || (a.size() != 1 && a.size() != 3)) return kScriptUsageError;
        std::vector<int> waiting = ImobileModule::pendingNativeAdViewIds();
        // The explicit std::string keeps the return types of the lambda equal; a bare literal
        // would break the type deduction.
        if (waiting.empty()) return std::string("no native-ad request is waiting");
        // The oldest request gets the ad, as the network answers in order.
        int viewId = waiting.front();
        ImobileModule::deliverNativeAd(viewId, a.size() == 3 ? a[1] : "Morvel ad", a.size() == 3 ? a[2] : "Sponsored");
        out.line("native ad " + std::to_string(viewId));
        d.frames(1);
        return std::string();
    });

    table.add("leaderboard", "leaderboard close", [](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        if (a.size() != 1 || a[0] != "close") return kScriptUsageError;
        // Checked first, so closing a leaderboard that is not up fails the script line and runs no
        // frame.
        if (!platform::AppCover::isCovered()) return std::string("no leaderboard is showing");
        platform::AppCover::uncover();
        d.frames(1);
        return std::string();
    });

    table.add("modules", "modules", [](Driver&, const ScriptArgs& a, ScriptOutput& out) {
        if (!a.empty()) return kScriptUsageError;
        printLines(platform::ModuleRecord::lines(), out);
        // Cleared only after printing, so each "modules" shows what was recorded since the
        // previous one.
        platform::ModuleRecord::clear();
        return std::string();
    });

    table.add("androidlog", "androidlog", [](Driver&, const ScriptArgs& a, ScriptOutput& out) {
        if (!a.empty()) return kScriptUsageError;
        printLines(platform::AndroidLog::lines(), out);
        // Same read-then-clear order as "modules": a second "androidlog" in a row does not repeat
        // the first one's lines.
        platform::AndroidLog::clear();
        return std::string();
    });
}
