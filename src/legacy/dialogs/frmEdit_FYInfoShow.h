#pragma once
#include <QDialog>

class QLabel;

// 费用信息查询: one picture, named by the caller before the window shows, placed at the top
// right of the main window. Esc closes it. A picture that does not load leaves it empty.
class frmEdit_FYInfoShow : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetPicPath READ picPath WRITE setGetPicPath)
public:
    explicit frmEdit_FYInfoShow(QWidget* parent = nullptr);

    QString picPath() const { return m_path; }
    void setGetPicPath(const QString& path);
    // The picture loaded (false when there is none).
    bool hasPicture() const;
    // The frame's placing by the picture and the main window (its width from the owner's top
    // window, else the screen's).
    void place();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* pic;
    QString m_path;
};
