#pragma once
#include <QString>

#include <functional>

#include "ebid/bideval/BidEvalBuild.h"

class QLabel;
class QProgressBar;
class QPushButton;

// What the package dialogs (生成评标文件 of the current and of the earlier writers) share.
namespace bideval {

// The generation command: while `run` works, the caption reads "正在生成数据,请稍候！" with the unit
// work in hand, the progress bar follows the unit works, the pointer is busy and `sure` is
// disabled. Afterwards, on success the caption reads "生成完毕！", `filename` shows the package's
// path and the resources the materials pages lacked are told; on failure the caption reads "数据生成"
// again, the bar is empty and the message is shown. The run's result.
using ProgressFn = std::function<void(int done, int total, const QString& unitWork)>;
PackageResult generatePackage(QLabel* caption, QProgressBar* bar, QLabel* filename, QPushButton* sure,
                              const std::function<PackageResult(const ProgressFn& progress)>& run);

// 复制到...: asks where with the save dialog "复制到..." (filter 评标文件(*.qdz)|*.qdz, the package's
// own name proposed, asking before a file is replaced) and copies the package there. True once it
// is copied (or the package itself was chosen); false when the dialog was cancelled or the copy
// failed, which is told ("复制评标文件失败：...") and leaves the chosen file as it was.
bool copyPackage(const QString& packagePath);

}  // namespace bideval
