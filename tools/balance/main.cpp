// Prints the balance table: for each strategy a to e, the game time at which stages 5, 10, 20,
// 30 and 40 are first reached, and the gold and souls earned by then.
// Usage: balance [DAYS [STRATEGIES [ASSET_DIR]]], e.g. balance 3 ce, or balance 14 abcde /tmp/old/
// to play another copy of the assets (the master data under its CSV/).
#include "BalanceSim.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Ordinary play: sessions of five minutes, each followed by an hour away, and a night of eight
// hours away after every twelfth session (a cycle of 20 hours with one hour of play).
constexpr double kSession = 5 * 60;
constexpr int kSessionsPerNight = 12;
constexpr int64_t kShortAway = 3600;
constexpr int64_t kNight = 8 * 3600;

std::string duration(double seconds) {
    char buf[32];
    if (seconds < 3600) {
        std::snprintf(buf, sizeof buf, "%dm%02ds", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
    } else if (seconds < 48 * 3600) {
        std::snprintf(buf, sizeof buf, "%.1fh", seconds / 3600);
    } else {
        std::snprintf(buf, sizeof buf, "%.1fd", seconds / 86400);
    }
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    const int days = argc > 1 ? std::atoi(argv[1]) : 14;
    const int targets[] = {5, 10, 20, 30, 40};
    std::printf("| strategy | stage 5 | stage 10 | stage 20 | stage 30 | stage 40 | at the end (stage 40 or day %d) |\n",
                days);
    std::printf("|---|---|---|---|---|---|---|\n");
    const std::string letters = argc > 2 ? argv[2] : "abcde";
    const std::string assetDir = argc > 3 ? argv[3] : "";
    for (char letter : letters) {
        BalanceSim sim(strategyNamed(letter), assetDir);
        std::string cells[5];
        size_t next = 0;
        auto note = [&] {
            while (next < 5 && sim.stage() >= targets[next]) {
                cells[next] = duration(sim.clock()) + " (" + std::to_string(sim.goldEarned()) + " G, " +
                              std::to_string(sim.soulsEarned()) + " souls)";
                ++next;
            }
        };
        for (int session = 1; sim.clock() < days * 86400.0 && next < 5; ++session) {
            // Each target stops the play at once, so it is timed to the second.
            const double end = sim.playTime() + kSession;
            while (sim.playTime() < end - 1 && next < 5) {
                sim.play(end - sim.playTime(), targets[next] - 1);
                note();
            }
            if (next == 5) break;
            sim.away(session % kSessionsPerNight == 0 ? kNight : kShortAway);
            note();
        }
        std::printf("| %c |", letter);
        for (const std::string& c : cells) std::printf(" %s |", c.empty() ? "-" : c.c_str());
        std::printf(" stage %d, %s, %lld G, %lld souls |\n", sim.stage(), sim.partySummary().c_str(),
                    static_cast<long long>(sim.goldEarned()), static_cast<long long>(sim.soulsEarned()));
        std::fflush(stdout);
    }
    return 0;
}
