// The create of the battle pieces whose set-up reads numbers from the database: a field with no
// number in it throws, and the throw refuses the piece like a failed set-up.
#pragma once

#include "Log.h"

#include <exception>
#include <string>

// Runs fresh->init(args...): autoreleased and returned when it succeeds; released, and null, when
// it returns false or throws (logged as "`what` cannot be read (reason)").
template <class Piece, class... Args>
Piece* createChecked(Piece* fresh, const std::string& what, const Args&... args) {
    bool ok = false;
    try {
        ok = fresh->init(args...);
    } catch (const std::exception& e) {
        engine::log("%s cannot be read (%s)", what.c_str(), e.what());
    }
    if (!ok) {
        fresh->release();
        return nullptr;
    }
    fresh->autorelease();
    return fresh;
}
