#include "app/VelApp.h"

#include "app/StartupRules.h"
#include "net/HttpClient.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "platform/TokenVault.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsControlStyle.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelChangeColors.h"
#include "ui/platform/QtChineseTexts.h"
#include "ui/platform/SingleInstance.h"
#include "ui/windows/QuitAfterFirstWindow.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelLoginDlg.h"

#include <QDialog>
#include <QFile>

#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

const QString kMutexName = QStringLiteral("VelmoraStockAgent.Mutex");
const QString kMainTitle = QString::fromUtf8("Velmora股票交易终端");

void InitPlatformUi(QApplication& app)
{
    KsControlStyle::ApplyToApplication();
    // Without the translation Qt's few texts stay English; nothing else changes.
    QtChineseTexts::Install();
    if (qEnvironmentVariable("VELMORA_QUIT_AFTER_FIRST_WINDOW") == QLatin1String("1"))
        app.installEventFilter(new QuitAfterFirstWindow(&app));
}

std::string LocateIni()
{
    const std::string exeDir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    const std::string path = StartupRules::IniPathFor(exeDir, StartupRules::UserConfigHome());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return path;
}

std::vector<std::string> ArgsAfterProgram()
{
    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i)
        args.push_back(all[i].toStdString());
    return args;
}

// True when the dialog was accepted; `notice` is what the main window's
// status bar says first.
bool RunLogin(QString& notice)
{
    CVelLoginDlg login;
    const bool accepted = login.exec() == QDialog::Accepted;
    notice = login.StartNotice();
    return accepted;
}

void RunMainWindow(const QString& notice)
{
    CVelDlg window;
    if (!notice.isEmpty())
        KsStatusBar::SetCurrentMessage(notice);
    window.exec();
}

} // namespace

CVelApp::CVelApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // Lets Wayland and the task bar match our windows to velmora.desktop
    // and its icon.
    setDesktopFileName(QStringLiteral("velmora"));
}

bool CVelApp::InitInstance()
{
    SingleInstance instance(kMutexName);
    // Another user's directory, or one others may enter, could hold a lock
    // of someone else's or none: two copies would then share one INI file.
    if (!instance.DirectoryIsPrivate()) {
        std::fprintf(stderr,
                     "velmora：锁目录 %s 不属于当前用户或对其他用户开放（应为本用户所有，权限 0700），终端不予启动\n",
                     QFile::encodeName(instance.Directory()).constData());
        m_exitCode = 1;
        return false;
    }
    if (!instance.Acquire()) {
        // Said on standard error, so whoever started this copy (make run,
        // a launcher's log) learns why no window came.
        std::fputs(instance.ActivateRunning() ? "velmora：已有一个终端在运行，已将其窗口调到前台\n"
                                              : "velmora：已有一个终端在运行\n",
                   stderr);
        return false;
    }
    instance.Listen(kMainTitle);

    InitPlatformUi(*this);
    // From here on every request goes through the network worker; one made
    // the blocking way on this thread would freeze the windows, so it stops
    // the program with a message instead.
    HttpForbidBlockingOn(std::this_thread::get_id());

    ConfigStore::Instance().SetPath(LocateIni());
    ConfigStore::Instance().RemoveStaleTemporaryFiles();
    SessionRecord::Instance().LoadFromConfig();
    // A key file others can read (or one that is no key file) is refused,
    // and with it the stored session; the user learns why --auto found none.
    QString notice = QString::fromStdString(TokenVault::Instance().KeyProblem());
    if (!notice.isEmpty())
        std::fprintf(stderr, "velmora：%s（%s），已保存的会话不予使用\n", notice.toUtf8().constData(),
                     TokenVault::Instance().KeyPath().c_str());

    // Before any window exists, so every window is created in it.
    KsTheme::SetDark(!IniKeys::IsLightTheme(ConfigStore::Instance().GetString(IniKeys::kUiTheme)));
    // The colours of rises and falls in grids and charts, from the first paint.
    VelChangeColors::FollowIni();

    const bool autoStart = StartupRules::HasAutoSwitch(ArgsAfterProgram());
    if (!autoStart && !RunLogin(notice)) {
        instance.Release();
        return false;
    }

    RunMainWindow(notice);
    instance.Release();
    return false;
}

int CVelApp::ExitInstance()
{
    return m_exitCode;
}
