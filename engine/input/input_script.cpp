/*
 * Turns the text of an input script into a list of timed commands, and stops at the first bad line
 * with a message that names it. Each line is split into words, its time is checked against the
 * line before, its command is looked up in a table, and its arguments are read as that table entry
 * demands. Loading a file adds only the reading step in front of the same parser. Button names are
 * checked in a separate pass, because the parser does not know which ones the game has.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/file_read.h"
#include "engine/core/json_text.h"

namespace engine {

namespace {

// One row of the command table: the word in the script, the kind it becomes, and which sort of
// argument follows, which sets both the expected word count and how the words are read.
struct Command {
    const char* word;
    InputCommandKind kind;
    enum Args { Point, Name, KeyName, PadName } args;
};

// A new command needs a row here and a case in InputScriptPlayer::Run; the parser changes only if
// it takes a new sort of argument.
constexpr Command kCommands[] = {
    {"tap", InputCommandKind::Tap, Command::Point},
    {"down", InputCommandKind::PointerDown, Command::Point},
    {"up", InputCommandKind::PointerUp, Command::Point},
    {"tap-object", InputCommandKind::TapObject, Command::Name},
    {"press", InputCommandKind::Press, Command::Name},
    {"release", InputCommandKind::Release, Command::Name},
    {"key", InputCommandKind::KeyPress, Command::KeyName},
    {"key-down", InputCommandKind::KeyDown, Command::KeyName},
    {"key-up", InputCommandKind::KeyUp, Command::KeyName},
    {"pad", InputCommandKind::PadPress, Command::PadName},
    {"pad-down", InputCommandKind::PadDown, Command::PadName},
    {"pad-up", InputCommandKind::PadUp, Command::PadName},
};

// Splits a line into words; a double-quoted word may hold spaces. False on an unclosed quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
    size_t i = 0;
    while (i < line.size()) {
        // The carriage return counts as a blank, so files with Windows line endings parse the
        // same.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word starts, so a # inside a word or inside quotes is kept as text.
        if (line[i] == '#') break;  // a comment runs to the end of the line
        std::string word;
        // The quotes are dropped: 1.2 tap-object "Offer 2" gives the three words 1.2, tap-object
        // and Offer 2. There is no escape for a quote inside a quoted word, and "" yields an empty
        // word rather than none.
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            word = line.substr(i, end - i);
            i = end;
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool ParseNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word must be used up, so 0.5s is refused although from_chars reads the 0.5. The
    // isfinite test is needed because from_chars also accepts inf and nan.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

bool ParseInputScript(const std::string& text, const std::string& sourceName, InputScript& out, std::string& error) {
    // Built locally and moved to out only at the end, so a failed parse leaves the caller's script
    // untouched.
    InputScript script;
    script.source = sourceName;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    double lastTime = 0;
    // Captures by reference, so the message carries the line reached at the time of the call. It
    // always returns false so that callers can report and leave in one statement.
    auto fail = [&](const std::string& message) {
        error = sourceName + ":" + std::to_string(lineNo) + ": " + message;
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the numbers match the file as an
        // editor shows it.
        ++lineNo;
        std::vector<std::string> words;
        if (!SplitWords(line, words)) return fail("unclosed quote");
        if (words.empty()) continue;
        InputCommand c;
        c.line = lineNo;
        if (!ParseNumber(words[0], c.time) || c.time < 0)
            return fail("expected a time in seconds (a number, 0 or more), got " + QuotedText(words[0]));
        // Equal times pass, and such commands keep their order in the file. The player relies on
        // this order: it stops at the first command that is not yet due.
        if (c.time < lastTime)
            return fail("time " + QuotedText(words[0]) + " is before the previous line's; times never go backwards");
        if (words.size() < 2) return fail("a time without a command");
        const Command* command = nullptr;
        for (const Command& k : kCommands)
            if (words[1] == k.word) command = &k;
        if (!command) return fail("unknown command " + QuotedText(words[1]));
        c.kind = command->kind;
        // A point takes two words and every other sort takes one.
        const size_t want = command->args == Command::Point ? 2 : 1;
        const char* what = command->args == Command::Point ? "a screen point x y in pixels"
                           : command->args == Command::Name  ? "a name"
                           : command->args == Command::KeyName ? "a key name"
                                                               : "a gamepad button name";
        // At least two words are certain here, so the unsigned subtraction cannot wrap. For
        // example, 0.5 tap 640 leaves one word where two are wanted and is refused. Past this
        // check words[2] exists, and words[3] too for a point.
        if (words.size() - 2 != want)
            return fail(std::string(command->word) + " takes " + what + ", got " + std::to_string(words.size() - 2) +
                        (words.size() - 2 == 1 ? " word" : " words"));
        switch (command->args) {
            case Command::Point: {
                double x = 0, y = 0;
                if (!ParseNumber(words[2], x) || !ParseNumber(words[3], y))
                    return fail(std::string(command->word) + ": expected two numbers, got " + QuotedText(words[2] + " " + words[3]));
                c.point = {static_cast<float>(x), static_cast<float>(y)};
                break;
            }
            case Command::Name:
                // Reached by a quoted empty name, which still counts as a word.
                if (words[2].empty()) return fail(std::string(command->word) + ": the name is empty");
                c.name = words[2];
                break;
            case Command::KeyName:
                c.key = KeyFromName(words[2]);
                if (c.key == Key::Unknown) return fail("unknown key " + QuotedText(words[2]));
                break;
            case Command::PadName:
                c.pad = GamepadButtonFromName(words[2]);
                // Count serves as the "no such button" result of the name lookup.
                if (c.pad == GamepadButton::Count)
                    return fail("unknown gamepad button " + QuotedText(words[2]) + " (South, East, West, North, Start, "
                                "LeftShoulder, RightShoulder, DpadUp, ...)");
                break;
        }
        lastTime = c.time;
        script.commands.push_back(std::move(c));
    }
    out = std::move(script);
    return true;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error) {
    std::string text, why;
    // A missing file gets the short message; any other failure adds the reader's reason in
    // brackets.
    if (const FileReadStatus status = ReadRegularFile(path, kMaxAssetFileSize, text, why); status != FileReadStatus::Ok) {
        error = path + ": cannot read the input script" + (status == FileReadStatus::Missing ? "" : " (" + why + ")");
        return std::nullopt;
    }
    InputScript script;
    // The path doubles as the source name, so parse errors already read path:line: message and are
    // passed on as they are.
    if (!ParseInputScript(text, path, script, error)) return std::nullopt;
    return script;
}

bool CheckButtonNames(const InputScript& script, const std::function<bool(const std::string&)>& known,
                      std::string& error) {
    for (const InputCommand& c : script.commands) {
        // Object names of tap-object are not checked here; they are looked up only when the
        // command runs.
        if (c.kind != InputCommandKind::Press && c.kind != InputCommandKind::Release) continue;
        if (known(c.name)) continue;
        error = script.source + ":" + std::to_string(c.line) + ": no button named " + QuotedText(c.name);
        return false;
    }
    return true;
}

}  // namespace engine
