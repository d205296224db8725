#pragma once
#include <QString>
#include <QStringList>

// The user fee-file chooser "用户费用选择" without its window: the user fee files (.fy) of the
// user fee folder, the OK on a chosen entry, another file browsed for, and the state the caller
// reads afterwards.
namespace fees {

inline const QString kChooseFeeFileText = QStringLiteral("请选择费用文件！");
inline const QString kChooserCaption = QStringLiteral("MVPX03");

class UserFeeChooser {
public:
    explicit UserFeeChooser(QString folder);

    // The names listed: the ".fy" files of the folder without their last three characters.
    const QStringList& names() const { return m_names; }
    // OK on the entry at a position (-1: none chosen); false (and "请选择费用文件！") when none.
    bool Accept(int position);
    // "其他...": a file dialog; false when cancelled (the chooser stays open).
    bool BrowseOther();
    void Cancel();

    QString GetFYFileName() const { return m_file; }
    QString GetFormState() const { return m_state; }

private:
    QString m_folder;
    QStringList m_names;
    QString m_file;
    QString m_state = QStringLiteral("Cancel");
};

}  // namespace fees
