// Chooses the application the program runs.
#include "AppFactory.h"

#include "GameApplication.h"

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<GameApplication>(); }
