// The process's one Java VM, created through the invocation API: the VM handle, the calling
// thread's JNI environment, and static-method look-ups by dotted class name.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

// The result of a static-method look-up. `classID` is a local reference the caller deletes.
struct MethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniService {
public:
    // Chooses the Java side. A class path ("a.jar:dir") creates the VM on the first call; a VM
    // cannot be created twice per process, so a later call with another class path fails with a
    // diagnostic and keeps the VM as it is. "" is the no-JVM configuration: getJavaVM reads null
    // (the VM, once created, lives on and a later call with its class path selects it again).
    // False when the VM cannot be created or the class path differs from the running VM's.
    static bool configure(const std::string& classPath);
    // Null in the no-JVM configuration.
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when needed (a thread attached here
    // is detached when it ends); null without a VM.
    static JNIEnv* getEnv();
    // Fills `info` for a static method of a class given by dotted name. On a missing class or
    // method: one diagnostic, the pending Java exception cleared, no reference left, false.
    static bool getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    // A Java string holding exactly the characters of a UTF-8 text. (JNI's NewStringUTF reads
    // modified UTF-8 and garbles characters outside the BMP.) Invalid bytes become U+FFFD.
    // A local reference; null, with the Java exception pending, when out of memory.
    static jstring newStringUtf8(JNIEnv* env, const std::string& utf8);
    // The class path the VM was created with; "" before one was.
    static std::string getClassPath();
};

}  // namespace engine
