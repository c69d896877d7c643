/*
 * Turns replay scripts into a time-ordered list of actions. LoadHostScript reads the file into
 * memory and passes it to ParseHostScript, which cuts it into lines and gives each to ParseLine;
 * that checks the words against the kActions table and the numbers through ParseWhole. The first
 * bad line ends the parse, and its reason travels back up, gaining the line number and then the
 * path. The caller's action list is replaced only when the whole script is good.
 */
#include "host/CHostScript.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// One row of the script grammar: the word, the action it yields, and the arguments that must
// follow. intArgs may not exceed 3, the size of CHostAction::args.
struct CActionForm {
    const char* word;
    EHostAction kind;
    int intArgs;
    bool nameArg;
};

const CActionForm kActions[] = {
    {"tap", EHostAction::Tap, 2, false},
    {"press", EHostAction::Press, 2, false},
    {"drag", EHostAction::Drag, 2, false},
    {"release", EHostAction::Release, 2, false},
    {"key", EHostAction::Key, 1, false},
    {"keyup", EHostAction::KeyUp, 1, false},
    {"focus-lost", EHostAction::FocusLost, 0, false},
    {"focus-gained", EHostAction::FocusGained, 0, false},
    {"pause", EHostAction::Pause, 0, false},
    {"accel", EHostAction::Accel, 3, false},
    {"shot", EHostAction::Shot, 0, true},
};

// Accepts a token only if all of it is one decimal number within minimum..maximum; out is written
// only on success.
bool ParseWhole(const std::string& token, int64_t minimum, int64_t maximum, int64_t& out) {
    if (token.empty()) return false;
    const char first = token[0];
    // strtoll by itself would skip leading blanks and take a '+'; this test refuses both.
    if (!(first == '-' || (first >= '0' && first <= '9'))) return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(token.c_str(), &end, 10);
    // errno, cleared above, reports a number too large for long long; a leftover character, as in
    // 12x, stops end short of the terminator.
    if (errno != 0 || *end != '\0' || end == token.c_str()) return false;
    if (value < minimum || value > maximum) return false;
    out = value;
    return true;
}

// Returns true with isAction false for a blank or comment line, so the caller can tell nothing to
// do from an error. On false, action may be partly filled and must be dropped.
bool ParseLine(const std::string& raw, CHostAction& action, bool& isAction, std::string& why) {
    isAction = false;
    // Without a '#', find gives npos and substr keeps the whole line.
    const std::string text = raw.substr(0, raw.find('#'));
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    if (tokens.empty()) return true;

    if (tokens[0] != "at") {
        why = "expected 'at <ms> <action>'";
        return false;
    }
    if (tokens.size() < 3) {
        why = "expected 'at <ms> <action>'";
        return false;
    }
    if (!ParseWhole(tokens[1], 0, INT64_MAX, action.atMs)) {
        why = "bad time '" + tokens[1] + "'";
        return false;
    }
    const CActionForm* form = nullptr;
    for (const CActionForm& candidate : kActions)
        if (tokens[2] == candidate.word) form = &candidate;
    if (!form) {
        why = "unknown action '" + tokens[2] + "'";
        return false;
    }
    // For tap this is 3 + 2 = 5 tokens, as in "at 100 tap 5 6"; the message below takes the 3
    // leading words off again.
    const size_t wanted = 3 + static_cast<size_t>(form->intArgs) + (form->nameArg ? 1 : 0);
    if (tokens.size() != wanted) {
        why = std::string("'") + form->word + "' takes " +
              std::to_string(wanted - 3) + " argument" + (wanted - 3 == 1 ? "" : "s");
        return false;
    }
    action.kind = form->kind;
    for (int i = 0; i < form->intArgs; ++i) {
        int64_t value = 0;
        if (!ParseWhole(tokens[3 + i], INT32_MIN, INT32_MAX, value)) {
            why = "bad number '" + tokens[3 + i] + "'";
            return false;
        }
        action.args[i] = static_cast<int>(value);
    }
    if (form->nameArg) {
        if (!IsSafeShotName(tokens[3])) {
            why = "bad shot name '" + tokens[3] + "' (letters, digits, '_', '-', '.')";
            return false;
        }
        action.name = tokens[3];
    }
    isAction = true;
    return true;
}

}  // namespace

// Refusing a leading dot also rules out "." and "..", and no slash is in the allowed set, so the
// name cannot lead to another folder.
bool IsSafeShotName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool ParseHostScript(const std::string& text, std::vector<CHostAction>& actions,
                     std::string& error) {
    std::vector<CHostAction> parsed;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the numbers match those of a text editor.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        CHostAction action;
        bool isAction = false;
        std::string why;
        if (!ParseLine(line, action, isAction, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        if (!isAction) continue;
        action.line = lineNumber;
        parsed.push_back(action);
    }
    // Lines timed 50, 10, 50 run in the order 2, 1, 3: equal times keep their script order.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const CHostAction& a, const CHostAction& b) { return a.atMs < b.atMs; });
    actions.swap(parsed);
    return true;
}

bool LoadHostScript(const std::string& path, std::vector<CHostAction>& actions,
                    std::string& error) {
    // A folder opens like a file and a failed read looks like the end of one:
    // either would replay nothing and let the run pass as if the script were empty.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    struct stat info = {};
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        error = path + ": is a folder, not a script";
        return false;
    }
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may set errno itself.
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        error = path + ": cannot be read: " + std::strerror(readError);
        return false;
    }
    // ParseHostScript starts its errors with "line ", the five characters that substr(5) removes
    // below.
    std::string why;
    if (!ParseHostScript(bytes, actions, why)) {
        // "line N: ..." becomes "PATH:N: ..." as compilers print it.
        error = path + ":" + why.substr(5);
        return false;
    }
    return true;
}
