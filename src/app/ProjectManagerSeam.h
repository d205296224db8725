#pragma once
#include <QString>
#include <functional>

// What start-up and the main window ask of the project manager (frmNewTree). The project
// manager's layer fills these in when it is built; until then they are empty, the commands
// that need it are disabled, and start-up simply shows the main window.
namespace app {

struct ProjectManagerHooks {
    // Shows the project manager modally on a tab: 0 new unit work (miFNew), 1 open (miFOpen,
    // which refills the tree first when the window is hidden), -1 as it stands (start-up
    // without a file).
    std::function<void(int tab)> Show;
    // A new unit work from a quantity file (.BS/.YS); gets the command-line text unchanged.
    std::function<void(const QString& commandLine)> CreatGCLFile;
    // Hides the window (OpenPro, once its file is found).
    std::function<void()> Hide;
    // Closes the window with its own close handling (the main window is closing).
    std::function<void()> Close;
};

void setProjectManager(ProjectManagerHooks hooks);
const ProjectManagerHooks& projectManager();
// True once the project manager has been filled in (Show is set).
bool hasProjectManager();

// Said when a quantity file is given but there is no project manager to build a unit work from it.
inline const QString kNoProjectManagerText =
    QStringLiteral("本版本尚未提供项目管理，不能由工程量文件新建单位工程：\n%1");

}  // namespace app
