// The bridge's look-ups and calls over JNI. Nothing survives between calls: each call looks the
// class and the method up again and deletes its local references before it returns.
#include "BrowserLauncher.h"

#include "AndroidLog.h"
#include "AppSettings.h"
#include "JniService.h"

#include <jni.h>

#include <string>

namespace {

constexpr const char* kTag = "BrowserLauncher";

// The result of a method look-up; the caller deletes the class reference after the call.
struct ActivityMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// A Java exception left pending would break the next JNI call on this thread, so it is written
// to the log and cleared after every failed look-up and every call.
void clearPendingException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "(no description)";
    jclass throwableClass = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
    auto description = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (description) {
        const char* utf = env->GetStringUTFChars(description, nullptr);
        if (utf) {
            text = utf;
            env->ReleaseStringUTFChars(description, utf);
        }
        env->DeleteLocalRef(description);
    }
    env->DeleteLocalRef(throwableClass);
    env->DeleteLocalRef(thrown);
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "Java exception cleared: %s", text.c_str());
}

JNIEnv* acquireJniEnv() {
    JavaVM* vm = engine::JniService::getJavaVM();
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
        env = nullptr;
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to get the environment using GetEnv()");
    }
    // For a thread already attached this hands back the environment it has.
    JNIEnv* attached = nullptr;
    if (!vm || vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to get the environment using AttachCurrentThread()");
    } else {
        env = attached;
    }
    return env;
}

jclass findActivityClass(JNIEnv* env) {
    jclass cls = env->FindClass(AppSettings::kActivityClassPath);
    if (!cls) __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to find class of %s", AppSettings::kActivityClassPath);
    return cls;
}

bool lookUpActivityMethod(ActivityMethodInfo& info, const char* methodName, const char* signature) {
    JNIEnv* env = acquireJniEnv();
    if (!env) return false;
    jclass cls = findActivityClass(env);
    if (!cls) {
        clearPendingException(env);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to find static method id of %s", methodName);
        clearPendingException(env);
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

// The engine's JNI service look-up, by the dotted class name.
bool lookUpByService(engine::MethodInfo& info, const char* methodName, const char* signature) {
    if (engine::JniService::getStaticMethodInfo(info, AppSettings::kActivityClassName, methodName, signature)) {
        return true;
    }
    clearPendingException(engine::JniService::getEnv());
    return false;
}

// Step 4: the call, in the order of the signature; a Java exception it leaves is cleared.
template <class Info, class... Args>
void callStaticVoid(const Info& info, Args... args) {
    info.env->CallStaticVoidMethod(info.classID, info.methodID, args...);
    clearPendingException(info.env);
}

// Steps 3 to 5 for the two methods taking a text. The string is made through the JNI service,
// as NewStringUTF would garble characters outside the BMP.
void callWithText(const ActivityMethodInfo& info, const char* text) {
    jstring jtext = engine::JniService::newStringUtf8(info.env, text ? text : "");
    if (jtext) {
        callStaticVoid(info, jtext);
        info.env->DeleteLocalRef(jtext);
    } else {
        clearPendingException(info.env);  // out of memory: the call is skipped
    }
    info.env->DeleteLocalRef(info.classID);
}

}  // namespace

void BrowserLauncher::launchUrl(const char* url) { launchUrlJNI(url); }
void BrowserLauncher::launchtweet() { launchtweetJNI(); }
void BrowserLauncher::launchline() { launchlineJNI(); }
void BrowserLauncher::playsingein() { playsingeinJNI(); }
void BrowserLauncher::playshowranking(int board) { playshowrankingJNI(board); }
void BrowserLauncher::playscoresubmit(int mode, int score) { playscoresubmitJNI(mode, score); }

extern "C" {

void launchUrlJNI(const char* url) {
    ActivityMethodInfo info;
    if (!lookUpActivityMethod(info, "launchUrl", "(Ljava/lang/String;)V")) return;
    callWithText(info, url);
}

void launchtweetJNI() {
    engine::MethodInfo info;
    if (!lookUpByService(info, "tweet", "()V")) return;
    callStaticVoid(info);
    info.env->DeleteLocalRef(info.classID);
}

void launchlineJNI() {
    engine::MethodInfo info;
    if (!lookUpByService(info, "line", "()V")) return;
    callStaticVoid(info);
    info.env->DeleteLocalRef(info.classID);
}

void playsingeinJNI() {
    engine::MethodInfo info;
    if (!lookUpByService(info, "playsingein", "()V")) return;
    callStaticVoid(info);
    info.env->DeleteLocalRef(info.classID);
}

void playshowrankingJNI(int board) {
    engine::MethodInfo info;
    if (!lookUpByService(info, "playshowranking", "(I)V")) return;
    callStaticVoid(info, static_cast<jint>(board));
    info.env->DeleteLocalRef(info.classID);
}

void playscoresubmitJNI(int mode, int score) {
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "playscoresubmitJNI mode :%d score: %d", mode, score);
    engine::MethodInfo info;
    if (!lookUpByService(info, "playscoresubmit", "(II)V")) return;
    callStaticVoid(info, static_cast<jint>(mode), static_cast<jint>(score));
    info.env->DeleteLocalRef(info.classID);
}

void addWebViewJNI(const char* url) {
    ActivityMethodInfo info;
    if (!lookUpActivityMethod(info, "addWebView", "(Ljava/lang/String;)V")) return;
    callWithText(info, url);
}

void closeWebViewJNI() {
    ActivityMethodInfo info;
    if (!lookUpActivityMethod(info, "closeWebView", "()V")) return;
    callStaticVoid(info);
    info.env->DeleteLocalRef(info.classID);
}

}  // extern "C"
