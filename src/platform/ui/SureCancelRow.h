#pragma once
#include <QString>

class QDialog;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QWidget;

namespace ui {

// The sure and cancel buttons of a dialog, named cmdSure and cmdCancel, pushed to the right end
// of one row. The caller connects them, may put more buttons at the row's left, and adds the row
// to its layout.
struct SureCancelRow {
    QPushButton* sure = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;
};

struct SureCancelCaptions {
    QString sure = QStringLiteral("确定(&Y)");
    QString cancel = QStringLiteral("取消(&N)");
    bool sureIsDefault = true;  // Enter presses the sure button
};

SureCancelRow MakeSureCancelRow(QWidget* dialog, const SureCancelCaptions& captions = {});

// Lays a dialog out as its body above the sure/cancel row; cancel rejects the dialog, sure is
// left to the caller.
SureCancelRow LayOutWithSureCancel(QDialog* dialog, QLayout* body, const SureCancelCaptions& captions = {});
SureCancelRow LayOutWithSureCancel(QDialog* dialog, QWidget* body, int bodyStretch = 0,
                                   const SureCancelCaptions& captions = {});

}  // namespace ui
