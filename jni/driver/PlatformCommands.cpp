// Script commands of the platform modules' fakes (video, ad, leaderboard); none are added yet.
#include "ScriptRunner.h"

void registerPlatformCommands(CommandTable&) {}
