// The game's bridge to the app's Java activity: opening a web page, the leaderboard and score
// submission, and five calls no screen makes. A failure is only logged; the game carries on.
#pragma once

class BrowserLauncher {
public:
    BrowserLauncher() = delete;

    static void launchUrl(const char* url);
    static void launchtweet();
    static void launchline();
    static void playsingein();
    // Every caller passes board 0.
    static void playshowranking(int board);
    static void playscoresubmit(int mode, int score);
};

// The bridge functions, plain and unmangled: each looks a static void method of AppActivity up
// over JNI and calls it on the calling thread, attaching it to the VM when needed.
extern "C" {
void launchUrlJNI(const char* url);
void launchtweetJNI();
void launchlineJNI();
void playsingeinJNI();
void playshowrankingJNI(int board);
void playscoresubmitJNI(int mode, int score);
void addWebViewJNI(const char* url);
void closeWebViewJNI();
}
