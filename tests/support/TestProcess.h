// Helpers for tests that need a child process, captured standard output or temporary files.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace testsupport {

struct ChildResult {
    int status = 0;    // raw wait status
    std::string out;   // everything the child wrote to standard output

    bool Exited() const { return WIFEXITED(status); }
    int ExitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    bool Signalled() const { return WIFSIGNALED(status); }
    int Signal() const { return WIFSIGNALED(status) ? WTERMSIG(status) : 0; }
};

// Runs body in a forked child whose standard output is captured; a body that returns ends
// the child with exit code 0.
inline ChildResult RunInChild(const std::function<void()>& body) {
    fflush(stdout);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) abort();
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], 1);
        close(pipeFds[1]);
        body();
        fflush(stdout);
        _exit(0);
    }
    close(pipeFds[1]);
    ChildResult result;
    char chunk[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0) result.out.append(chunk, size_t(n));
    close(pipeFds[0]);
    waitpid(pid, &result.status, 0);
    return result;
}

// A fresh, empty directory for one test, removed with its files at the end of the scope.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/skarrow_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made ? made : "/tmp";
    }
    ~TempDir() {
        std::string command = "rm -rf '" + m_path + "'";
        if (m_path != "/tmp") (void)!system(command.c_str());
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

inline std::string ReadFile(const std::string& path) {
    std::string data;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
        fclose(f);
    }
    return data;
}

inline void WriteFile(const std::string& path, const std::string& data) {
    if (FILE* f = fopen(path.c_str(), "wb")) {
        fwrite(data.data(), 1, data.size(), f);
        fclose(f);
    }
}

// Sends standard output to a file for the lifetime of the object.
class StdoutCapture {
public:
    StdoutCapture() {
        fflush(stdout);
        m_saved = dup(1);
        char pattern[] = "/tmp/skarrow_stdout_XXXXXX";
        m_fd = mkstemp(pattern);
        m_path = pattern;
        dup2(m_fd, 1);
    }
    ~StdoutCapture() {
        Restore();
        close(m_fd);
        unlink(m_path.c_str());
    }
    // Stops capturing (so that test failures show again) and gives everything written.
    std::string Text() {
        Restore();
        return ReadFile(m_path);
    }
    void Restore() {
        if (m_saved < 0) return;
        fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
        m_saved = -1;
    }

private:
    int m_saved = -1;
    int m_fd = -1;
    std::string m_path;
};

}  // namespace testsupport
