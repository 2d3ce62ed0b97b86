// What the desktop activity does for each of AppActivity's static methods; both AppActivity
// variants forward here, so the behaviour exists once.
package org.morvel.game;

import java.io.IOException;

final class DesktopActivity {
    private DesktopActivity() {}

    static void launchUrl(String url) {
        DesktopHost.record("launchUrl(" + url + ")");
        switch (DesktopHost.urlMode()) {
            case DesktopHost.URL_THROW:
                throw new IllegalStateException("launchUrl refused by the test switch: " + url);
            case DesktopHost.URL_OPEN:
                openPage(url);
                break;
            default:
                DesktopHost.log("page not opened: " + url);
                break;
        }
    }

    static void tweet() {
        DesktopHost.record("tweet()");
        DesktopHost.log("tweet: no sharing on the desktop");
    }

    static void line() {
        DesktopHost.record("line()");
        DesktopHost.log("line: no sharing on the desktop");
    }

    static void playsingein() {
        DesktopHost.record("playsingein()");
        DesktopHost.log("signed in to the local leaderboard");
    }

    static void playshowranking(int board) {
        DesktopHost.record("playshowranking(" + board + ")");
        DesktopHost.log(Leaderboard.describe(board));
        DesktopHost.cover();
    }

    static void playscoresubmit(int mode, int score) {
        DesktopHost.record("playscoresubmit(" + mode + "," + score + ")");
        Leaderboard.submit(mode, score);
    }

    static void addWebView(String url) {
        DesktopHost.record("addWebView(" + url + ")");
        DesktopHost.log("no web view on the desktop: " + url);
    }

    static void closeWebView() {
        DesktopHost.record("closeWebView()");
        DesktopHost.log("no web view on the desktop");
    }

    // The URL is one argument of the opener, never a shell command line; only web pages are opened.
    private static void openPage(String url) {
        boolean hasDisplay = System.getenv("DISPLAY") != null || System.getenv("WAYLAND_DISPLAY") != null;
        if (!hasDisplay) {
            DesktopHost.log("no display, page not opened: " + url);
            return;
        }
        if (!url.startsWith("https://") && !url.startsWith("http://")) {
            DesktopHost.log("not a web page, not opened: " + url);
            return;
        }
        try {
            new ProcessBuilder("xdg-open", url)
                .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                .redirectError(ProcessBuilder.Redirect.DISCARD)
                .start();
            DesktopHost.log("opening " + url);
        } catch (IOException e) {
            DesktopHost.log("cannot start xdg-open: " + e.getMessage());
        }
    }
}
