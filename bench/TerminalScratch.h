#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// A scratch home for runs of the terminal: the binary copied into a fresh
// temporary directory, so its INI file (beside the executable) and its lock
// stay out of the build tree and the user's files, with runtime, config,
// data and cache directories of its own. Removed with everything in it at the end.
class TerminalScratch {
public:
    explicit TerminalScratch(const std::string& velmoraBinary);
    ~TerminalScratch();
    TerminalScratch(const TerminalScratch&) = delete;
    TerminalScratch& operator=(const TerminalScratch&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    // The copy of the terminal.
    std::string Terminal() const { return (m_root / "velmora").string(); }
    // The INI file the copy reads.
    std::string IniPath() const { return (m_root / "VelmoraStockAgent.ini").string(); }

    // Writes the INI file of the copy: the terminal's section holding
    // `lines` ("Key=value"), in order.
    void WriteSession(const std::vector<std::string>& lines) const;

    // This process's environment with the offscreen platform and the XDG
    // directories of the scratch home, plus `extra` ("NAME=value").
    std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;

    // Starts program (a path, or a name looked up in PATH) with args and
    // env; the child's pid, or -1.
    static pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env);

private:
    std::filesystem::path m_root;
};
