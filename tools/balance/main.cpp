// Prints the balance table: for each strategy a to e, the game time at which stages 5, 10, 20,
// 30 and 40 are first reached, and the gold and souls earned by then.
// Usage: balance [DAYS [STRATEGIES [ASSET_DIR]]], e.g. balance 3 ce, or balance 14 abcde /tmp/old/
// to play another copy of the assets (the master data under its CSV/); --help prints it.
#include "BalanceSim.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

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

const char kUsage[] =
    "usage: balance [DAYS [STRATEGIES [ASSET_DIR]]]\n"
    "  DAYS        days of ordinary play at most, 1 or more (default 14)\n"
    "  STRATEGIES  letters a to e (default abcde)\n"
    "  ASSET_DIR   another copy of the assets, ending with '/' (default this checkout's)\n";

}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    int days = 14;
    std::string letters = argc > 2 ? argv[2] : "abcde";
    char* end = nullptr;
    if (argc > 1) days = static_cast<int>(std::strtol(argv[1], &end, 10));
    const bool badDays = argc > 1 && (end == argv[1] || *end != '\0' || days < 1 || days > 3650);
    if (argc > 4 || badDays || letters.empty() || letters.find_first_not_of("abcde") != std::string::npos) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const int targets[] = {5, 10, 20, 30, 40};
    std::printf("| strategy | stage 5 | stage 10 | stage 20 | stage 30 | stage 40 | at the end (stage 40 or day %d) |\n",
                days);
    std::printf("|---|---|---|---|---|---|---|\n");
    const std::string assetDir = argc > 3 ? argv[3] : "";
    for (char letter : letters) {
        BalanceSim sim(strategyNamed(letter), assetDir);
        std::string cells[5];
        for (size_t i = 0; i < 5 && sim.playOrdinary(targets[i], days * 86400.0); ++i)
            cells[i] = duration(sim.clock()) + " (" + std::to_string(sim.goldEarned()) + " G, " +
                       std::to_string(sim.soulsEarned()) + " souls)";
        std::printf("| %c |", letter);
        for (const std::string& c : cells) std::printf(" %s |", c.empty() ? "-" : c.c_str());
        std::printf(" stage %d, %s, %lld G, %lld souls |\n", sim.stage(), sim.partySummary().c_str(),
                    static_cast<long long>(sim.goldEarned()), static_cast<long long>(sim.soulsEarned()));
        std::fflush(stdout);
    }
    return 0;
}
