// The one place that chooses the application class the program and the tests run.
#pragma once

#include "Application.h"

#include <functional>
#include <memory>

using AppFactory = std::function<std::unique_ptr<engine::Application>()>;

// The game's application object, with the bonus check its returns to the foreground run handed in.
std::unique_ptr<engine::Application> createApplication();
