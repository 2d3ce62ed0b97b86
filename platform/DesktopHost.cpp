// The natives behind org.morvel.game.DesktopHost. Texts cross as UTF-8 byte arrays, because JNI's
// own string calls use modified UTF-8, which differs for characters outside the BMP.
#include "DesktopHost.h"

#include "AndroidLog.h"
#include "AppCover.h"
#include "FileUtils.h"
#include "JniService.h"
#include "Log.h"
#include "ModuleRecord.h"

#include <atomic>

namespace platform {
namespace {

// Connects the Java host class to the C++ side: start brings up the JNI service, binds the native
// functions to the class, and remembers the VM it did this for. After that, calls from Java arrive
// in the small native functions, which convert byte arrays to strings and forward to the call
// record, the log, the covers or the file utilities. The URL mode goes the other way: C++ sets it
// and Java reads it as a plain number.
constexpr const char* kHostClass = "org/morvel/game/DesktopHost";

// Atomic because Java may ask for the mode from a different thread than the one that sets it.
std::atomic<int> g_urlMode{static_cast<int>(DesktopHost::UrlMode::LogOnly)};
JavaVM* g_registeredVm = nullptr;  // natives are registered once per VM

std::string fromUtf8Bytes(JNIEnv* env, jbyteArray bytes) {
    if (!bytes) return {};
    jsize n = env->GetArrayLength(bytes);
    std::string out(static_cast<size_t>(n), '\0');
    // Copies the bytes into the string's own storage, so there is no Java buffer to release
    // afterwards.
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out.data()));
    return out;
}

void JNICALL nativeRecord(JNIEnv* env, jclass, jbyteArray line) { ModuleRecord::append(fromUtf8Bytes(env, line)); }

void JNICALL nativeLog(JNIEnv* env, jclass, jbyteArray text) {
    AndroidLog::write(ANDROID_LOG_DEBUG, "AppActivity", fromUtf8Bytes(env, text));
}

void JNICALL nativeCover(JNIEnv*, jclass) { AppCover::cover(); }

jbyteArray JNICALL nativeWritablePath(JNIEnv* env, jclass) {
    const std::string& path = engine::FileUtils::getInstance()->getWritablePath();
    jbyteArray out = env->NewByteArray(static_cast<jsize>(path.size()));
    // A failed allocation leaves a Java exception pending; the null is returned as it is and the
    // exception surfaces in the Java caller.
    if (out) {
        env->SetByteArrayRegion(out, 0, static_cast<jsize>(path.size()), reinterpret_cast<const jbyte*>(path.data()));
    }
    return out;
}

jint JNICALL nativeUrlMode(JNIEnv*, jclass) { return g_urlMode.load(); }

bool registerNatives(JNIEnv* env) {
    jclass cls = env->FindClass(kHostClass);
    if (!cls) {
        // A failed lookup leaves an exception pending, and most JNI calls are not allowed until it
        // is cleared.
        env->ExceptionClear();
        engine::diag("JNI", "host class '%s' not found on the class path", kHostClass);
        return false;
    }
    // Each name and signature must match a native method declared in the Java class, or
    // registration fails; "([B)V" takes a byte array and returns nothing.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("recordUtf8"), const_cast<char*>("([B)V"), reinterpret_cast<void*>(nativeRecord)},
        {const_cast<char*>("logUtf8"), const_cast<char*>("([B)V"), reinterpret_cast<void*>(nativeLog)},
        {const_cast<char*>("cover"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativeCover)},
        {const_cast<char*>("writablePathUtf8"), const_cast<char*>("()[B"), reinterpret_cast<void*>(nativeWritablePath)},
        {const_cast<char*>("urlMode"), const_cast<char*>("()I"), reinterpret_cast<void*>(nativeUrlMode)},
    };
    jint rc = env->RegisterNatives(cls, methods, sizeof methods / sizeof methods[0]);
    env->DeleteLocalRef(cls);
    if (rc != JNI_OK) {
        env->ExceptionClear();
        engine::diag("JNI", "cannot register the natives of '%s'", kHostClass);
        return false;
    }
    return true;
}

}  // namespace

bool DesktopHost::start(const std::string& classPath) {
    if (!engine::JniService::configure(classPath)) return false;
    JavaVM* vm = engine::JniService::getJavaVM();
    // No VM counts as success, since running without Java is a valid setup; a VM seen before
    // already has its natives.
    if (!vm || vm == g_registeredVm) return true;
    JNIEnv* env = engine::JniService::getEnv();
    if (!env || !registerNatives(env)) return false;
    // Set only after registration succeeded, so a failed start can be tried again.
    g_registeredVm = vm;
    return true;
}

void DesktopHost::setUrlMode(UrlMode mode) { g_urlMode = static_cast<int>(mode); }

DesktopHost::UrlMode DesktopHost::getUrlMode() { return static_cast<UrlMode>(g_urlMode.load()); }

}  // namespace platform
