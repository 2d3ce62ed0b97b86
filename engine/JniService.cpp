// Creates the Java VM lazily on the first configuration and keeps it for the life of the process:
// the invocation API allows one VM per process, and destroying it would not allow a new one.
#include "JniService.h"

#include "Log.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex g_mutex;
JavaVM* g_vm = nullptr;                  // created once, never destroyed
std::string g_classPath;                 // the class path g_vm was created with
std::atomic<JavaVM*> g_selected{nullptr};  // g_vm, or null in the no-JVM configuration

// Detaches, when the thread ends, a thread that getEnv attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

bool createVm(const std::string& classPath) {
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // -Xrs leaves SIGINT/SIGTERM to the program; no perf-data files in /tmp; a small heap, as
    // the Java side only records calls and keeps a tiny leaderboard file.
    std::vector<std::string> options = {classPathOption, "-Xrs", "-XX:-UsePerfData", "-XX:+UseSerialGC",
                                        "-Xmx64m", "-Djava.awt.headless=true"};
    std::vector<JavaVMOption> vmOptions(options.size());
    for (size_t i = 0; i < options.size(); ++i) {
        vmOptions[i].optionString = options[i].data();
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        diag("JNI", "cannot create the Java VM (error %d)", static_cast<int>(rc));
        return false;
    }
    g_vm = vm;
    g_classPath = classPath;
    return true;
}

// The code point of the UTF-8 sequence at `at` and its length; 0 for an invalid, overlong,
// truncated or surrogate sequence.
size_t decodeUtf8(const std::string& text, size_t at, char32_t& cp) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

void clearPending(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

bool JniService::configure(const std::string& classPath) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (classPath.empty()) {
        g_selected = nullptr;
        return true;
    }
    if (!g_vm && !createVm(classPath)) {
        g_selected = nullptr;
        return false;
    }
    if (classPath != g_classPath) {
        diag("JNI", "the Java VM already runs with class path '%s'; '%s' cannot be used", g_classPath.c_str(),
             classPath.c_str());
        return false;
    }
    g_selected = g_vm;
    return true;
}

JavaVM* JniService::getJavaVM() { return g_selected.load(); }

JNIEnv* JniService::getEnv() {
    JavaVM* vm = g_selected.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED || vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        diag("JNI", "cannot get the environment of this thread");
        return nullptr;
    }
    t_attachment.vm = vm;
    return env;
}

bool JniService::getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                                     const char* signature) {
    JNIEnv* env = getEnv();
    if (!env) {
        diag("JNI", "no Java VM: cannot look up %s.%s", className, methodName);
        return false;
    }
    std::string slashName(className);
    for (char& c : slashName) {
        if (c == '.') c = '/';
    }
    jclass cls = env->FindClass(slashName.c_str());
    if (!cls) {
        clearPending(env);
        diag("JNI", "class '%s' not found", slashName.c_str());
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        clearPending(env);
        env->DeleteLocalRef(cls);
        diag("JNI", "static method %s%s not found in '%s'", methodName, signature, slashName.c_str());
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

jstring JniService::newStringUtf8(JNIEnv* env, const std::string& utf8) {
    std::u16string utf16;
    utf16.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        size_t length = decodeUtf8(utf8, i, cp);
        if (length == 0) {
            utf16.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            utf16.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            utf16.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            utf16.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string JniService::getClassPath() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_classPath;
}

}  // namespace engine
