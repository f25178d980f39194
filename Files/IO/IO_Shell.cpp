/*
 * Starts child processes and builds on them to open documents, run programs and show file dialogs;
 * a separate part removes folder trees through directory descriptors. Each child starts in Spawn,
 * and the caller must then either wait for it or hand it to ReapLater. The dialogs build a command
 * line for zenity or, failing that, kdialog, run it through Process_RunCaptured and take the
 * printed text as the chosen path. No state is kept between calls.
 */
#include "Files/IO/IO_Shell.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "Files/Base/Console.h"
#include "Files/Base/Timer.h"

extern char** environ;

namespace {

// Starts argv[0] with the argument vector; the child's standard output goes to outFd when it
// is not -1. 0 when nothing could be started.
pid_t Spawn(const std::vector<std::string>& argv, const char* directory, int outFd) {
    if (argv.empty() || argv[0].empty()) return 0;
    std::vector<char*> pointers;
    // The pointers borrow the strings of argv, which outlive the call; the const_cast only meets
    // the signature, as posix_spawnp does not change them.
    for (const std::string& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (directory && directory[0]) posix_spawn_file_actions_addchdir_np(&actions, directory);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

// A child nobody waits for is reaped in the background, so it leaves no zombie behind.
void ReapLater(pid_t pid) {
    // The wait would block the caller for the child's whole life, so it gets its own thread; pid
    // is captured by value because this function returns at once.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Empties the folder behind an open descriptor, depth first, and gives up when an entry cannot be
// inspected, opened or unlinked; what was deleted before stays deleted. Takes ownership of the
// descriptor: closedir closes it, or close when fdopendir fails.
bool DeleteEntries(int folder) {
    DIR* listing = fdopendir(folder);
    if (!listing) {
        close(folder);
        return false;
    }
    bool ok = true;
    while (dirent* entry = readdir(listing)) {
        const char* name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
        struct stat info;
        // Looks at the entry itself, so a link to a folder is not S_ISDIR and goes to the plain
        // unlinkat below, its target untouched.
        if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        if (S_ISDIR(info.st_mode)) {
            // O_NOFOLLOW makes the open fail if the entry has become a link since the check above.
            const int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A folder we may not write to cannot lose its entries: make it writable first.
            if (inner >= 0 && !(info.st_mode & S_IWUSR)) fchmod(inner, info.st_mode | S_IWUSR | S_IXUSR);
            if (inner < 0 || !DeleteEntries(inner)) {
                ok = false;
                break;
            }
            unlinkat(folder, name, AT_REMOVEDIR);
        } else if (unlinkat(folder, name, 0) != 0) {
            ok = false;
            break;
        }
    }
    closedir(listing);
    return ok;
}

std::string RunDialog(std::vector<std::string> argv) {
    std::string out;
    return Process_RunCaptured(argv, &out) ? out : std::string();
}

bool OnPath(const char* program) {
    const char* path = getenv("PATH");
    if (!path) return false;
    std::string folders = path;
    size_t at = 0;
    // The bound includes size() so that the last piece, with no ':' after it, is handled too; at
    // then becomes size() + 1 and ends the loop.
    while (at <= folders.size()) {
        size_t end = folders.find(':', at);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(at, end - at);
        if (!candidate.empty() && access((candidate + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// The filter's (description, pattern) pairs.
std::vector<std::pair<std::string, std::string>> FilterPairs(const char* filter) {
    std::vector<std::string> parts;
    if (filter) {
        std::string text = filter;
        size_t at = 0;
        while (at <= text.size()) {
            size_t end = text.find('|', at);
            if (end == std::string::npos) end = text.size();
            parts.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // "Text|*.txt|All|*.*" splits into four parts and gives two pairs; a last description without
    // a pattern is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

std::string RunFileDialog(bool save, const char* filter, const char* fileName, const char* directory,
                          const char* title) {
    if (Console_IsHeadless()) return std::string();
    std::string start = directory && directory[0] ? std::string(directory) : std::string();
    if (!start.empty() && start.back() != '/') start += "/";
    if (fileName) start += fileName;
    const auto pairs = FilterPairs(filter);
    std::vector<std::string> argv;
    if (OnPath("zenity")) {
        argv = {"zenity", "--file-selection"};
        if (save) {
            argv.push_back("--save");
            argv.push_back("--confirm-overwrite");
        }
        if (title) argv.push_back(std::string("--title=") + title);
        if (!start.empty()) argv.push_back("--filename=" + start);
        for (const auto& [description, pattern] : pairs) {
            // Both programs separate patterns with spaces, so "*.png;*.jpg" becomes "*.png *.jpg".
            std::string patterns = pattern;
            for (char& c : patterns) {
                if (c == ';') c = ' ';
            }
            argv.push_back("--file-filter=" + description + " | " + patterns);
        }
    } else if (OnPath("kdialog")) {
        argv = {"kdialog", save ? "--getsavefilename" : "--getopenfilename", start.empty() ? "." : start};
        std::string kfilter;
        for (const auto& [description, pattern] : pairs) {
            std::string patterns = pattern;
            for (char& c : patterns) {
                if (c == ';') c = ' ';
            }
            if (!kfilter.empty()) kfilter += "\n";
            // kdialog wants the patterns before the description and one filter per line, unlike
            // zenity's one option per filter.
            kfilter += patterns + "|" + description;
        }
        if (!kfilter.empty()) argv.push_back(kfilter);
        if (title) {
            argv.push_back("--title");
            argv.push_back(title);
        }
    } else {
        return std::string();
    }
    std::string chosen = RunDialog(argv);
    if (save && !chosen.empty()) {
        const std::string extension = Dialog_DefaultExtension(filter);
        const size_t slash = chosen.find_last_of('/');
        const std::string name = chosen.substr(slash == std::string::npos ? 0 : slash + 1);
        // Only the part after the last slash is searched for a dot: with "Text|*.txt",
        // "/my.dir/notes" becomes "/my.dir/notes.txt". The pattern "*.*" yields "*" and
        // "*.png;*.jpg" yields "png;*.jpg"; neither is a single extension, so nothing is added.
        if (!extension.empty() && extension.find_first_of("*;") == std::string::npos && name.find('.') == std::string::npos)
            chosen += "." + extension;
    }
    return chosen;
}

}  // namespace

bool Process_OnPath(const char* program) { return OnPath(program); }

bool Process_RunCaptured(const std::vector<std::string>& argv, std::string* out) {
    out->clear();
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the started program; only the copy made on descriptor
    // 1 survives its exec.
    if (argv.empty() || pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const pid_t pid = Spawn(argv, nullptr, pipeFds[1]);
    // The parent must drop its write end, or the read below would never report the end of the
    // output.
    close(pipeFds[1]);
    if (pid) {
        char chunk[1024];
        ssize_t n;
        // The output is drained before the exit status is collected: a child that fills the pipe
        // would otherwise block while the parent waits for it.
        while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
            if (n > 0) out->append(chunk, size_t(n));
        }
    }
    close(pipeFds[0]);
    if (!pid) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        out->clear();
        return false;
    }
    return true;
}

bool Shell_Execute(const char* target, const char* /*parameters*/, const char* directory) {
    if (!target || !target[0] || target[0] == '-') return false;
    const pid_t pid = Spawn({"xdg-open", target}, directory, -1);
    if (!pid) return false;
    ReapLater(pid);
    return true;
}

bool Process_Run(const char* program, const std::vector<std::string>& arguments, const char* directory, bool wait) {
    if (!program || !program[0]) return false;
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = Spawn(argv, directory, -1);
    if (!pid) return false;
    if (!wait) {
        ReapLater(pid);
        return true;
    }
    for (;;) {
        int status = 0;
        // WNOHANG returns at once, which leaves room for the message pump between polls. An error
        // other than EINTR also ends the loop. The exit status is not passed on: true means only
        // that the program was started.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        Timer_RunMessagePump();
        usleep(50 * 1000);
    }
    return true;
}

bool File_DeleteTree(const char* path) {
    if (!path || !path[0]) return false;
    const int folder = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return false;
    if (!DeleteEntries(folder)) return false;
    // DeleteEntries has already closed the descriptor, so the top folder is removed by its path;
    // rmdir fails if anything is left in it.
    return rmdir(path) == 0;
}

bool File_DeleteTreeUtf8(const char* path) { return path ? File_DeleteTree(path) : false; }

std::string Dialog_GetOpenFileName(const char* filter, const char* fileName, const char* directory,
                                   const char* title) {
    return RunFileDialog(false, filter, fileName, directory, title);
}

std::string Dialog_GetSaveFileName(const char* filter, const char* fileName, const char* directory,
                                   const char* title) {
    return RunFileDialog(true, filter, fileName, directory, title);
}

std::string Dialog_DefaultExtension(const char* filter) {
    if (!filter) return std::string();
    const char* bar = strchr(filter, '|');
    if (!bar) return std::string();
    const char* dot = strchr(bar + 1, '.');
    if (!dot) return std::string();
    const char* end = strchr(dot + 1, '|');
    // "Text|*.txt|All|*.*" gives "txt"; without a closing bar the rest of the filter is taken.
    return end ? std::string(dot + 1, size_t(end - dot - 1)) : std::string(dot + 1);
}
