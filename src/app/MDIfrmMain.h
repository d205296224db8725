#pragma once
#include <QMainWindow>

class QMdiArea;

// The main window: an MDI area holding one editor window per open unit work.
class MDIfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIfrmMain(const QString& programFolder, QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }
    const QString& programFolder() const { return m_programFolder; }

private:
    QString m_programFolder;
    QMdiArea* m_mdi = nullptr;
};
