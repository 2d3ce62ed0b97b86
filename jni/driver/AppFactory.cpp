// Chooses the application the program runs.
#include "AppFactory.h"

#include "BonusNotice.h"
#include "GameApplication.h"
#include "UtilClass.h"

std::unique_ptr<engine::Application> createApplication() {
    // The foreground handler's bonus check builds a dialog, which shell does not include.
    UtilClass::fnc_setBonusCheck(BonusNotice::fnc_bonusCheck);
    return std::make_unique<GameApplication>();
}
