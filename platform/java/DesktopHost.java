// The Java end of the desktop host: natives registered by the program (platform/DesktopHost.cpp).
package org.morvel.game;

import java.nio.charset.StandardCharsets;

final class DesktopHost {
    // Must match platform::DesktopHost::UrlMode; any other value (0) only logs the page.
    static final int URL_OPEN = 1;
    static final int URL_THROW = 2;

    private DesktopHost() {}

    // Texts cross as UTF-8 bytes: JNI's string calls use modified UTF-8.
    private static native void recordUtf8(byte[] line);
    private static native void logUtf8(byte[] text);
    private static native byte[] writablePathUtf8();

    // Background now, foreground later, as a screen covering the activity does.
    static native void cover();
    static native int urlMode();

    // One line of the module-call record.
    static void record(String call) {
        recordUtf8(call.getBytes(StandardCharsets.UTF_8));
    }

    // One line of the Android log under the tag "AppActivity".
    static void log(String text) {
        logUtf8(text.getBytes(StandardCharsets.UTF_8));
    }

    // The game's writable folder, ending with '/'.
    static String writablePath() {
        return new String(writablePathUtf8(), StandardCharsets.UTF_8);
    }
}
