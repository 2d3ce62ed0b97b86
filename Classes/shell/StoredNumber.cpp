// Checked reads of stored numbers: the one place where stored text becomes a number.
#include "StoredNumber.h"

#include "UtilClass.h"

#include "Log.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// What a log line shows of a bad value: enough to recognise it, never a whole blob.
std::string shown(const std::string& text) { return text.size() > 40 ? text.substr(0, 40) + "..." : text; }

// Plain decimal text as SQLite and the preferences write it: a sign, digits, nothing else.
bool parse(const std::string& text, int64_t& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end == text.c_str() || *end != '\0') return false;
    value = parsed;
    return true;
}

}  // namespace

namespace stored {

int64_t number(const std::string& text, const char* name, const StoredRange& range) {
    int64_t value = 0;
    if (parse(text, value) && value >= range.lo && value <= range.hi) return value;
    engine::log("%s: stored value '%s' is not a number from %lld to %lld; %lld is used", name, shown(text).c_str(),
                static_cast<long long>(range.lo), static_cast<long long>(range.hi),
                static_cast<long long>(range.fallback));
    return range.fallback;
}

int integer(const std::string& text, const char* name, const StoredRange& range) {
    ENGINE_CHECK(range.lo >= -kInt32Max - 1 && range.hi <= kInt32Max, "stored::integer: a range beyond 32 bits");
    return static_cast<int>(number(text, name, range));
}

double real(const std::string& text, const char* name, const StoredRealRange& range) {
    if (!text.empty() && !std::isspace(static_cast<unsigned char>(text[0]))) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // NaN fails both comparisons, infinities one.
        if (*end == '\0' && value >= range.lo && value <= range.hi) return value;
    }
    engine::log("%s: stored value '%s' is not a number from %g to %g; %g is used", name, shown(text).c_str(), range.lo,
                range.hi, range.fallback);
    return range.fallback;
}

int64_t pref(const std::string& key, const StoredRange& range) {
    return number(UtilClass::fnc_get_pref(0, key), key.c_str(), range);
}

UnitLevels unitLevels(const std::string& lv, const std::string& lvMax) {
    const int cap = integer(lvMax, "unit.lv_max", kLevelCap);
    return {integer(lv, "unit.lv", {1, cap, 1}), cap};
}

}  // namespace stored
