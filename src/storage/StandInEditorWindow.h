#pragma once
#include <QWidget>

class QLabel;

// The editor window of a slot until the estimate editor registers its own window class
// (modMDI::setEditorFactory): it shows the unit work's file and frees its slot when it closes.
class StandInEditorWindow : public QWidget {
    Q_OBJECT
public:
    explicit StandInEditorWindow(int slot, QWidget* parent = nullptr);

    int slot() const { return m_slot; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int m_slot;
    QLabel* m_name = nullptr;
};
