/*
 * Gives one run of the terminal a throwaway home and starts programs in it. The constructor lays
 * out the directory tree, WriteSession puts the settings in place before the terminal starts,
 * Environment points a child at the tree, and Spawn launches it. The destructor deletes the tree,
 * so children using it are to be stopped first.
 */
#include "TerminalScratch.h"

#include "session/IniKeys.h"

#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

TerminalScratch::TerminalScratch(const std::string& velmoraBinary)
{
    std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's, so it needs a writable string.
    m_root = ::mkdtemp(pattern.data());
    fs::copy_file(velmoraBinary, m_root / "velmora");
    for (const char* dir : {"run", "config", "data", "cache"})
        fs::create_directory(m_root / dir);
    // The XDG rules want the runtime directory open to its owner alone, mode 0700.
    fs::permissions(m_root / "run", fs::perms::owner_all);
}

TerminalScratch::~TerminalScratch()
{
    // With an error_code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

void TerminalScratch::WriteSession(const std::vector<std::string>& lines) const
{
    std::ofstream ini(IniPath(), std::ios::binary | std::ios::trunc);
    ini << '[' << IniKeys::kSessionSection << "]\n";
    for (const std::string& line : lines)
        ini << line << '\n';
}

std::vector<std::string> TerminalScratch::Environment(const std::vector<std::string>& extra) const
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Inherited values are dropped, or the child would get two entries of one name.
        if (!entry.starts_with("QT_QPA_PLATFORM=") && !entry.starts_with("XDG_"))
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_RUNTIME_DIR=" + (m_root / "run").string());
    env.push_back("XDG_CONFIG_HOME=" + (m_root / "config").string());
    env.push_back("XDG_DATA_HOME=" + (m_root / "data").string());
    // Else the terminal would read the user's cached list of securities.
    env.push_back("XDG_CACHE_HOME=" + (m_root / "cache").string());
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

pid_t TerminalScratch::Spawn(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& env)
{
    // The arrays only borrow the strings' characters; program, args and env outlive the call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}
