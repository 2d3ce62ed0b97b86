// A variant of the desktop activity without playscoresubmit, compiled into its own jar, so tests
// can run the bridge against an activity that lacks a method.
package org.morvel.game;

public final class AppActivity {
    private AppActivity() {}

    public static void launchUrl(String url) { DesktopActivity.launchUrl(url); }
    public static void tweet() { DesktopActivity.tweet(); }
    public static void line() { DesktopActivity.line(); }
    public static void playsingein() { DesktopActivity.playsingein(); }
    public static void playshowranking(int board) { DesktopActivity.playshowranking(board); }
    public static void addWebView(String url) { DesktopActivity.addWebView(url); }
    public static void closeWebView() { DesktopActivity.closeWebView(); }
}
