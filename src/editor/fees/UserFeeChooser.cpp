#include "editor/fees/UserFeeChooser.h"

#include <QDir>
#include <QFileInfo>

#include "editor/fees/FeeRegionTree.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

namespace fees {

UserFeeChooser::UserFeeChooser(QString folder) : m_folder(std::move(folder))
{
    m_names = UserFeeFileNames(m_folder);
}

bool UserFeeChooser::Accept(int position)
{
    if (position < 0 || position >= m_names.size()) {
        ui::MsgBox(kChooseFeeFileText, ui::Buttons::Ok, ui::Icon::Warning, kChooserCaption);
        return false;
    }
    m_file = QDir(m_folder).filePath(m_names[position] + QStringLiteral(".fy"));
    m_state = QStringLiteral("Sure");
    return true;
}

bool UserFeeChooser::BrowseOther()
{
    const QString path = ui::getOpenFileName(QStringLiteral("打开用户费用文件..."), m_folder,
                                             QStringLiteral("费用文件(*.fy)|*.fy;*.qf"), 1);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;  // the chooser stays open
    m_file = path;
    m_state = QStringLiteral("Sure");
    return true;
}

void UserFeeChooser::Cancel()
{
    m_state = QStringLiteral("Cancel");
}

}  // namespace fees
