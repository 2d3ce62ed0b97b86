// The local leaderboard: the best score of each board in "leaderboard.txt" in the writable folder,
// one "<board> <score>" line per board, replaced atomically on every change.
package org.morvel.game;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

final class Leaderboard {
    static final String FILE_NAME = "leaderboard.txt";

    private Leaderboard() {}

    // Keeps the higher of the stored and the submitted score; the board is created on first use.
    static void submit(int board, int score) {
        Map<Integer, Integer> best = read();
        Integer old = best.get(board);
        if (old != null && old >= score) return;
        best.put(board, score);
        write(best);
    }

    static String describe(int board) {
        Integer score = read().get(board);
        return score == null ? "leaderboard " + board + ": no score yet"
                             : "leaderboard " + board + ": best " + score;
    }

    private static Path file() {
        return Paths.get(DesktopHost.writablePath(), FILE_NAME);
    }

    // A missing file is an empty board; a malformed line is logged and skipped.
    private static Map<Integer, Integer> read() {
        Map<Integer, Integer> best = new TreeMap<>();
        List<String> lines;
        try {
            lines = Files.readAllLines(file(), StandardCharsets.UTF_8);
        } catch (NoSuchFileException e) {
            return best;
        } catch (IOException e) {
            DesktopHost.log("cannot read " + FILE_NAME + ": " + e.getMessage());
            return best;
        }
        for (String line : lines) {
            String[] fields = line.trim().split(" ");
            try {
                if (fields.length != 2) throw new NumberFormatException(line);
                best.put(Integer.parseInt(fields[0]), Integer.parseInt(fields[1]));
            } catch (NumberFormatException e) {
                DesktopHost.log("skipping malformed line in " + FILE_NAME + ": " + line);
            }
        }
        return best;
    }

    // The new board is synced before it replaces the old one and the folder after, so a power
    // cut leaves the old board or the new one, never an empty file.
    private static void write(Map<Integer, Integer> best) {
        StringBuilder text = new StringBuilder();
        for (Map.Entry<Integer, Integer> e : best.entrySet()) text.append(e.getKey()).append(' ').append(e.getValue()).append('\n');
        Path target = file();
        Path temp = target.resolveSibling(FILE_NAME + ".tmp");
        try (FileChannel out = FileChannel.open(temp, StandardOpenOption.CREATE, StandardOpenOption.TRUNCATE_EXISTING,
                                                StandardOpenOption.WRITE)) {
            out.write(ByteBuffer.wrap(text.toString().getBytes(StandardCharsets.UTF_8)));
            out.force(true);
        } catch (IOException e) {
            DesktopHost.log("cannot write " + FILE_NAME + ": " + e.getMessage());
            return;
        }
        try {
            Files.move(temp, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            DesktopHost.log("cannot write " + FILE_NAME + ": " + e.getMessage());
            return;
        }
        try (FileChannel folder = FileChannel.open(target.getParent(), StandardOpenOption.READ)) {
            folder.force(true);
        } catch (IOException e) {
            DesktopHost.log(FILE_NAME + " replaced, but its folder could not be synced: " + e.getMessage());
        }
    }
}
