// The desktop stand-in of the app's Java activity: the eight static methods the game's bridge
// calls over JNI (Classes/shell/BrowserLauncher.cpp), all forwarding to DesktopActivity.
package org.morvel.game;

public final class AppActivity {
    private AppActivity() {}

    public static void launchUrl(String url) { DesktopActivity.launchUrl(url); }
    public static void tweet() { DesktopActivity.tweet(); }
    public static void line() { DesktopActivity.line(); }
    public static void playsingein() { DesktopActivity.playsingein(); }
    public static void playshowranking(int board) { DesktopActivity.playshowranking(board); }
    public static void playscoresubmit(int mode, int score) { DesktopActivity.playscoresubmit(mode, score); }
    public static void addWebView(String url) { DesktopActivity.addWebView(url); }
    public static void closeWebView() { DesktopActivity.closeWebView(); }
}
